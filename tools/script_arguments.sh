# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Sourced first by the scripts run by hand with folders for arguments (from the folder above the script:
# . "$(dirname "$0")/../tools/script_arguments.sh"). It sets top, the project's folder, and offers:
#   want_arguments COUNT USAGE ARGS...  exits 2 with "usage: SCRIPT USAGE" unless ARGS holds COUNT or more
#   folder_path FOLDER                  the folder's absolute path; fails where it cannot be entered
top="$(cd "$(dirname "$0")/.." && pwd)"

want_arguments() {
    count="$1"
    usage="$2"
    shift 2
    if [ $# -lt "$count" ]; then
        echo "usage: $0 $usage" >&2
        exit 2
    fi
}

folder_path() {
    (cd "$1" && pwd)
}
