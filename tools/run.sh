#!/usr/bin/env bash
# Installs what is needed, builds the release configuration, writes a data folder and runs the
# player on it.
#
# Without arguments it writes the game's bundle (build/release/game: the intro movie, the logos
# with the terms, the guided first race, the main UI, the hub and the circuit; ormel_databuilder
# -game) and starts the game: with a display in a window until the window is closed; headless
# (no display, or -batchmode) it plays the game's start on its own and saves the frame the
# player sees once the logos are up as build/release/game/game.png, then quits.
#
# -demo runs the engine's demo folder instead: with a display the demo level "GUI" (a lit cube
# throwing a hard shadow, with a GUI text and a GUI texture over it) in a window; headless the
# scripted physics demo, which quits by itself after some three seconds.
#
# -scene <level> shows one demo level ("Lit", the lit cube with its lamp's halo, a lens flare and
# a projected ring under a skybox; "Level1", the coloured quad; "Overlay", the quad through an
# inverting image effect with lines drawn over it by a script; "Effects", a star mesh a script
# builds and tints through its renderer's own material; "Canvas demo", canvases of every render
# mode with a faded group and a mask, where space swaps two overlays and the up arrow raises the
# group's alpha; ...) in a window; headless it renders the level, saves its first frame as
# build/release/demo/<level>.png and quits (a level alone never ends), unless the player
# arguments give -screenshot <file> or -frames <n> (run n frames and quit). Further arguments go
# to the player (for example -batchmode to stay headless).
#
# The game's online screens talk to the game server: unless the environment's gameServerBase names
# one ("https://host:port"), run.sh starts tools/gameserver on the loopback interface beside the
# game (its data in build/release/gameserver/game.sqlite3, kept from run to run), writes its base
# into the bundle's "WebSettings" and stops it when the game ends.
#
# -play plays the game through headless from the play recordings in tests/data/play, as the player's
# test does: a fresh game server on loopback on the recordings' week with the two other players'
# times they show, the game's bundle naming it, a fresh save; game_first.play, then, a week later on
# the server's clock, game_second.play on the save it left. Each capture is written into
# build/release/play/<recording>/ and compared with its golden image in tests/data/play/<recording>/
# (on a mismatch the expected, actual and difference pictures are written beside it); run.sh says
# where they are and ends with status 1 when a recording did not play to its end with every capture
# matching. With a display, `tools/run.sh -record-play <file>` records a new play of the game in the
# window (the player's -record-play).
#
#   tools/run.sh [-demo | -scene <level> | -play] [player arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
# --help answers before anything is installed or built (the README's check runs it).
case "${1:-}" in -h | --help) echo "usage: tools/run.sh [-demo | -scene <level> | -play] [player arguments]"; exit 0 ;; esac
tools/install-deps.sh

mode=game
scene=GUI
case "${1:-}" in
  -demo)
    mode=demo
    shift
    ;;
  -play)
    mode=play
    shift
    ;;
  -scene)
    [ $# -ge 2 ] || { echo "usage: tools/run.sh [-demo | -scene <level> | -play] [player arguments]" >&2; exit 2; }
    mode=scene
    scene=$2
    shift 2
    ;;
esac

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORMEL_BUILD_TESTS=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target ormel_player_app ormel_databuilder_app

if [ $mode = play ]; then
  folder=build/release/play
  rm -rf "$folder"
  mkdir -p "$folder/server" "$folder/save"
  # Wednesday of the server's week 52, the week the recordings were made in.
  echo 1735000000 >"$folder/server/clock"
  /usr/bin/python3 tools/gameserver/gameserver.py --http 127.0.0.1:0 --database "$folder/server/game.sqlite3" \
    --clock "$folder/server/clock" --ready "$folder/server/ready" 2>>"$folder/server/server.log" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [ -s "$folder/server/ready" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$folder/server/ready" ] || { echo "run.sh: the game server did not start; see $folder/server/server.log" >&2; exit 1; }
  base=$(head -n 1 "$folder/server/ready")
  for player in "userId=p-ana&userName=Ana&serie=1&time=71.25" "userId=p-bo&userName=Bo&serie=1&time=83.5"; do
    /usr/bin/python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], sys.argv[2].encode()).read()' \
      "$base/zalvorix/web/api/user/ranking_update/" "$player"
  done
  build/release/tools/databuilder/ormel_databuilder -server "$base" -game "$folder/game"
  save=$PWD/$folder/save
  status=0
  for part in game_first game_second; do
    # The second start comes a week later: the first run's week is over, its reward waits.
    [ $part = game_second ] && echo 1735604800 >"$folder/server/clock"
    part_status=0
    LANGUAGE=${LANGUAGE:-en} XDG_CONFIG_HOME=$save XDG_DATA_HOME=$save XDG_CACHE_HOME=$save \
      build/release/Classes/ormel_player -batchmode -bundle "$folder/game" -play "tests/data/play/$part.play" \
      -captures "$folder/$part" -golden "tests/data/play/$part" "$@" >"$folder/$part.log" 2>&1 || part_status=$?
    echo "run.sh: $part.play ended with status $part_status; its captures are in $folder/$part (log: $folder/$part.log)" >&2
    [ $part_status -eq 0 ] || { status=1; grep -a "failed: " "$folder/$part.log" >&2 || true; }
  done
  exit $status
