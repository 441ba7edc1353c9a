#!/usr/bin/env bash
# createdb: orvela-createdb making a new database against isql-fb running the
# same scripts on the embedded engine, alternating, median of the runs
# kept (ORVELA_BENCH_RUNS, after one dropped).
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
  # A failed run must stop the benchmark, not count as a time: the exit
  # status of a command substitution is lost otherwise.
  "$bin" "$out/tool.fdb" >/dev/null || { echo "orvela-createdb failed" >&2; exit 1; }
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
  } | isql-fb -q -ch UTF8 >/dev/null || { echo "isql-fb failed" >&2; exit 1; }
  echo $(( $(now_ms) - t0 ))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
range() { printf '%s\n' "$@" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo ".." hi }'; }

# The order alternates round by round, so drift on a shared machine favours
# neither; the first round, which reads the engine and the scripts into the
# cache for whichever goes first, is dropped.
tool=(); isql=(); ratios=()
for round in $(seq 0 "$runs"); do
  if [ $((round % 2)) -eq 0 ]; then
    t=$(run_tool); i=$(run_isql)
  else
    i=$(run_isql); t=$(run_tool)
  fi
  [ "$round" -eq 0 ] && continue
  tool+=("$t"); isql+=("$i")
  ratios+=("$(awk -v a="$t" -v b="$i" 'BEGIN { printf "%.3f", a / b }')")
done
t=$(median "${tool[@]}"); i=$(median "${isql[@]}")
echo "runs: $runs"
echo "tool_ms: $t"
echo "tool_ms_range: $(range "${tool[@]}")"
echo "isql_ms: $i"
echo "isql_ms_range: $(range "${isql[@]}")"
echo "round_ratio_range: $(range "${ratios[@]}")"
echo "scripts: ${#scripts[@]}"
awk -v a="$t" -v b="$i" 'BEGIN { printf "ratio: %.3f\n", a / b }'
