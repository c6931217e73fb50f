#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Sets up, builds the Debian package into build-deb/ and prints its path (extra arguments go to CMake's
# configure step).
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/setup-debian.sh"
exec sh "$top/packaging/build_deb.sh" "$@"
