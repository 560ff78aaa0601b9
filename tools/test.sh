#!/usr/bin/env bash
# Installs what is needed and runs every test three ways: the whole suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, the threaded programs once more under
# ThreadSanitizer, and the whole suite again in the release build the player ships in.
#   tools/test.sh                  all three (CI runs this)
#   tools/test.sh --release        the release pass alone
#   tools/test.sh <ctest options>  the sanitizer build, then one ctest run with those options
# In every build each engine library is a shared library of its own (ORMEL_SHARED_LIBS): a test
# program links its own objects, not the whole engine (docs/BUILD.md).
set -euo pipefail
cd "$(dirname "$0")/.."
# --help answers before anything is installed or built (the README's check runs it).
case "${1:-}" in -h | --help) echo "usage: tools/test.sh [--release | <ctest options>]"; exit 0 ;; esac

release_only=0
if [ "${1:-}" = "--release" ]; then
  release_only=1
  shift
fi

# ORMEL_JOBS caps the parallel jobs when several builds share the machine.
jobs=${ORMEL_JOBS:-$(nproc)}
# Test programs wait as well as compute (a player's frames paced in real time, a server's
# replies, a child process starting): as many programs side by side as there are jobs leave a
# core idle in every wait, and twice as many keep the cores busy. The heaviest sanitizer
# program holds under 1 GB, so each program side by side is given 1.5 GB of the memory
# available. ORMEL_TEST_JOBS sets the number.
test_jobs=${ORMEL_TEST_JOBS:-}
if [ -z "$test_jobs" ]; then
  test_jobs=$((jobs * 2))
  available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
  if [ -n "$available_kb" ]; then
    by_memory=$((available_kb / 1572864))
    [ "$by_memory" -lt "$test_jobs" ] && test_jobs=$by_memory
  fi
  [ "$test_jobs" -lt "$jobs" ] && test_jobs=$jobs
fi

# Mesa keeps the shaders it compiled for the software rasteriser in a cache of its own below
# XDG_CACHE_HOME. The programs that start the player on a fresh save give it a fresh
# XDG_CACHE_HOME (the engine's own program-binary cache lives there), and each would compile
# every shader with LLVM again; Mesa's cache stays in one place for every program of the run.
if [ -z "${MESA_SHADER_CACHE_DIR:-}" ] && [ -n "${XDG_CACHE_HOME:-${HOME:-}}" ]; then
  export MESA_SHADER_CACHE_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/mesa_shader_cache"
fi

# Each step prints its wall time on a line of its own ("ci-time: <step> <seconds> s"), which
# tools/ci-time.sh collects, and fails the run when it took longer than its share: the step's
# cold time measured on two cores, with headroom (docs/BUILD.md; the shares add up to more than
# the 45 minutes the whole run is meant to take, which it does not yet); with more cores a step may take 2/jobs of its share, but never
# less than three quarters of it, since what does not run in parallel (the last link, the slowest
# test program) does not shrink with the cores. ORMEL_STEP_BUDGETS=off turns the check off
# (a machine that is slower than the measured one, a run under a debugger).
declare -A share=(
  [install]=120 [layers]=30
  [asan-build]=1350 [asan-tests]=1400
  [tsan-build]=460 [tsan-tests]=180
  [release-build]=1400 [release-tests]=420
)
step_start=$(date +%s.%N)
step_done() {
  local name=$1 now; now=$(date +%s.%N)
  awk -v s="$step_start" -v e="$now" -v n="$name" 'BEGIN { printf "ci-time: %s %.1f s\n", n, e - s }'
  if [ "${ORMEL_STEP_BUDGETS:-on}" != off ] &&
    ! awk -v s="$step_start" -v e="$now" -v share="${share[$name]}" -v jobs="$jobs" -v n="$name" 'BEGIN {
        scale = 2 / jobs; if (scale > 1) scale = 1; if (scale < 0.75) scale = 0.75
        allowed = share * scale
        if (e - s <= allowed) exit 0
        printf "ci-time: the step %s took %.0f s, past its share of the budget: %.0f s with %d jobs (%d s on two cores)\n", n, e - s, allowed, jobs, share
        exit 1 }'; then
    exit 1
  fi
  step_start=$now
}

