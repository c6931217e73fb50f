#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Screenshots of the real program on a private Xvfb display, at scale 1 and 2: "water" and "^-ţ" in "All"
# and "-t" in "Affixes", typed as a person would, in the 950 x 650 window the program opens with and
# maximized on a 1920 x 1080 screen. (bench/window_shots draws the same window in a dark palette too.)
# Usage: tools/screenshots.sh LEXICON_DIR OUT_DIR [BUILD_DIR]   (needs Xvfb, xdotool and ImageMagick)
set -eu
. "$(dirname "$0")/../tools/script_arguments.sh"
want_arguments 2 "LEXICON_DIR OUT_DIR [BUILD_DIR]" "$@"
lexicon="$(folder_path "$1")"
mkdir -p "$2"
out="$(folder_path "$2")"
program="$(folder_path "${3:-$top/build}")/lookup_tool/lookup_tool"
[ -x "$program" ] || { echo "no $program: build lookup_tool first" >&2; exit 1; }

# One search through the window's controls: click into the field, replace its text, pick the category
# with the keyboard (Down from "All"), then Tab to Search and press it with Space.
search() { # window scale query downs
    xdotool mousemove --window "$1" $((150 * $2)) $((25 * $2)) click 1
    sleep 0.3
    xdotool key --window "$1" ctrl+a BackSpace
    xdotool type --window "$1" --delay 30 -- "$3"
    xdotool key --window "$1" Tab Home
    i=0
    while [ "$i" -lt "$4" ]; do
        xdotool key --window "$1" Down
        i=$((i + 1))
    done
    xdotool key --window "$1" Tab space
    sleep 1.5
}

. "$top/tools/x_session.sh"
for scale in 1 2; do
    # A screen of 1920 x 1080 at either scale, so that the maximized window is that size.
    start_xvfb "$((1920 * scale))x$((1080 * scale))"
    (cd "$lexicon" && QT_SCALE_FACTOR="$scale" exec "$program") &
    tool_pid=$!
    window=$(xdotool search --sync --onlyvisible --name "Ithkuil" | head -n 1)
    xdotool windowmove "$window" 0 0
    sleep 1
    for size in 950x650 1920x1080; do
        if [ "$size" = 1920x1080 ]; then
            xdotool windowsize "$window" 100% 100%
            sleep 1
        fi
        search "$window" "$scale" water 0
        import -window "$window" "$out/water-all-$size-scale$scale.png"
        search "$window" "$scale" "^-ţ" 0
        import -window "$window" "$out/t-all-$size-scale$scale.png"
        search "$window" "$scale" -t 2
        import -window "$window" "$out/t-affixes-$size-scale$scale.png"
    done
    kill "$tool_pid"
    wait "$tool_pid" 2>/dev/null || true
    tool_pid=""
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
echo "wrote water-all-*, t-all-* and t-affixes-* at 950x650 and 1920x1080, scale 1 and 2, in $out"
