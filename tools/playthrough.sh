#!/usr/bin/env bash
# The game played through whole in each of its twelve languages, headless, as the player's test
# plays it in English and Arabic: for each language a fresh game server on loopback (the
# recordings' week, the two other players' times), a fresh save, game_first.play, then a week
# later on the server's clock game_second.play on the save it left, with the device language
# set to the language (LANGUAGE). Each capture is written into <build>/play/<Language>/<recording>/
# and compared with its golden image in tests/data/play/<Language>/<recording>/ (English's in
# tests/data/play/<recording>/); a text that does not fit its box, a missing key or a glyph its
# font lacks fails the run as a differing capture does. CI plays English and Arabic whole and the
# other ten over their screens of text only (tests/Classes/PlayThroughTests.cpp); this plays all
# twelve whole. It says where each language's captures are and ends with status 1 when a
# language did not play to its end with every capture matching.
#
#   tools/playthrough.sh [-build <folder>] [-out <folder>] [-write-golden] [Language ...]
#
# -build names a configured build folder (default build/release-tests, configured as
# tools/test.sh's release pass when missing); its player and data builder are built first with
# ORMEL_JOBS jobs (default 3). -out names the folder of the captures, the save and the server
# (default <build>/play), so that runs of several languages can go side by side. -write-golden copies each language's captures into its golden
# folder after the run, for a changed screen: look at every one before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
# --help answers before anything is installed or built (the README's check runs it).
case "${1:-}" in -h | --help) echo "usage: tools/playthrough.sh [-build <folder>] [-out <folder>] [-write-golden] [Language ...]"; exit 0 ;; esac

build=build/release-tests
out=
write_golden=0
languages=()
while [ $# -gt 0 ]; do
  case "$1" in
    -build) [ $# -ge 2 ] || { echo "playthrough.sh: -build needs a folder" >&2; exit 2; }; build=$2; shift 2 ;;
    -out) [ $# -ge 2 ] || { echo "playthrough.sh: -out needs a folder" >&2; exit 2; }; out=$2; shift 2 ;;
    -write-golden) write_golden=1; shift ;;
    -*) echo "usage: tools/playthrough.sh [-build <folder>] [-out <folder>] [-write-golden] [Language ...]" >&2; exit 2 ;;
    *) languages+=("$1"); shift ;;
  esac
done
declare -A codes=([Arabic]=ar [Chinese]=zh [English]=en [French]=fr [German]=de [Italian]=it [Japanese]=ja
                  [Korean]=ko [Portuguese]=pt [Russian]=ru [Spanish]=es [Turkish]=tr)
[ ${#languages[@]} -gt 0 ] || languages=(English Arabic Chinese French German Italian Japanese Korean Portuguese
                                          Russian Spanish Turkish)
for language in "${languages[@]}"; do
  [ -n "${codes[$language]:-}" ] || { echo "playthrough.sh: '$language' is none of the game's twelve languages" >&2; exit 2; }
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DORMEL_TEST_COMPILE_OPTIONS=-O0 -DORMEL_BUILD_TESTS=ON -DORMEL_WERROR=ON -DORMEL_SHARED_LIBS=ON >/dev/null
fi
cmake --build "$build" -j "${ORMEL_JOBS:-3}" --target ormel_player_app ormel_databuilder_app

folder=${out:-$build/play}
rm -rf "$folder"
mkdir -p "$folder/server"
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
  fi
}
trap stop_server EXIT
# A fresh server on the port given (0: a free one) with an empty database on the recordings'
# week (Wednesday of week 52) and the two other players' times.
start_server() {
  stop_server
  rm -f "$folder/server/game.sqlite3" "$folder/server/ready"
  echo 1735000000 >"$folder/server/clock"
  /usr/bin/python3 tools/gameserver/gameserver.py --http "127.0.0.1:$1" --database "$folder/server/game.sqlite3" \
    --clock "$folder/server/clock" --ready "$folder/server/ready" 2>>"$folder/server/server.log" &
  server_pid=$!
  for _ in $(seq 150); do
    [ -s "$folder/server/ready" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$folder/server/ready" ] || { echo "playthrough.sh: the game server did not start; see $folder/server/server.log" >&2; exit 1; }
  base=$(head -n 1 "$folder/server/ready")
  for player in "userId=p-ana&userName=Ana&serie=1&time=71.25" "userId=p-bo&userName=Bo&serie=1&time=83.5"; do
    /usr/bin/python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], sys.argv[2].encode()).read()' \
      "$base/zalvorix/web/api/user/ranking_update/" "$player"
  done
}

start_server 0
port=${base##*:}
# The bundle names the server, which every language's fresh server takes again on its port.
"$build/tools/databuilder/ormel_databuilder" -server "$base" -game "$folder/game" >"$folder/databuilder.log" 2>&1 ||
  { echo "playthrough.sh: the game's bundle was not made; see $folder/databuilder.log" >&2; exit 1; }
status=0
for language in "${languages[@]}"; do
  start_server "$port"
  save=$(realpath "$folder")/$language/save
  mkdir -p "$save"
  golden_root=tests/data/play/$language
  [ "$language" = English ] && golden_root=tests/data/play
  for part in game_first game_second; do
    # The second start comes a week later: the first run's week is over, its reward waits.
    [ $part = game_second ] && echo 1735604800 >"$folder/server/clock"
    part_status=0
    LANGUAGE=${codes[$language]} XDG_CONFIG_HOME=$save XDG_DATA_HOME=$save XDG_CACHE_HOME=$save \
      "$build/Classes/ormel_player" -batchmode -bundle "$folder/game" -play "tests/data/play/$part.play" \
      -captures "$folder/$language/$part" -golden "$golden_root/$part" >"$folder/$language/$part.log" 2>&1 ||
      part_status=$?
    echo "playthrough.sh: $language $part.play ended with status $part_status; its captures are in" \
      "$folder/$language/$part (log: $folder/$language/$part.log)" >&2
    [ $part_status -eq 0 ] || { status=1; grep -a "failed: " "$folder/$language/$part.log" >&2 || true; }
    # The save the first recording left, which the ten languages' test starts the second from
    # (tests/data/play/saved_first is English's), and the first run's time on the server.
    if [ $part = game_first ]; then
      cp -r "$save/Ormel/Documents/ormel" "$folder/$language/saved_first"
      /usr/bin/python3 -c 'import sqlite3, sys; print(list(sqlite3.connect(sys.argv[1]).execute("select * from series_times")))' \
        "$folder/server/game.sqlite3" >"$folder/$language/series_times.txt" 2>&1 || true
    fi
    if [ $write_golden -eq 1 ]; then
      mkdir -p "$golden_root/$part"
      find "$folder/$language/$part" -maxdepth 1 -name '*.png' ! -name '*_expected.png' ! -name '*_actual.png' \
        ! -name '*_difference.png' -exec cp {} "$golden_root/$part/" \;
    fi
  done
done
exit $status
