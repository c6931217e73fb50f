#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# search_bench's queries over "All" through the window (window_bench, with the core alone beside it) and in
# the tools a user might pick instead, one after the other in one run, on the benchmarks' lexicon: a table
# of milliseconds per search and of rows found.
# Run by hand: bench/peers_side_by_side.sh PEERS_FOLDER PEERS_SCRIPT [build-folder]
#   PEERS_FOLDER: a folder outside the project where the peers' npm packages are installed, as the peers
#   script's header says; PEERS_SCRIPT: that script (node, DATA_DIR, peer, queries; one JSON line out).
set -eu
. "$(dirname "$0")/../tools/script_arguments.sh"
want_arguments 2 "PEERS_FOLDER PEERS_SCRIPT [build-folder]" "$@"
peers="$(folder_path "$1")"
script="$(folder_path "$(dirname "$2")")/$(basename "$2")"
build="$(folder_path "${3:-$top/build}")"
for binary in "$build/bench/window_bench" "$build/bench/bench_lexicon_folder"; do
    [ -x "$binary" ] || { echo "$binary is missing: build window_bench and bench_lexicon_folder" >&2; exit 1; }
done
command -v node >/dev/null || { echo "node is needed for the peers" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
lexicon="$("$build/bench/bench_lexicon_folder" | tail -n 1)"

"$build/bench/window_bench" --benchmark_filter='window/search/All/' --benchmark_out="$scratch/window.json" \
    --benchmark_out_format=json >"$scratch/window.log" 2>&1
for peer in duckdb polars polars-pre; do
    (cd "$peers" && node "$script" "$lexicon" "$peer" water '^ka' a.c 'light|dark' sun zzqxj) \
        >"$scratch/$peer.json" 2>"$scratch/$peer.log" || { cat "$scratch/$peer.log" >&2; exit 1; }
done

node - "$scratch" <<'EOF'
const fs = require("fs");
const dir = process.argv[2];
const window = JSON.parse(fs.readFileSync(`${dir}/window.json`, "utf8"));
const peers = ["duckdb", "polars", "polars-pre"].map((p) => JSON.parse(fs.readFileSync(`${dir}/${p}.json`, "utf8").trim().split("\n").pop()));
const queries = ["water", "^ka", "a.c", "light|dark", "sun", "zzqxj"];
const ms = (x) => x.toFixed(1).padStart(9);
console.log("milliseconds per search over \"All\" (window: click to table painted; peers: median of 3)");
console.log("query        core   window   duckdb   polars   polars-pre   rows (window / peers)");
for (const q of queries) {
  const run = window.benchmarks.find((b) => b.name === `window/search/All/${q}/manual_time`);
  const row = [q.padEnd(10), ms(run.core_ms), ms(run.real_time)];
  for (const p of peers) row.push(ms(p.search_ms[q]));
  console.log(row.join(""), "  ", run.rows, "/", peers.map((p) => p.rows[q]).join(" "));
}
console.log("load (peers: process start to both tables ready):", peers.map((p) => `${p.peer} ${p.load_ms.toFixed(0)} ms`).join(", "));
EOF