tools/install-deps.sh
step_done install

# Includes that break the layer table fail the run before anything is built.
python3 tools/check-layers.py
step_done layers

# The collector must see real stack frames: no fake stacks for use-after-return.
# The sanitizer runtime's own record of the main thread's dynamic thread-local blocks (kept by its
# __tls_get_addr interception) can end up holding a bogus block in programs that load Mesa, and
# the leak scan at exit then dies reading it ("Tracer caught signal 11"), depending on how the
# start-up stack is laid out. With that interception off the leak check runs: the blocks are still
# reached through glibc's own thread-local vector.
asan_options="detect_stack_use_after_return=0:detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
ubsan_options="print_stacktrace=1:halt_on_error=1"

# Saved preferences and documents go to folders of the run's own: the machine's are shared by
# every program that runs there (the player, another run of these tests), and what they saved
# (bought upgrades, a wallet, a driver) would otherwise decide what a test reads.
user_folders() {
  export XDG_CONFIG_HOME="$PWD/$1/user/config" XDG_DATA_HOME="$PWD/$1/user/data"
  rm -rf "$1/user"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
}

# Runs every test of a build folder, as many side by side as the test jobs. LeakSanitizer's
# tracer sometimes crashes while it stops a Mesa program's threads at exit; the leak check then
# never ran, so only those programs run once more.
run_suite() {
  local build=$1
  if ! ctest --test-dir "$build" --output-on-failure -j "$test_jobs" | tee "$build/ctest.log"; then
    if ! python3 tools/tracer-only-failures.py "$build/ctest.log" "$build/Testing/Temporary/LastTest.log" ||
      ! ctest --test-dir "$build" --output-on-failure --rerun-failed | tee -a "$build/ctest.log"; then
      grep -E '^ *[0-9]+ - .*\((Failed|Timeout|Subprocess|SEGFAULT|Not Run|Exception)' "$build/ctest.log" || true
      echo "Some tests failed in $build."
      return 1
    fi
  fi
}

# The last awk reads the whole list (no head): a reader that stops early leaves sort writing to a
# closed pipe, and under pipefail its SIGPIPE would end the run after its tests had passed.
slowest() {
  echo "The ten slowest test programs of $1:"
  grep -E 'Test +#[0-9]+: .* sec$' "$1/ctest.log" | awk '{ print $(NF-1), $4 }' | sort -rn |
    awk 'NR <= 10 { printf "  %8.1f s  %s\n", $1, $2 }'
}

asan_optimized_libraries="platform_physics_kit;ormel_core;ormel_scene_objects;ormel_math;ormel_camera_objects;ormel_render_loops_objects;ormel_brevix_objects;ormel_fonts_objects;ormel_navmesh_objects;ormel_particles_objects;ormel_shaders_objects;ormel_terrain_objects;ormel_animation_objects;ormel_graphics_objects;script_runtime_objects;ormel_gfxdevice;ormel_graphics_image;ormel_ui_objects;platform_audio_kit;ormel_script_bindings_objects;ormel_graphics_substance_objects;ormel_misc_objects;ormel_serialize;ormel_imgui;ormel_physics_objects;ormel_graphics_texture_objects;ormel_databuilder;ormel_databuilder_movie;scriptapi_core_objects;game_online_objects;platform_apple;ormel_network_objects;ormel_play_through;ormel_input_objects;ormel_app_controller;ormel_player_objects;platform_tween_objects;scriptapi_math_objects;ormel_corvane_objects;ormel_audio_objects;platform_network_kit;platform_texture_kit;platform_metal;game_uikit_objects;scriptapi_ui_objects"

