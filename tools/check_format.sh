#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Fails, naming the files, when a tracked C++ file differs from what clang-format 14 makes of it.
set -eu
cd "$(dirname "$0")/.."
format="$(command -v clang-format-14 || command -v clang-format)"
"$format" --version | grep -q 'version 14\.' || { echo "check_format: clang-format 14 is needed" >&2; exit 1; }
git ls-files '*.cpp' '*.h' | xargs "$format" --dry-run --Werror
echo "check_format: every C++ file is formatted"
