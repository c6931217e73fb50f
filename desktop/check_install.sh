#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# usage: check_install.sh BUILD_DIR APP_ID GLOSS_APP_ID PACKAGE_FIXTURE
set -eu
build="$1"
id="$2"
gloss_id="$3"
fixture="$4"
scratch="$(mktemp -d)"
launched=
trap 'if [ -n "$launched" ]; then kill "$launched" 2>/dev/null || true; fi; rm -rf "$scratch"' EXIT
# A prefix unlike the one configured, with a space in it: nothing may rely on either.
prefix="$scratch/some prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/lookup_tool bin/ithkuil-lookup bin/ithkuil-lookup-get-lexicon bin/ithkuil-lookup-gloss-window \
    libexec/ithkuil-lookup/ithkuil-lookup-error-box libexec/ithkuil-lookup/ithkuil-lookup-check-lexicon \
    libexec/ithkuil-lookup/get_lexicon.mjs \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    "share/applications/$gloss_id.desktop" "share/metainfo/$gloss_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$gloss_id.svg" \
    share/ithkuil-lookup/sample/roots.csv share/ithkuil-lookup/sample/affixes_standard.csv; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
for f in bin/lookup_tool bin/ithkuil-lookup bin/ithkuil-lookup-get-lexicon bin/ithkuil-lookup-gloss-window \
    libexec/ithkuil-lookup/ithkuil-lookup-error-box libexec/ithkuil-lookup/ithkuil-lookup-check-lexicon; do
    [ -x "$prefix/$f" ] || { echo "not executable: $f"; exit 1; }
done
# The desktop entry's command names this install's launcher, and its icon what was installed.
grep -qxF "Exec=\"$prefix/bin/ithkuil-lookup\"" "$prefix/share/applications/$id.desktop" \
    || { echo "the desktop entry does not start $prefix/bin/ithkuil-lookup"; exit 1; }
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
grep -q "<id>$id</id>" "$prefix/share/metainfo/$id.metainfo.xml"
grep -qxF "Exec=\"$prefix/bin/ithkuil-lookup\" --gloss" "$prefix/share/applications/$gloss_id.desktop" \
    || { echo "the gloss entry does not start $prefix/bin/ithkuil-lookup --gloss"; exit 1; }
grep -qx "Icon=$gloss_id" "$prefix/share/applications/$gloss_id.desktop"
grep -q "<id>$gloss_id</id>" "$prefix/share/metainfo/$gloss_id.metainfo.xml"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$prefix/share/applications/$id.desktop"
    desktop-file-validate "$prefix/share/applications/$gloss_id.desktop"
fi

# The launcher, with no lexicon of the user's and no display, becomes this prefix's window program (the
# lookup window, or the gloss window with --gloss) in the sample's folder; still running a moment later,
# it has loaded the sample.
mkdir "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
check_window_start() { # program launcher-arguments...
    program="$1"
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$scratch/data" \
        XDG_RUNTIME_DIR="$scratch/runtime" "$prefix/bin/ithkuil-lookup" "$@" >"$scratch/launcher.out" 2>&1 &
    launched=$!
    tries=0
    until [ "$(readlink "/proc/$launched/exe" 2>/dev/null)" = "$prefix/bin/$program" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "the launcher did not start $prefix/bin/$program"
            cat "$scratch/launcher.out"
            exit 1
        fi
        sleep 0.1
    done
    [ "$(readlink "/proc/$launched/cwd")" = "$prefix/share/ithkuil-lookup/sample" ] \
        || { echo "$program was not started in the sample's folder"; exit 1; }
    sleep 1
    if ! kill -0 "$launched" 2>/dev/null; then
        echo "$program ended on the sample:"
        cat "$scratch/launcher.out"
        exit 1
    fi
    kill "$launched"
    wait "$launched" 2>/dev/null || true
    launched=
}
check_window_start lookup_tool
check_window_start ithkuil-lookup-gloss-window --gloss

# The installed lexicon command finds its conversion and check program in libexec. The fixture is not the
# pinned package: its module hashes are the tests' own.
if ! "$prefix/bin/ithkuil-lookup-get-lexicon" --from "$fixture" --test-hashes "$fixture.sha256" "$scratch/lexicon" \
    >/dev/null 2>"$scratch/get.err"; then
    echo "the installed lexicon command failed:"
    cat "$scratch/get.err"
    exit 1
fi
[ -f "$scratch/lexicon/roots.csv" ] && [ -f "$scratch/lexicon/affixes_standard.csv" ]
echo "installed layout is complete"
