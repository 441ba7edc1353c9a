#!/usr/bin/env bash
# update: Pelvane's verified download of a 100 MB program file over loopback
# HTTPS against the curl command-line program; files under <build>/bench/update.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVELA_BUILD_DIR:-$root/build}"
bin="$build/bin/bench_update"
[ -x "$bin" ] || { echo "bench_update yok: cmake --build $build --target bench_update" >&2; exit 2; }
exec "$bin" "$@"
