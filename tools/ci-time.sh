#!/usr/bin/env bash
# Measures a whole .ci/run the way CI runs it, on two cores:
#   1. cold: a fresh clone of the commit in a temporary folder, an empty compiler cache (and an
#      empty shader cache for Mesa);
#   2. warm: a second fresh clone in another folder, with the cache the first run left
#      (what CI meets on a developer's machine after a session's own builds).
# Prints the wall time of each step of each run (install check, layer check, each build,
# each test run), the run's whole wall time and its user and system CPU.
#   tools/ci-time.sh [commit]          default: HEAD
# ORMEL_CI_CORES picks the two cores (default 0,1); ORMEL_CI_TIME_DIR the folder the clones,
# cache and logs go to (default: a new temporary folder, kept so the logs can be read).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse "${1:-HEAD}")
cores=${ORMEL_CI_CORES:-0,1}
work=${ORMEL_CI_TIME_DIR:-$(mktemp -d /tmp/ormel-ci-time.XXXXXX)}
mkdir -p "$work"

export CCACHE_DIR=$work/ccache
rm -rf "$CCACHE_DIR"
mkdir -p "$CCACHE_DIR"
# Mesa's shader cache goes the compiler cache's way: empty for the cold run, the first run's for
# the warm one (a machine's own cache would make the cold run warm).
export MESA_SHADER_CACHE_DIR=$work/mesa_shader_cache
rm -rf "$MESA_SHADER_CACHE_DIR"
mkdir -p "$MESA_SHADER_CACHE_DIR"

echo "commit $commit on $(nproc) cores, measured on cores $cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))"
echo "work folder $work"

run() {
  local name=$1 clone=$work/$1
  rm -rf "$clone"
  git clone -q --no-local "$repo" "$clone"
  git -C "$clone" checkout -q "$commit"
  ccache -z >/dev/null 2>&1 || true
  local status=0
  /usr/bin/time -f "%e %U %S" -o "$work/$name.time" \
    env ORMEL_JOBS=2 taskset -c "$cores" "$clone/.ci/run" >"$work/$name.log" 2>&1 || status=$?
  # time writes a line of its own before the figures when the command fails.
  read -r wall user sys < <(tail -n 1 "$work/$name.time")
  echo "== $name run: $(fmt "$wall") wall, $(fmt "$user") user CPU, $(fmt "$sys") system CPU, exit status $status"
  grep '^ci-time: ' "$work/$name.log" | sed 's/^ci-time: /   /' || true
  grep -E '^[0-9]+% tests passed|tests? failed out of' "$work/$name.log" | sed 's/^/   /' || true
  if command -v ccache >/dev/null; then
    ccache --print-stats 2>/dev/null | awk -F'\t' '
      $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
      $1 == "cache_miss" { misses = $2 }
      END { if (hits + misses > 0) printf "   compiler cache: %d hits, %d misses\n", hits, misses }'
  fi
  return "$status"
}

fmt() { awk -v t="$1" 'BEGIN { printf "%d min %02d s", t / 60, t % 60 }'; }

cold=0 warm=0
run cold || cold=$?
run warm || warm=$?
[ "$cold" -eq 0 ] && [ "$warm" -eq 0 ]
