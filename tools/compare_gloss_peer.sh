#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Our parses beside the peer glosser's, word by word: runs tools/compare_gloss_peer.mjs in the folder where
# the peer's npm package is installed (outside the project, as ../shared/bench/gloss_peer.mjs says).
# Run by hand: tools/compare_gloss_peer.sh [PEER_FOLDER] OUR_JSON_LINES [EXAMPLES_PER_KIND]
#   OUR_JSON_LINES: `ithkuil-lookup-gloss --format json` output, or bench/make_gloss_words.py's expected JSON.
#   PEER_FOLDER defaults to $GLOSS_PEER_FOLDER, else $TMPDIR/gloss-peer (or /tmp/gloss-peer).
set -eu
if [ $# -ge 2 ] && [ -d "$1" ]; then
    peer="$1"
    shift
else
    peer="${GLOSS_PEER_FOLDER:-${TMPDIR:-/tmp}/gloss-peer}"
fi
if [ $# -lt 1 ]; then
    echo "usage: $0 [PEER_FOLDER] OUR_JSON_LINES [EXAMPLES_PER_KIND]" >&2
    exit 2
fi
[ -d "$peer/node_modules/@zsnout/ithkuil" ] || {
    echo "the peer is not installed in $peer: set it up as ../shared/bench/gloss_peer.mjs says" >&2
    exit 2
}
command -v node >/dev/null || { echo "node is needed for the peer" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
json="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
cd "$peer"
exec node "$here/compare_gloss_peer.mjs" "$json" "$@"
