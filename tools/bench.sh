#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs every one of them, then prints one table
# of every ratio and counter that the programs check: the value, the goal where there is
# one, and whether it holds. Arguments go to every benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
# --help answers before anything is installed or built (the README's check runs it).
case "${1:-}" in -h | --help) echo "usage: tools/bench.sh [benchmark arguments]"; exit 0 ;; esac
tools/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORMEL_BUILD_TESTS=OFF -DORMEL_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)"

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export ORMEL_BENCH_SUMMARY="$summary"
failed=0

# Programs whose figures move with where the system places the program file's pages (a copy of
# the same binary keeps its figure from run to run, another copy gets another one: see
# docs/PERFORMANCE.md, "How rows are judged"). Each
# runs once from each of several fresh copies, and the table shows the median of the copies'
# values with their range, the goal judged on the median.
placement_bound="bench_camera_forward_loop"
copies=5

# Runs program $1 once from each of $copies fresh copies (all kept until the last has run, so
# that no copy gets the pages another one left), each writing its own summary, then
# appends to the summary one row per row the copies wrote: the median, "median of N copies,
# LOW to HIGH" after the benchmark's name, the goal judged on the median.
run_copies() {
  local b=$1 dir i rc=0
  shift
  dir=$(mktemp -d)
  for i in $(seq 1 "$copies"); do
    mkdir "$dir/$i"
    cp "$b" "$dir/$i/"
    echo "== $b (copy $i of $copies)"
    (cd "$(dirname "$b")" && ORMEL_BENCH_SUMMARY="$dir/$i.tsv" "$dir/$i/$(basename "$b")" "$@") || rc=1
  done
  cat "$dir"/*.tsv 2>/dev/null | awk -F '\t' '
    !(($1 FS $2) in count) { order[++rows] = $1 FS $2; goal[$1 FS $2] = $4 }
    { key = $1 FS $2; values[key, ++count[key]] = $3; if ($5 == "MISSED") missed[key] = 1 }
    END {
      for (r = 1; r <= rows; r++) {
        key = order[r]; n = count[key]
        for (i = 1; i <= n; i++) v[i] = values[key, i] + 0
        for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        split(key, part, FS)
        g = goal[key]
        if (g == "-") verdict = "-"
        else if (g ~ /^<= /) verdict = (median <= substr(g, 4) + 0) ? "holds" : "MISSED"
        else verdict = missed[key] ? "MISSED" : "holds"
        printf "%s\t%s (median of %d copies, %.2f to %.2f)\t%.2f\t%s\t%s\n", part[1], part[2], n, v[1], v[n], median, g, verdict
      }
    }' >>"$summary"
  rm -rf "$dir"
  return "$rc"
}

for b in $(find build/bench/bench -type f -executable -name 'bench_*' | sort); do
  # A program fails when a subject did not do the work it claims; the others still run. Each
  # runs in its own folder, as ctest runs a test: the paths the build gives a program (the data
  # builder's, say) may come relative to it when the compiler cache rewrote them.
  if [[ " $placement_bound " == *" $(basename "$b") "* ]]; then
    run_copies "$b" "$@" || { echo "== $b FAILED"; failed=$((failed + 1)); }
    continue
  fi
  echo "== $b"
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