if [ "$release_only" -eq 0 ]; then
  # The sanitizer build: clang, unoptimised with line tables only. The sanitizers report file and
  # line; clang compiles this build in less than half the time GCC takes, and the release pass
  # below keeps GCC's warnings as errors.
  # Forty-five libraries are compiled at -O1. Seven are where the game runs of the tests spend
  # most of their time (the physics kit's vector arithmetic, the object registry, transforms, the
  # cameras' and render loops' walks, the behaviours): their test runs take a third less CPU there
  # for some 100 s more of compile. Seven are what the fuzz corpora's replays spend most of their
  # time in (fonts, navigation meshes, particle systems, shaders, terrain, animation, graphics):
  # those programs take about half the CPU for some 80 s more of compile. The last twelve (the
  # script runtime and its bindings, the graphics device, images, textures, the procedural
  # textures, the UI, the immediate-mode UI, the audio kit, the physics components, the
  # serializer, the managers of the misc library) are the next of the whole suite's profile:
  # they cost some 140 s more of compile and give back more than that in a cold run's tests, and
  # all of it in a warm run, where the compiler cache serves their compile (docs/BUILD.md, "Three
  # builds"). The last nineteen are the game's side of the tests: the data builder, the UI kit's
  # scripts and the script API's UI, core and maths, the preferences and platform layer, the
  # network, the game's online scripts, the player, its application controller and play-through,
  # input, tweens, audio, the animator's core, textures and the Metal stand-in: the sanitizer pass's
  # tests take a fifth less CPU (755 s to 613 s) for some 265 s more of compile, which a warm run
  # does not pay.
  cmake -S . -B build/asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g1 -O0" -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O0" \
    -DORMEL_OPTIMIZED_LIBRARIES="$asan_optimized_libraries" \
    -DORMEL_SANITIZE=ON -DORMEL_BUILD_TESTS=ON -DORMEL_SHARED_LIBS=ON -DORMEL_TEST_PROGRAMS_IN_ALL=ON >/dev/null
  cmake --build build/asan -j "$jobs"
  step_done asan-build

  export ASAN_OPTIONS=$asan_options UBSAN_OPTIONS=$ubsan_options
  # Leaks inside third-party libraries the tests load (Mesa's LLVM), never the engine's.
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt"
  user_folders build/asan
  if [ $# -gt 0 ]; then
    # Options go to ctest as they are.
    exec ctest --test-dir build/asan --output-on-failure -j "$test_jobs" "$@"
  fi
  run_suite build/asan
  step_done asan-tests
  slowest build/asan
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

  # Every test program that starts threads once more under ThreadSanitizer, each run three
  # times: threads and locks, the job scheduler and the threaded stream buffer, the loading
  # thread, the persistent manager's threaded loads, the web-file decoder, the download cache,
  # web requests with their decoders and the HTTP connection destroyed from another thread,
  # 3D physics' batch ray casts, the textures' loading-thread upload queue, the graphics
  # device's skinning jobs, its worker thread, the procedural texture system's worker, shader
  # property names registered from many threads, the Metal stand-in's completion thread and the
  # particle systems' update jobs, the animator batch's jobs, the navigation crowd's update
  # jobs, the network kit's peers with their service threads, and the accelerometer's samples
  # arriving on the motion manager's queue thread while frames close. Only these programs and
  # the libraries they link are built, with clang and unoptimised, which compiles in less than
  # half the time -O1 takes and instruments the same accesses; only the navigation meshes are at
  # -O1, where the crowd's three runs spent half the pass's CPU in the instrumented reads of its
  # unoptimised loops (31 s of CPU, 17 s at -O1, for some 5 s more of compile). Paths are below
  # build/tsan/tests/Runtime.
  # Each program is an executable of its own here (no folding): a folded executable would link,
  # and so compile with ThreadSanitizer, the libraries of every program of its group. The data
  # builder that test_player_game_center runs for its data folder is the sanitizer build's, just
  # built above (ORMEL_DATABUILDER_BUILD; the build makes sure it is current): no thread this pass
  # checks runs in it, and built here the builder and the libraries only it links would be
  # compiled with ThreadSanitizer too.
  # The longest first: a program that mostly waits (the network kit's peers time out, the
  # navigation crowd's jobs) started last would run on alone at the end of the step.
  tsan_tests=(Network/test_network NavMesh/test_navmesh_crowd ../platform/apple/test_platform_apple_connection
              Graphics/Substance/test_graphics_substance GfxDevice/test_gfxdevice_threaded
              WebRequest/test_web_request Core/test_core_jobs Particles/test_particles_jobs
              Core/test_core_webfile Misc/test_misc_resources Physics/test_physics_threads
              Misc/test_misc_caching Core/test_core_threads Misc/test_misc_loading
              Serialize/test_persistent_manager Graphics/Texture/test_graphics_texture
              GfxDevice/test_gfxdevice_batching Shaders/test_shaders_threads
              ../platform/metal/test_platform_metal Animation/test_animator ../Classes/test_shell_input)
  cmake -S . -B build/tsan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g1 -O0" -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O0" \
    -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DORMEL_OPTIMIZED_LIBRARIES=ormel_navmesh_objects \
    -DORMEL_BUILD_TESTS=ON -DORMEL_SHARED_LIBS=ON -DORMEL_FOLD_TESTS=OFF \
    -DORMEL_DATABUILDER_BUILD="$PWD/build/asan" >/dev/null
  cmake --build build/tsan -j "$jobs" --target "${tsan_tests[@]##*/}" test_player_game_center
  step_done tsan-build
  # Mesa's software rasteriser shares its buffers with its own threads through synchronisation
  # the sanitizer cannot see (it is not instrumented), which shows as races inside the driver:
  # under ThreadSanitizer it renders on the calling thread.
  export LP_NUM_THREADS=0
  # The programs run side by side, as many as the test jobs; each one's output is shown when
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
  printf '%s\n' "${tsan_tests[@]}" | xargs -P "$test_jobs" -n 1 bash -c 'run_tsan_test "$0"'
  # The headless player's Game Center completions arrive on the service's thread. The player
  # starts once per process, so it runs three times as three processes instead of repeating. It
  # runs from its build folder, as the test runner starts it, since it finds the data builder from
  # there. The builder is the sanitizer build's, so it runs with that pass's options.
  lsan_options="suppressions=$PWD/tools/lsan-suppressions.txt"
  for run in 1 2 3; do
    if ! (cd build/tsan/tests/Classes && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
      ASAN_OPTIONS=$asan_options UBSAN_OPTIONS=$ubsan_options LSAN_OPTIONS=$lsan_options \
      ./test_player_game_center --gtest_brief=1 >../../test_player_game_center.log 2>&1); then
      cat build/tsan/test_player_game_center.log
      echo "ThreadSanitizer run failed: test_player_game_center"
      exit 1
    fi
  done
  unset LP_NUM_THREADS
  step_done tsan-tests
fi

# The release pass: the whole suite once more with the engine built as the player ships, GCC at
# -O2 (the player's build adds only debug information, which changes no code), with warnings as
# errors. Faults that only optimised code shows (a race the sanitizers' slower code never
# loses, an address the system heap hands out again) are faults too. The tests' own code is
# built unoptimised: it is not what ships, and at -O2 it would take twice as long to compile.
cmake -S . -B build/release-tests -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DORMEL_TEST_COMPILE_OPTIONS=-O0 -DORMEL_TEST_CXX_COMPILER=clang++ \
  -DORMEL_BUILD_TESTS=ON -DORMEL_WERROR=ON -DORMEL_SHARED_LIBS=ON -DORMEL_TEST_PROGRAMS_IN_ALL=ON >/dev/null
cmake --build build/release-tests -j "$jobs"
step_done release-build
user_folders build/release-tests
run_suite build/release-tests
step_done release-tests
slowest build/release-tests
