#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Sets up, builds the window alone (no tests, no benchmarks, in a build folder of its own) and opens it
# on the user's lexicon folder when that holds a roots.csv, else on the sample lexicon in examples/.
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/setup-debian.sh"
build="$top/build-run"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DLOOKUP_BENCHMARKS=OFF
cmake --build "$build" --target lookup_tool
# The user's lexicon folder, by the launcher's rule: $XDG_DATA_HOME/ithkuil-lookup when that is an
# absolute path, else ~/.local/share/ithkuil-lookup when HOME is one, else none.
user_dir=
case "${XDG_DATA_HOME:-}" in
/*) user_dir="$XDG_DATA_HOME/ithkuil-lookup" ;;
*)
    case "${HOME:-}" in
    /*) user_dir="$HOME/.local/share/ithkuil-lookup" ;;
    esac
    ;;
esac
if [ -n "$user_dir" ] && [ -e "$user_dir/roots.csv" ]; then
    echo "Opening your lexicon in $user_dir"
    cd "$user_dir"
else
    if [ -n "$user_dir" ]; then
        echo "Opening the sample lexicon in $top/examples: no roots.csv in $user_dir (sh tools/get-lexicon.sh writes it)"
    else
        echo "Opening the sample lexicon in $top/examples: no user lexicon folder (neither XDG_DATA_HOME nor HOME is an absolute path)"
    fi
    cd "$top/examples"
fi
exec "$build/lookup_tool/lookup_tool"
