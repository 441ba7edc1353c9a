#!/usr/bin/env bash
# Builds the fuzz project when needed (incrementally) and runs one target.
# Usage: run_fuzzer.sh <build-dir> <target> <seconds>
# Exits non-zero when the fuzzer finds a crash, leak or broken invariant; the
# input that did it is left in <build-dir>/artifacts/<target>/.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 <build-dir> <target> <seconds>" >&2
  exit 2
fi
src=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1"
build=$(cd "$1" && pwd)
target=$2
seconds=$3

has_target() {
  [ -f "$build/build.ninja" ] && grep -q "^build $target:" "$build/build.ninja"
}

# ctest -j runs several targets at once over the one build folder.
exec 9>"$build/.build-lock"
flock 9
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="${CXX:-clang++}" >/dev/null
elif ! has_target; then
  # A target whose source appeared after the last configure.
  cmake -S "$src" -B "$build" >/dev/null
fi
if ! has_target; then
  echo "run_fuzzer.sh: no target $target in $build" >&2
  exit 2
fi
cmake --build "$build" --target "$target"
flock -u 9

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
      -artifact_prefix="$artifacts/")
if [ -f "$src/$target.dict" ]; then
  args+=(-dict="$src/$target.dict")
fi
exec "$build/$target" "${args[@]}" "$corpus" "$src/corpus/$target"