fi

headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then headless=1; fi
for arg in "$@"; do [ "$arg" = "-batchmode" ] && headless=1; done
builder=build/release/tools/databuilder/ormel_databuilder
args=()
case $mode in
  game)
    # The player's bundle folder: Data with mainData, its shared assets and the other scenes.
    bundle=build/release/game
    rm -rf "$bundle"
    base=${gameServerBase:-}
    if [ -z "$base" ]; then
      server_folder=build/release/gameserver
      mkdir -p "$server_folder"
      rm -f "$server_folder/ready"
      /usr/bin/python3 tools/gameserver/gameserver.py --http 127.0.0.1:0 --database "$server_folder/game.sqlite3" \
        --ready "$server_folder/ready" 2>>"$server_folder/server.log" &
      server_pid=$!
      trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
      for _ in $(seq 100); do
        [ -s "$server_folder/ready" ] && break
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
      done
      [ -s "$server_folder/ready" ] || { echo "run.sh: the game server did not start; see $server_folder/server.log" >&2; exit 1; }
      base=$(head -n 1 "$server_folder/ready")
      echo "run.sh: the game server answers on $base (log: $server_folder/server.log)" >&2
    fi
    "$builder" -server "$base" -game "$bundle"
    if [ $headless -eq 1 ]; then
      # The movie, the intro's wait and the logos fading in: the logos are up by frame 300.
      args+=(-batchmode -screenshot "$PWD/$bundle/game.png" -screenshotframe 300)
      echo "run.sh: playing the game's start headless; the logos' frame goes to $bundle/game.png" >&2
    fi
    ;;
  demo)
    bundle=build/release/demo
    rm -rf "$bundle"
    if [ $headless -eq 1 ]; then
      "$builder" "$bundle"
      args+=(-batchmode)
    else
      "$builder" -scene GUI "$bundle"
    fi
    ;;
  scene)
    bundle=build/release/demo
    rm -rf "$bundle"
    "$builder" -scene "$scene" "$bundle"
    if [ $headless -eq 1 ]; then
      # A level alone never ends: headless, the player's own -screenshot or -frames ends the
      # run when given, the first frame's capture otherwise.
      counted=0
      for arg in "$@"; do
        case "${arg,,}" in -screenshot|-frames) counted=1 ;; esac
      done
      args+=(-batchmode)
      if [ $counted -eq 0 ]; then
        args+=(-screenshot "$PWD/$bundle/$scene.png")
        echo "run.sh: rendering \"$scene\" headless; its first frame goes to $bundle/$scene.png" >&2
      fi
    fi
    ;;
esac
if [ -n "${server_pid:-}" ]; then
  # Not exec: the server is stopped when the game ends.
  status=0
  build/release/Classes/ormel_player -bundle "$bundle" "${args[@]}" "$@" || status=$?
  exit $status
fi
exec build/release/Classes/ormel_player -bundle "$bundle" "${args[@]}" "$@"
