#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Installs every Debian 12 package that building, testing, fuzzing and benchmarking need.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    cmake ninja-build g++ pkg-config \
    libicu-dev libpcre2-dev \
    qt6-base-dev libqt6svg6 \
    libgtest-dev libgmock-dev libbenchmark-dev \
    clang clang-format libclang-rt-14-dev \
    xvfb xauth xdotool fonts-dejavu-core \
    fonts-noto-core fonts-noto-color-emoji fonts-droid-fallback imagemagick \
    desktop-file-utils appstream
