#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs every one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORMEL_BUILD_TESTS=OFF -DORMEL_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)"
for b in $(find build/bench/bench -type f -executable -name 'bench_*' | sort); do
  echo "== $b"
  "$b" "$@"
done
