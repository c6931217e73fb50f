#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Builds the Debian package with packaging/build_deb.sh and checks it without installing it: lintian, its
# file list against the install rules, that apt can resolve its Depends, the desktop files inside it, and
# that the programs and the launcher start from the unpacked package on the sample lexicon.
# usage: packaging/check_deb.sh [CMake configure arguments]
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
deb="$(sh packaging/build_deb.sh "$@" | tail -n 1)"
echo "package: $deb"

. "$top/tools/x_session.sh"
fail() {
    echo "package check failed: $*" >&2
    exit 1
}

# Errors fail the check, and so does a command without its manual page.
# lintian warns on stderr that it runs as root, as CI does.
lintian --fail-on error "$deb" >"$scratch/lintian.out" 2>"$scratch/lintian.log" || {
    cat "$scratch/lintian.out" "$scratch/lintian.log" >&2
    fail "lintian reports errors"
}
cat "$scratch/lintian.out"
if grep -q 'no-manual-page' "$scratch/lintian.out"; then
    fail "a command has no manual page"
fi
echo "lintian: no errors; every command has its manual page"

# What the package holds is exactly what the install rules put under /usr, plus Debian's doc files.
DESTDIR="$scratch/staging" cmake --install build-deb --prefix /usr >/dev/null
{
    (cd "$scratch/staging" && find . -mindepth 1 -type d -printf '%p/\n' -o -printf '%p\n')
    printf '%s\n' ./usr/share/doc/ ./usr/share/doc/ithkuil-lookup/ ./usr/share/doc/ithkuil-lookup/copyright \
        ./usr/share/doc/ithkuil-lookup/changelog.gz
} | sort -u >"$scratch/expected"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sort >"$scratch/packaged"
diff -u "$scratch/expected" "$scratch/packaged" || fail "the package's files differ from the install rules'"
echo "contents: the install rules' $(wc -l <"$scratch/expected") entries, doc files included"

mkdir "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
# Canonical, since the window's process is compared by the paths the kernel reports for it.
root="$(readlink -f "$scratch/root")"
id="$(sed -n 's/^set(LOOKUP_APP_ID \([^ )]*\))$/\1/p' CMakeLists.txt)"
gloss_id="$(sed -n 's/^set(GLOSS_APP_ID \([^ )]*\))$/\1/p' CMakeLists.txt)"

# The project's version shows in the package's Version, its file name, the metainfo and the changelog.
version="$(sed -n 's/^project(.* VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] \
    || fail "the package's Version $(dpkg-deb -f "$deb" Version) is not the project's $version"
[ "$(basename "$deb")" = "ithkuil-lookup_${version}_$(dpkg-deb -f "$deb" Architecture).deb" ] \
    || fail "file name $(basename "$deb") does not carry version $version"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo has no release $version"
zcat "$root/usr/share/doc/ithkuil-lookup/changelog.gz" | head -n 1 | grep -q "^ithkuil-lookup ($version)" \
    || fail "the changelog's last entry is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in qt6-qpa-plugins libqt6widgets6 libicu72 libpcre2-8-0; do
    printf '%s\n' "$depends" | grep -q "\\b$needed\\b" || fail "Depends lacks $needed: $depends"
done
echo "version $version in the file name, metainfo and changelog; Depends: $depends"

# A simulation: it resolves the Depends against the archive and installs nothing.
apt-get install -s "$deb" >"$scratch/apt.log" 2>&1 || {
    cat "$scratch/apt.log" >&2
    fail "apt cannot resolve the Depends"
}
grep -q '^Inst ithkuil-lookup ' "$scratch/apt.log" || {
    cat "$scratch/apt.log" >&2
    fail "apt would not install the package"
}
echo "apt-get install -s: the Depends resolve"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$scratch/appstream.log" 2>&1 || {
    cat "$scratch/appstream.log" >&2
    fail "appstreamcli validate"
}
desktop-file-validate "$root/usr/share/applications/$gloss_id.desktop" || fail "desktop-file-validate (gloss)"
appstreamcli validate --no-net "$root/usr/share/metainfo/$gloss_id.metainfo.xml" >"$scratch/appstream.log" 2>&1 || {
    cat "$scratch/appstream.log" >&2
    fail "appstreamcli validate (gloss)"
}
echo "desktop entries and metainfo inside the package are valid"

# The gloss program starts from the unpacked package and finds its sample from its own place.
out="$(cd "$scratch" && HOME="$scratch/nobody" XDG_DATA_HOME= "$root/usr/bin/ithkuil-lookup-gloss" --format gloss lḑala)" \
    || fail "the unpacked ithkuil-lookup-gloss ended with status $?"
[ "$out" = "$(printf 'lḑala\tS1-“tree”')" ] || fail "the unpacked ithkuil-lookup-gloss glossed lḑala as: $out"
echo "unpacked ithkuil-lookup-gloss: lḑala glossed from the sample lexicon"

start_xvfb || fail "Xvfb did not start"
# A private home without a lexicon folder, so the launcher picks the sample, not this user's lexicon.
mkdir "$scratch/home"
export HOME="$scratch/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME

sample="$root/usr/share/ithkuil-lookup/sample"
# Waits for the main window of what process $tool_pid started, then checks that the window belongs to the
# unpacked program working in the unpacked sample folder, and ends both.
expect_window() {
    what="$1"
    title="${2:-Morpheme Lookup}"
    program="${3:-lookup_tool}"
    waited=0
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        if process_ended "$tool_pid"; then
            cat "$scratch/tool.log" >&2
            fail "$what ended before its window showed"
        fi
        [ "$waited" -lt 600 ] || fail "$what showed no window after 60 s"
        sleep 0.1
        waited=$((waited + 1))
    done
    window_pid="$(xdotool search --onlyvisible --name "$title" getwindowpid 2>/dev/null | head -n 1)"
    [ -n "$window_pid" ] || fail "$what: the window names no process"
    [ "$(readlink "/proc/$window_pid/exe")" = "$root/usr/bin/$program" ] \
        || fail "$what runs $(readlink "/proc/$window_pid/exe"), not the unpacked $program"
    [ "$(readlink "/proc/$window_pid/cwd")" = "$sample" ] \
        || fail "$what works in $(readlink "/proc/$window_pid/cwd"), not the unpacked sample folder"
    kill "$window_pid" 2>/dev/null || true
    kill "$tool_pid" 2>/dev/null || true
    wait "$tool_pid" 2>/dev/null || true
    tool_pid=""
    # The next program must not find this one's window.
    while xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        sleep 0.1
    done
    echo "$what: window shown on the sample lexicon"
}

(cd "$sample" && exec "$root/usr/bin/lookup_tool") 2>"$scratch/tool.log" &
tool_pid=$!
expect_window "unpacked lookup_tool"

"$root/usr/bin/ithkuil-lookup" 2>"$scratch/tool.log" &
tool_pid=$!
expect_window "unpacked launcher"

"$root/usr/bin/ithkuil-lookup" --gloss 2>"$scratch/tool.log" &
tool_pid=$!
expect_window "unpacked launcher --gloss" "Ithkuil Gloss" ithkuil-lookup-gloss-window
echo "package checks passed"
