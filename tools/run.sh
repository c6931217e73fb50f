#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Sets up, builds and opens the program on the sample lexicon in examples/.
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/setup-debian.sh"
"$top/tools/build.sh"
cd "$top/examples"
exec "$top/build/lookup_tool/lookup_tool"
