#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Screenshots of the real program on a private Xvfb display, at scale 1 and 2: "water" in "All" and "-t"
# in "Affixes", typed as a person would, in the 950 x 650 window the program opens with.
# Usage: tools/screenshots.sh LEXICON_DIR OUT_DIR [BUILD_DIR]   (needs Xvfb, xdotool and ImageMagick)
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 LEXICON_DIR OUT_DIR [BUILD_DIR]" >&2
    exit 2
fi
top="$(cd "$(dirname "$0")/.." && pwd)"
lexicon="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
program="$(cd "${3:-$top/build}" && pwd)/lookup_tool/lookup_tool"
[ -x "$program" ] || { echo "no $program: build lookup_tool first" >&2; exit 1; }

display=":$((90 + $$ % 100))"
Xvfb "$display" -screen 0 2400x1600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in 1 2 3 4 5 6 7 8 9 10; do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.5
done

# One search through the window's controls: click into the field, replace its text, pick the category
# with the keyboard (Down from "All"), then Tab to Search and press it with Space.
search() { # window scale query downs
    xdotool mousemove --window "$1" $((150 * $2)) $((25 * $2)) click 1
    sleep 0.3
    xdotool key --window "$1" ctrl+a BackSpace
    xdotool type --window "$1" --delay 30 -- "$3"
    xdotool key --window "$1" Tab
    i=0
    while [ "$i" -lt "$4" ]; do
        xdotool key --window "$1" Down
        i=$((i + 1))
    done
    xdotool key --window "$1" Tab space
    sleep 1.5
}

for scale in 1 2; do
    (cd "$lexicon" && QT_SCALE_FACTOR="$scale" exec "$program") &
    app=$!
    window=$(xdotool search --sync --onlyvisible --name "Ithkuil" | head -n 1)
    xdotool windowmove "$window" 0 0
    sleep 1
    search "$window" "$scale" water 0
    import -window "$window" "$out/water-all-scale$scale.png"
    search "$window" "$scale" -t 2
    import -window "$window" "$out/t-affixes-scale$scale.png"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
done
echo "wrote $out/water-all-scale1.png, water-all-scale2.png, t-affixes-scale1.png, t-affixes-scale2.png"
