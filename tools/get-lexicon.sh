#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Sets up, builds the lexicon command's check program and gets the full lexicon (arguments as for
# ithkuil-lookup-get-lexicon: [--from TARBALL|PACKAGE_FOLDER] [FOLDER]).
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
echo "Setting up: Debian's packages, then the build of the check program…" >&2
"$top/tools/setup-debian.sh" >/dev/null
# A build folder of its own, without the tests, so that it needs no test library and leaves build/ as
# it was configured.
build="$top/build-get-lexicon"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target ithkuil-lookup-check-lexicon >/dev/null
exec "$build/lexicon_command/ithkuil-lookup-get-lexicon" "$@"
