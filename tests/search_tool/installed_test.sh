#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# The search and gloss programs installed under a scratch prefix with a space in it: their files where man
# and bash-completion look, the sample found from each program's own place, and the completions' answers.
# usage: installed_test.sh BUILD_DIR WITH_UI(ON|OFF)
set -eu
build="$1"
with_ui="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "installed search program: $*" >&2
    exit 1
}
prefix="$scratch/some prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

pages="ithkuil-lookup-search ithkuil-lookup-gloss"
launcher=
case "$with_ui" in
ON | on | 1 | TRUE | true)
    pages="$pages lookup_tool ithkuil-lookup ithkuil-lookup-get-lexicon"
    launcher="$prefix/bin/ithkuil-lookup"
    ;;
esac
for page in $pages; do
    [ -f "$prefix/share/man/man1/$page.1.gz" ] || fail "no manual page for $page"
    # man finds the page by name under the prefix, as it does under /usr.
    MANPATH="$prefix/share/man" MANWIDTH=80 man "$page" 2>/dev/null | grep -q "^NAME" \
        || fail "man does not show the page of $page"
done
completion="$prefix/share/bash-completion/completions/ithkuil-lookup-search"
gloss_completion="$prefix/share/bash-completion/completions/ithkuil-lookup-gloss"
[ -f "$completion" ] || fail "no bash completion"
[ -f "$gloss_completion" ] || fail "no bash completion for ithkuil-lookup-gloss"
[ -x "$prefix/bin/ithkuil-lookup-search" ] || fail "the program is not installed"
[ -x "$prefix/bin/ithkuil-lookup-gloss" ] || fail "the gloss program is not installed"

# In a folder without a lexicon, and with an empty lexicon folder of the user's: the installed sample.
mkdir "$scratch/work" "$scratch/data"
out="$(cd "$scratch/work" && XDG_DATA_HOME="$scratch/data" "$prefix/bin/ithkuil-lookup-search" --count water)" \
    || fail "the program found nothing in the sample (status $?)"
[ "$out" = 1 ] || fail "water found $out entries in the sample, not 1"
out="$(cd "$scratch/work" && XDG_DATA_HOME="$scratch/data" "$prefix/bin/ithkuil-lookup-search" --forms vskl)"
[ "$(printf '%s\n' "$out" | head -n 1)" = "-VSKL-" ] || fail "vskl --forms gave: $out"

out="$(cd "$scratch/work" && XDG_DATA_HOME="$scratch/data" "$prefix/bin/ithkuil-lookup-gloss" --format gloss lḑala)" \
    || fail "the gloss program ended with status $? on the sample"
[ "$out" = "$(printf 'lḑala\tS1-“tree”')" ] || fail "lḑala was glossed from the sample as: $out"

# The launcher, given arguments, hands them to the search program.
if [ -n "$launcher" ]; then
    out="$(cd "$scratch/work" && XDG_DATA_HOME="$scratch/data" "$launcher" --category roots -l-)"
    [ "$(printf '%s\n' "$out" | head -n 1)" = "-L-" ] || fail "the launcher, given -l-, gave: $out"
fi

# The completion, as bash runs it for the word under the cursor.
bash_completion=/usr/share/bash-completion/bash_completion
if [ -f "$bash_completion" ]; then
    complete_words() {
        # The command's completion file and function, by the command's name.
        case "$1" in
        ithkuil-lookup-gloss) file="$gloss_completion" function=_ithkuil_lookup_gloss ;;
        *) file="$completion" function=_ithkuil_lookup_search ;;
        esac
        bash -c '
            . "$1"; . "$2"; function="$3"; shift 3
            COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
            "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
            [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' sh "$bash_completion" "$file" "$function" "$@" | sort | tr '\n' ' '
    }
    check() {
        expected="$1"
        shift
        got="$(complete_words "$@")"
        [ "$got" = "$expected" ] || fail "completing '$*' gave '$got', not '$expected'"
    }
    check "--category --color --count " ithkuil-lookup-search --c
    check "--format --forms " ithkuil-lookup-search water --fo
    check "affixes all roots " ithkuil-lookup-search --category ""
    check "json " ithkuil-lookup-search --format j
    check "always auto " ithkuil-lookup-search --color a
    check "" ithkuil-lookup-search -- --c
    check "--format --full " ithkuil-lookup-gloss --f
    check "gloss " ithkuil-lookup-gloss malëuţřait --format g
    check "always auto " ithkuil-lookup-gloss --color a
    check "" ithkuil-lookup-gloss -- --f
fi
echo "installed search and gloss programs: files, sample and completions as expected"
