#!/usr/bin/env bash
# Installs what is needed, builds the release configuration and runs the player.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORMEL_BUILD_TESTS=ON >/dev/null
cmake --build build/release -j "$(nproc)"

# Until the player exists, the script runtime's test program shows the build works.
exec build/release/tests/platform/script_runtime/test_script_runtime "$@"
