#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Fails when man(1) breaks a word of the page across lines at any common width: a file name such as
# affixes_standard.csv or
# ~/.local/share/ithkuil-lookup must copy whole. Wrapping changes only the spaces between words, so every word
# shown at a narrow width must be a word of the page shown at a width that breaks nothing.
set -eu
page="$1"
words() {
    # The header and footer lines are left out: at a narrow width their parts run into each other.
    MANWIDTH="$1" man -E UTF-8 -l "$page" 2>/dev/null | sed '1d;$d' | tr -s ' \t' '\n\n' | grep -v '^$' | sort -u
}
words 1000 >"${TMPDIR:-/tmp}/whole-words.$$"
trap 'rm -f "${TMPDIR:-/tmp}/whole-words.$$"' EXIT
status=0
for width in 40 50 60 70 80 100; do
    broken="$(words "$width" | comm -23 - "${TMPDIR:-/tmp}/whole-words.$$")"
    if [ -n "$broken" ]; then
        printf 'at %s columns, words broken across lines: %s\n' "$width" "$(echo $broken)"
        status=1
    fi
done
exit "$status"
