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
    libicu-dev libpcre2-dev libcli11-dev nlohmann-json3-dev scdoc \
    qt6-base-dev libqt6svg6 \
    libgtest-dev libgmock-dev libbenchmark-dev \
    clang clang-format libclang-rt-14-dev \
    xvfb xauth xdotool xclip gawk fonts-dejavu-core \
    dpkg-dev file lintian \
    fonts-noto-core fonts-noto-color-emoji fonts-droid-fallback imagemagick \
    desktop-file-utils appstream \
    strace bash-completion ripgrep time tmux python3 man-db \
    python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon libx11-6 libxtst6
# node runs the lexicon command's conversion, npm fetches its data. A newer node from elsewhere may be
# here already, and Debian's npm would conflict with it: install Debian's only where one is missing.
command -v node >/dev/null 2>&1 || apt-get install -y --no-install-recommends nodejs
command -v npm >/dev/null 2>&1 || apt-get install -y --no-install-recommends npm
