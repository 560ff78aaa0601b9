#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs every one of them, then prints one table
# of every ratio and counter that the programs check: the value, the goal where there is
# one, and whether it holds. Arguments go to every benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORMEL_BUILD_TESTS=OFF -DORMEL_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)"

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export ORMEL_BENCH_SUMMARY="$summary"
failed=0
for b in $(find build/bench/bench -type f -executable -name 'bench_*' | sort); do
  echo "== $b"
  # A program fails when a subject did not do the work it claims; the others still run. Each
  # runs in its own folder, as ctest runs a test: the paths the build gives a program (the data
  # builder's, say) may come relative to it when the compiler cache rewrote them.
  (cd "$(dirname "$b")" && "./$(basename "$b")" "$@") || { echo "== $b FAILED"; failed=$((failed + 1)); }
done

echo
echo "== summary (medians of interleaved repetitions, subject / baseline of the same run)"
awk -F '\t' '
  BEGIN { printf "%-28s %-88s %9s %8s %s\n", "program", "benchmark", "value", "goal", "" }
  { printf "%-28s %-88s %9s %8s %s\n", $1, $2, $3, $4, ($5 == "-" ? "" : $5) }
  $5 == "MISSED" { missed++ }
  END { if (missed) printf "\n%d goal(s) missed\n", missed; else print "\nevery goal holds" }
' "$summary"
if [ "$failed" -ne 0 ]; then
  echo "$failed benchmark program(s) failed"
  exit 1
fi
