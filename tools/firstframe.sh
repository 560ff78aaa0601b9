#!/usr/bin/env bash
# Installs what is needed, builds the release configuration and draws the first frame
# headless: the engine's graphics read a PNG into a texture, draw it over the whole back
# buffer through immediate mode and the fixed-function path, and write the frame as a PNG.
#   tools/firstframe.sh [-gles2] [-size <width>x<height>] [-color <r>,<g>,<b>,<a>] <input.png> <output.png>
# Without arguments: the sample picture, four times its size and times (1, 0.5, 0.25, 1), into
# build/release/first_frame.png.
set -euo pipefail
cd "$(dirname "$0")/.."
# --help answers before anything is installed or built (the README's check runs it).
case "${1:-}" in -h | --help) echo "usage: tools/firstframe.sh [-gles2] [-size <width>x<height>] [-color <r>,<g>,<b>,<a>] <input.png> <output.png>"; exit 0 ;; esac
tools/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORMEL_BUILD_TESTS=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target ormel_firstframe

if [ "$#" -eq 0 ]; then
  set -- -size 64x48 -color 1,0.5,0.25,1 tests/data/gfxdevice/first_frame_picture.png build/release/first_frame.png
fi
exec build/release/tools/firstframe/ormel_firstframe "$@"
