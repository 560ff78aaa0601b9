#!/usr/bin/env bash
# Builds a libFuzzer target with clang (AddressSanitizer and UndefinedBehaviorSanitizer,
# coverage in every library) and runs it on its seed corpus. New inputs go to
# build/fuzz/corpus/<name>; inputs that fault are written to the working folder, and once
# fixed belong in tests/fuzz/corpus/<name>, where the seed-corpus test runs them.
#   tools/fuzz.sh [target] [seconds]     default: fuzz_serialized_file for 60 seconds
# Targets: every add_executable(fuzz_...) in tests/fuzz/CMakeLists.txt.
# Needs clang and its libFuzzer runtime (Debian: clang, libclang-rt-14-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-fuzz_serialized_file}
seconds=${2:-60}
name=${target#fuzz_}

if ! command -v clang++ >/dev/null; then
  echo "tools/fuzz.sh needs clang++ and libFuzzer (apt-get install clang libclang-rt-14-dev)" >&2
  exit 1
fi

# clang 14's function-type check cannot lay out its data for some inline functions of the
# script runtime ("Cannot represent a difference across sections"): it is left out.
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="$flags" -DCMAKE_CXX_FLAGS_DEBUG="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DORMEL_BUILD_TESTS=ON -DORMEL_BUILD_FUZZERS=ON >/dev/null
cmake --build build/fuzz --target "$target"

mkdir -p "build/fuzz/corpus/$name"
# A download is decoded in chunks of 128 KiB into blocks of 100 KiB: web-file inputs must be
# allowed to grow past both, which libFuzzer's default length (the largest seed) would not.
max_len=()
if [ "$name" = web_file ]; then
  max_len=(-max_len=300000)
fi
export ASAN_OPTIONS="detect_stack_use_after_return=0:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"build/fuzz/tests/fuzz/$target" "build/fuzz/corpus/$name" "tests/fuzz/corpus/$name" -max_total_time="$seconds" \
  "${max_len[@]}"
