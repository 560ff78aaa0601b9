#!/usr/bin/env bash
# Installs what is needed, builds the release configuration, writes the demo data folder
# and runs the player on it: in a window when a display exists, otherwise headless.
# Arguments go to the player (for example -batchmode to stay headless).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORMEL_BUILD_TESTS=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target ormel_player_app ormel_databuilder_app

# The player's bundle folder: Data with mainData, level0 and their shared assets.
bundle=build/release/demo
build/release/tools/databuilder/ormel_databuilder "$bundle"

args=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  args+=(-batchmode)
fi
exec build/release/Classes/ormel_player -bundle "$bundle" "${args[@]}" "$@"
