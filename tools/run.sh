#!/usr/bin/env bash
# Installs what is needed, builds the release configuration, writes a data folder and runs the
# player on it. With a display it shows a demo level in a window until the window is closed:
# "GUI" (a lit cube throwing a hard shadow, with a GUI text and a GUI texture over it) unless
# -scene names another ("Lit", the lit cube with its lamp's halo, a lens flare and a projected
# ring under a skybox; "Level1", the coloured quad; "Overlay", the quad through an inverting
# image effect with lines drawn over it by a script; "Effects", a star mesh a script builds and
# tints through its renderer's own material; "Canvas demo", canvases of every render mode with a
# faded group and a mask, where space swaps two overlays and the up arrow raises the group's
# alpha). Without one it runs the scripted
# demo folder headless, which quits by itself after some three seconds; given -scene, it
# renders that level headless instead, saves its first frame as build/release/demo/<level>.png
# and quits (a level alone never ends). Further arguments go to the player (for example
# -batchmode to stay headless).
#
#   tools/run.sh [-scene <level>] [player arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

scene=GUI
scene_given=0
if [ "${1:-}" = "-scene" ]; then
  [ $# -ge 2 ] || { echo "usage: tools/run.sh [-scene <level>] [player arguments]" >&2; exit 2; }
  scene=$2
  scene_given=1
  shift 2
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORMEL_BUILD_TESTS=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target ormel_player_app ormel_databuilder_app

# The player's bundle folder: Data with mainData, its shared assets and the other scenes.
bundle=build/release/demo
rm -rf "$bundle"
args=()
headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then headless=1; fi
for arg in "$@"; do [ "$arg" = "-batchmode" ] && headless=1; done
if [ $headless -eq 1 ] && [ $scene_given -eq 0 ]; then
  build/release/tools/databuilder/ormel_databuilder "$bundle"
  args+=(-batchmode)
else
  build/release/tools/databuilder/ormel_databuilder -scene "$scene" "$bundle"
  if [ $headless -eq 1 ]; then
    args+=(-batchmode -screenshot "$bundle/$scene.png")
    echo "run.sh: rendering \"$scene\" headless; its first frame goes to $bundle/$scene.png" >&2
  fi
fi
exec build/release/Classes/ormel_player -bundle "$bundle" "${args[@]}" "$@"
