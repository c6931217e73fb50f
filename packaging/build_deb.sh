#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Builds the Debian package into build-deb/ and prints its path, on a machine already set up by
# tools/setup-debian.sh (extra arguments go to CMake's configure step). The package's build leaves out
# the tests, and with them the benchmarks, so it needs neither of their libraries.
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
# Debian's hardening flags (stack protector, fortified calls, read-only relocations), as its own packages
# are built with; "all" adds immediate binding to the read-only relocations.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@" >/dev/null
cmake --build build-deb
rm -f build-deb/ithkuil-lookup_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
ls "$top"/build-deb/ithkuil-lookup_*.deb
