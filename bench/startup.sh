#!/usr/bin/env bash
# startup: process start -> login dialog shown, and "Giriş" -> main window
# shown, on a fresh embedded database; median of several fresh processes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVELA_BUILD_DIR:-$root/build}"
bin="$build/bin/bench_startup"
runs="${ORVELA_BENCH_RUNS:-5}"
[ -x "$bin" ] || { echo "bench_startup yok: cmake --build $build --target bench_startup" >&2; exit 2; }
login=(); main=()
for _ in $(seq 1 "$runs"); do
  out=$("$bin" --started-at "$(date +%s%N)")
  login+=("$(sed -n 's/^login_shown_ms: //p' <<<"$out")")
  main+=("$(sed -n 's/^main_shown_ms: //p' <<<"$out")")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
echo "runs: $runs"
echo "login_shown_ms: $(median "${login[@]}")"
echo "main_shown_ms: $(median "${main[@]}")"
