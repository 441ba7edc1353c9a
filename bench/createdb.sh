#!/usr/bin/env bash
# createdb: orvela-createdb making a new database against isql-fb running the
# same scripts on the embedded engine, alternating, median of the runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVELA_BUILD_DIR:-$root/build}"
bin="$build/bin/orvela-createdb"
out="$build/bench/createdb"
runs="${ORVELA_BENCH_RUNS:-5}"
[ -x "$bin" ] || { echo "orvela-createdb yok: önce derleyin" >&2; exit 2; }
command -v isql-fb >/dev/null || { echo "isql-fb yok" >&2; exit 2; }
mkdir -p "$out"
scripts=("$root"/resources/db/*.sql)

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

run_tool() {
  rm -f "$out/tool.fdb"
  local t0; t0=$(now_ms)
  "$bin" "$out/tool.fdb" >/dev/null
  echo $(( $(now_ms) - t0 ))
}

run_isql() {
  rm -f "$out/isql.fdb"
  local t0; t0=$(now_ms)
  {
    echo "create database '$out/isql.fdb' user 'SYSDBA' page_size 16384 default character set WIN1254;"
    echo "set bail on;"
    for s in "${scripts[@]}"; do echo "input '$s';"; done
    echo "commit;"
  } | isql-fb -q -ch UTF8 >/dev/null
  echo $(( $(now_ms) - t0 ))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

tool=(); isql=()
for _ in $(seq 1 "$runs"); do
  tool+=("$(run_tool)")
  isql+=("$(run_isql)")
done
t=$(median "${tool[@]}"); i=$(median "${isql[@]}")
echo "runs: $runs"
echo "tool_ms: $t"
echo "isql_ms: $i"
echo "scripts: ${#scripts[@]}"
awk -v a="$t" -v b="$i" 'BEGIN { printf "ratio: %.3f\n", a / b }'
