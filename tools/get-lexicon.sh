#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Sets up, builds the lexicon command's check program and gets the full lexicon (arguments as for
# ithkuil-lookup-get-lexicon: [--from TARBALL|PACKAGE_FOLDER] [FOLDER]).
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
echo "Setting up: Debian's packages, then the build of the check program…" >&2
"$top/tools/setup-debian.sh" >/dev/null
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target ithkuil-lookup-check-lexicon >/dev/null
exec "$top/build/lexicon_command/ithkuil-lookup-get-lexicon" "$@"
