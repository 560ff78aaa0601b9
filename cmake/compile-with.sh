#!/usr/bin/env bash
# A compiler launcher that compiles with another compiler than the project's (the tests' own code
# of the release pass, ORMEL_TEST_CXX_COMPILER). CMake runs it as
#   compile-with.sh <compiler> [<launcher> ...] -- <the project's compiler> <arguments>
# and it runs <launcher> <compiler> <arguments>. The project's flags name some of GCC's warnings,
# which clang is told not to report as unknown.
set -euo pipefail
compiler=$1
shift
launcher=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  launcher+=("$1")
  shift
done
shift 2
extra=()
case "${compiler##*/}" in
  clang*) extra=(-Wno-unknown-warning-option) ;;
esac
# Making a precompiled header: the project's compiler names it beside the header, where the
# command's own "-include" of the header would take an earlier one (another compiler's, or one
# of older headers) as a header to build on. It goes first.
previous=
for argument in "$@"; do
  if [ "$previous" = "-o" ]; then
    case "$argument" in
      *.gch | *.pch) rm -f "$argument" ;;
    esac
  fi
  previous=$argument
done
exec "${launcher[@]}" "$compiler" "$@" "${extra[@]}"
