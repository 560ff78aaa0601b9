#!/usr/bin/env bash
# Installs what is needed, builds the release configuration, writes the race bundle and races
# the demo circuit headless from a race recording: the player logs each kart's place and time
# at the finish and exits 0 when the result is the recording's.
#   tools/race.sh [recording]     default: tests/data/race/demo_circuit.recording
# Other runs: build/release/Classes/ormel_player -bundle build/release/race -batchmode
#   -replay <recording> [-record <file>] [-trace <file>], or -autopilot [-seed <n>] -record <file>
#   to write a new recording.
set -euo pipefail
cd "$(dirname "$0")/.."
# --help answers before anything is installed or built (the README's check runs it).
case "${1:-}" in -h | --help) echo "usage: tools/race.sh [recording]"; exit 0 ;; esac
recording=$(realpath "${1:-tests/data/race/demo_circuit.recording}")
tools/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORMEL_BUILD_TESTS=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target ormel_player_app ormel_databuilder_app

bundle=build/release/race
build/release/tools/databuilder/ormel_databuilder -race "$bundle"
exec build/release/Classes/ormel_player -bundle "$bundle" -batchmode -replay "$recording"
