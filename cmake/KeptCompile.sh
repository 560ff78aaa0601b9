#!/bin/sh
# cmake/KeptCompile.sh <sum> <source dir> <build dir> <object> <input> <compiler> <options...>
# Compiles <input> into <object> where the compiler cache cannot judge the input (the tests'
# precompiled header, whose bytes name the folder it was made in). The object is kept in the
# compiler cache's folder under a key made of <sum> (a file that already sums what the input is
# made from) and the options with the clone's two folders taken out, so that another clone, or a
# build folder made again, takes it from there. Without a compiler cache (none installed, or
# CCACHE_DISABLE) it always compiles.
set -eu
sum=$1 source=$2 build=$3 object=$4 input=$5
shift 5
dir=
if [ "${CCACHE_DISABLE:-}" != 1 ] && [ "${CCACHE_DISABLE:-}" != true ] && command -v ccache >/dev/null 2>&1; then
  dir=$(ccache -k cache_dir 2>/dev/null || true)
fi
if [ -z "$dir" ]; then
  exec "$@" -c "$input" -o "$object"
fi
key=$({ cat "$sum"; printf '%s\n' "$@" | sed -e "s|$build|<build>|g" -e "s|$source|<source>|g"; } | sha256sum | cut -c1-64)
kept_dir="$dir/ormel-kept-objects"
kept="$kept_dir/$key.o"
if [ -f "$kept" ] && cp "$kept" "$object.$$" && mv -f "$object.$$" "$object"; then
  exit 0
fi
rm -f "$object.$$"
"$@" -c "$input" -o "$object"
# Kept beside the cache, not in it, so the cache's own clean-up does not see it: the newest eight
# stay (one for each header and option set in use). A cache folder that cannot take it leaves the
# build as it is: the object is made.
(
  mkdir -p "$kept_dir" && cp "$object" "$kept.$$" && mv -f "$kept.$$" "$kept"
  ls -t "$kept_dir" | tail -n +9 | while read -r old; do rm -f "$kept_dir/$old"; done
) 2>/dev/null || rm -f "$kept.$$" 2>/dev/null || true
