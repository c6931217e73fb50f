#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# The launcher, the search program and the lexicon command find the user's lexicon folder by one rule:
# each is run on every case of the table, with a roots.csv in every folder that a case could lead to.
# tools/run.sh, which opens the window from the source tree, follows it too: it runs from a copy of
# tools/ with a stand-in for the setup script and for cmake, which says how it was asked to build.
# Arguments: the table, the launcher as built, the search program, the lexicon command, the package
# fixture and its hashes.
set -u
table="$1" launcher="$2" search="$3" get_lexicon="$4" fixture="$5" hashes="$6"
run_script="$(cd "$(dirname "$0")/../../tools" && pwd)/run.sh"
failures=0

fail() {
    printf 'FAIL: XDG_DATA_HOME=%s HOME=%s: %s\n' "$xdg" "$home" "$1"
    failures=$((failures + 1))
}

# Runs the rest of the line in $ROOT/work with this case's XDG_DATA_HOME and HOME, and no display.
run_case() {
    (
        cd "$ROOT/work" || exit 126
        unset XDG_DATA_HOME HOME DISPLAY WAYLAND_DISPLAY
        [ "$xdg" = "(unset)" ] || export XDG_DATA_HOME="$xdg_value"
        [ "$home" = "(unset)" ] || export HOME="$home_value"
        exec "$@"
    )
}

# Every folder a case could lead to holds a roots.csv that says which it is.
place() {
    mkdir -p "$1"
    printf 'Root,Meaning\n-X-,%s\n' "$2" >"$1/roots.csv"
    printf 'Affix,Meaning\n-t,this\n' >"$1/affixes_standard.csv"
}

while IFS='	' read -r xdg home expected; do
    case "$xdg" in '#'* | '') continue ;; esac
    ROOT="$(mktemp -d)"
    value() {
        case "$1" in
        "(unset)" | "(empty)") printf '' ;;
        *) printf '%s' "$1" | sed "s|\\\$ROOT|$ROOT|g" ;;
        esac
    }
    xdg_value="$(value "$xdg")"
    home_value="$(value "$home")"
    expected="$(value "$expected")"
    mkdir -p "$ROOT/work"
    for folder in "$ROOT/home/.local/share/ithkuil-lookup" "$ROOT/data/ithkuil-lookup" \
        "$ROOT/work/home/.local/share/ithkuil-lookup" "$ROOT/work/data/ithkuil-lookup"; do
        place "$folder" "$folder"
    done

    # The launcher, beside a lookup_tool that says where it was started, and a sample.
    mkdir -p "$ROOT/prefix/bin" "$ROOT/prefix/share/ithkuil-lookup"
    cp "$launcher" "$ROOT/prefix/bin/ithkuil-lookup"
    printf '#!/bin/sh\npwd\n' >"$ROOT/prefix/bin/lookup_tool"
    chmod +x "$ROOT/prefix/bin/ithkuil-lookup" "$ROOT/prefix/bin/lookup_tool"
    place "$ROOT/prefix/share/ithkuil-lookup/sample" sample
    started_in="$(run_case sh "$ROOT/prefix/bin/ithkuil-lookup" 2>&1)"
    if [ "$expected" = none ]; then
        [ "$started_in" = "$ROOT/prefix/share/ithkuil-lookup/sample" ] \
            || fail "the launcher started in $started_in, not beside the sample"
    else
        [ "$started_in" = "$expected" ] || fail "the launcher started in $started_in, not $expected"
    fi

    # The search program: the working folder holds no roots.csv, and the built program has no sample.
    found="$(run_case "$search" --forms --format tsv -x- 2>&1)"
    if [ "$expected" = none ]; then
        case "$found" in
        "ithkuil-lookup-search: no lexicon found: no roots.csv in $ROOT/work or "*)
            case "${found#*" or "}" in
            *"$ROOT"*) fail "the search looked in a user folder: $found" ;;
            esac
            ;;
        *) fail "the search found a lexicon: $found" ;;
        esac
    else
        case "$found" in
        *"-X-	$expected"*) ;;
        *) fail "the search did not read $expected: $found" ;;
        esac
    fi

    # The lexicon command, with no FOLDER named.
    wrote="$(run_case "$get_lexicon" --from "$fixture" --test-hashes "$hashes" 2>&1)"
    if [ "$expected" = none ]; then
        case "$wrote" in
        *"HOME is not set (or not to an absolute path), so there is no default folder"*) ;;
        *) fail "the lexicon command did not ask for a FOLDER: $wrote" ;;
        esac
    else
        case "$wrote" in
        *"roots to $expected/roots.csv and "*) ;;
        *) fail "the lexicon command did not write $expected: $wrote" ;;
        esac
    fi
    # tools/run.sh: it builds the window alone, says which lexicon it opens, then opens it.
    mkdir -p "$ROOT/top/tools" "$ROOT/top/examples" "$ROOT/fake"
    cp "$run_script" "$ROOT/top/tools/run.sh"
    printf '#!/bin/sh\n' >"$ROOT/top/tools/setup-debian.sh"
    place "$ROOT/top/examples" examples
    cat >"$ROOT/fake/cmake" <<FAKE
#!/bin/sh
echo "cmake \$*" >>"$ROOT/cmake.log"
if [ "\$1" = --build ]; then
    mkdir -p "\$2/lookup_tool"
    printf '#!/bin/sh\\npwd\\n' >"\$2/lookup_tool/lookup_tool"
    chmod +x "\$2/lookup_tool/lookup_tool"
fi
FAKE
    chmod +x "$ROOT/top/tools/setup-debian.sh" "$ROOT/fake/cmake"
    opened="$(run_case env PATH="$ROOT/fake:$PATH" sh "$ROOT/top/tools/run.sh" 2>&1)"
    if [ "$expected" = none ]; then
        want="Opening the sample lexicon in $ROOT/top/examples: no user lexicon folder (neither XDG_DATA_HOME nor HOME is an absolute path)
$ROOT/top/examples"
    else
        want="Opening your lexicon in $expected
$expected"
    fi
    [ "$opened" = "$want" ] || fail "tools/run.sh said and did: $opened"
    grep -q -- "-DBUILD_TESTING=OFF -DLOOKUP_BENCHMARKS=OFF" "$ROOT/cmake.log" \
        && grep -q -- "--build $ROOT/top/build-run --target lookup_tool" "$ROOT/cmake.log" \
        || fail "tools/run.sh built more than the window: $(cat "$ROOT/cmake.log")"
    rm -rf "$ROOT"
done <"$table"

if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "every case: the same folder for the launcher, the search program and the lexicon command"
