#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# usage: check_install.sh BUILD_DIR APP_ID
set -eu
build="$1"
id="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/lookup_tool bin/ithkuil-lookup \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    share/ithkuil-lookup/sample/roots.csv share/ithkuil-lookup/sample/affixes_standard.csv; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ -x "$prefix/bin/ithkuil-lookup" ] || { echo "launcher is not executable"; exit 1; }
# The desktop entry's command and icon must name what was installed.
grep -qx "Exec=ithkuil-lookup" "$prefix/share/applications/$id.desktop"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
grep -q "<id>$id</id>" "$prefix/share/metainfo/$id.metainfo.xml"
echo "installed layout is complete"
