#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step prints its wall time on a line of its own ("ci-time: <step> <seconds> s"), which
# tools/ci-time.sh collects.
step_start=$(date +%s.%N)
step_done() {
  local now; now=$(date +%s.%N)
  awk -v s="$step_start" -v e="$now" -v n="$1" 'BEGIN { printf "ci-time: %s %.1f s\n", n, e - s }'
  step_start=$now
}

tools/install-deps.sh
step_done install

# Includes that break the layer table fail the run before anything is built.
python3 tools/check-layers.py
step_done layers

# ORMEL_JOBS caps the parallel jobs when several builds share the machine.
jobs=${ORMEL_JOBS:-$(nproc)}
# Unoptimised with line tables only: the sanitizers report file and line, and compiling takes
# half the time it takes at -O1, which is most of a cold run.
# The test programs are left out of the default target: each links the whole engine (up to a
# third of a gigabyte under the sanitizers), so they are built, run and deleted a group at a
# time below, and the disk holds the libraries and one group's programs at once.
cmake -S . -B build/asan -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g1 -O0" -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O0" \
  -DORMEL_SANITIZE=ON -DORMEL_BUILD_TESTS=ON -DORMEL_WERROR=ON -DORMEL_TEST_PROGRAMS_IN_ALL=OFF >/dev/null
cmake --build build/asan -j "$jobs"
step_done asan-build

# Every test program that starts threads once more under ThreadSanitizer, each run three
# times: threads and locks, the job scheduler and the threaded stream buffer, the loading
# thread, the persistent manager's threaded loads, the web-file decoder, the download cache,
# web requests with their decoders and the HTTP connection destroyed from another thread,
# 3D physics' batch ray casts, the textures' loading-thread upload queue, the graphics
# device's skinning jobs, its worker thread, the procedural texture system's worker, shader
# property names registered from many threads, the Metal stand-in's completion thread and the
# particle systems' update jobs, the network kit's peers with their service threads, and the
# accelerometer's samples arriving on the motion manager's queue thread while frames close. Only
# these programs and what they link are built. Paths are below build/tsan/tests/Runtime.
tsan_tests=(Core/test_core_threads Core/test_core_jobs Misc/test_misc_loading Misc/test_misc_resources
            Serialize/test_persistent_manager Core/test_core_webfile Misc/test_misc_caching
            WebRequest/test_web_request ../platform/apple/test_platform_apple_connection
            Physics/test_physics_threads Graphics/Texture/test_graphics_texture
            GfxDevice/test_gfxdevice_batching GfxDevice/test_gfxdevice_threaded
            Graphics/Substance/test_graphics_substance Shaders/test_shaders_threads
            ../platform/metal/test_platform_metal Particles/test_particles_jobs
            Network/test_network ../Classes/test_shell_input)
cmake -S . -B build/tsan -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1 -Wno-tsan" \
  -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DORMEL_BUILD_TESTS=ON -DORMEL_WERROR=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target "${tsan_tests[@]##*/}" test_player_game_center
step_done tsan-build
# Mesa's software rasteriser shares its buffers with its own threads through synchronisation
# the sanitizer cannot see (it is not instrumented), which shows as races inside the driver:
# under ThreadSanitizer it renders on the calling thread.
export LP_NUM_THREADS=0
# The programs run side by side, as many as the build's jobs; each one's output is shown when
# it fails.
run_tsan_test() {
  local log="build/tsan/${1##*/}.log"
  if ! TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    "build/tsan/tests/Runtime/$1" --gtest_brief=1 --gtest_repeat=3 >"$log" 2>&1; then
    cat "$log"
    echo "ThreadSanitizer run failed: $1"
    return 1
  fi
}
export -f run_tsan_test
printf '%s\n' "${tsan_tests[@]}" | xargs -P "$jobs" -n 1 bash -c 'run_tsan_test "$0"'
# The headless player's Game Center completions arrive on the service's thread. The player
# starts once per process, so it runs three times as three processes instead of repeating. It
# runs from its build folder, as the test runner starts it, since it finds the data builder from
# there.
for run in 1 2 3; do
  if ! (cd build/tsan/tests/Classes && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    ./test_player_game_center --gtest_brief=1 >../../test_player_game_center.log 2>&1); then
    cat build/tsan/test_player_game_center.log
    echo "ThreadSanitizer run failed: test_player_game_center"
    exit 1
  fi
done
step_done tsan-tests

unset LP_NUM_THREADS
# The collector must see real stack frames: no fake stacks for use-after-return.
# The sanitizer runtime's own record of the main thread's dynamic thread-local blocks (kept by its
# __tls_get_addr interception) can end up holding a bogus block in programs that load Mesa, and
# the leak scan at exit then dies reading it ("Tracer caught signal 11"), depending on how the
# start-up stack is laid out. With that interception off the leak check runs: the blocks are still
# reached through glibc's own thread-local vector.
export ASAN_OPTIONS="detect_stack_use_after_return=0:detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Leaks inside third-party libraries the tests load (Mesa's LLVM), never the engine's.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt"
# Saved preferences and documents go to folders of this run's own: the machine's are shared by
# every program that runs there (the player, another run of these tests), and what they saved
# (bought upgrades, a wallet, a driver) would otherwise decide what a test reads.
export XDG_CONFIG_HOME="$PWD/build/asan/user/config" XDG_DATA_HOME="$PWD/build/asan/user/data"
rm -rf build/asan/user
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
# Lines of "name file", one per test program; each program's entries carry its name as label.
mapfile -t programs < build/asan/test-programs.txt
if [ $# -gt 0 ]; then
  # Arguments go to ctest as they are: every program is built first, and kept.
  cmake --build build/asan -j "$jobs" --target "${programs[@]%% *}"
  ctest --test-dir build/asan --output-on-failure -j "$jobs" "$@" | tee build/asan/ctest.log
else
  : >build/asan/ctest.log
  failed=0
  group_size=24
  for ((first = 0; first < ${#programs[@]}; first += group_size)); do
    group=("${programs[@]:first:group_size}")
    names=("${group[@]%% *}")
    cmake --build build/asan -j "$jobs" --target "${names[@]}"
    labels=$(IFS='|'; echo "^(${names[*]})\$")
    if ! ctest --test-dir build/asan --output-on-failure -j "$jobs" -L "$labels" | tee build/asan/group.log; then
      # LeakSanitizer's tracer sometimes crashes while it stops a Mesa program's threads at exit;
      # the leak check then never ran, so only those programs run once more.
      if ! python3 tools/tracer-only-failures.py build/asan/group.log build/asan/Testing/Temporary/LastTest.log ||
        ! ctest --test-dir build/asan --output-on-failure --rerun-failed | tee -a build/asan/group.log; then
        failed=1
      fi
    fi
    cat build/asan/group.log >>build/asan/ctest.log
    rm -f "${group[@]#* }"
  done
  # The entries that run no program of their own (the layer checks).
  if ! ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE '.+' | tee -a build/asan/ctest.log; then
    failed=1
  fi
  if [ "$failed" -ne 0 ]; then
    grep -E '^ *[0-9]+ - .*\((Failed|Timeout|Subprocess|SEGFAULT|Not Run|Exception)' build/asan/ctest.log || true
    echo "Some tests failed."
    exit 1
  fi
fi
step_done asan-tests
echo "The ten slowest test programs:"
grep -E 'Test +#[0-9]+: .* sec$' build/asan/ctest.log | awk '{ print $(NF-1), $4 }' | sort -rn | head -10 |
  awk '{ printf "  %8.1f s  %s\n", $1, $2 }'
