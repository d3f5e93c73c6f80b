#!/usr/bin/env bash
# Fails when a built program carries code it must not link.
#
#   check-program-excludes.sh PROGRAM [--class NAME]... LIBRARY...
#
# A library's code is in the program when a global symbol that the library
# defines outright (code, data, read-only data, zero-filled data) is defined in
# the program too: such a symbol is defined once in the whole link, so it came
# from that library. Inline and template code (weak symbols) is left out,
# because libraries share it. A --class NAME (without its namespace) also
# fails on any symbol of qz::NAME, which catches the virtual tables and the
# meta-objects that are emitted as weak symbols. Needs nm from binutils.
set -euo pipefail

usage() {
  echo "usage: $0 PROGRAM [--class NAME]... LIBRARY..." >&2
  exit 2
}

[ $# -ge 2 ] || usage
program=$1
shift
classes=()
libraries=()
while [ $# -gt 0 ]; do
  case "$1" in
  --class)
    [ $# -ge 2 ] || usage
    classes+=("$2")
    shift 2
    ;;
  *)
    libraries+=("$1")
    shift
    ;;
  esac
done
[ ${#libraries[@]} -gt 0 ] || usage

strongSymbols() {
  nm --defined-only "$1" | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

nm --defined-only "$program" | awk 'NF == 3 { print $3 }' | sort -u >"$work/program"
if [ ! -s "$work/program" ]; then
  # A stripped program would pass every check below without proving anything.
  echo "$program: no symbols to check" >&2
  exit 1
fi

status=0
for library in "${libraries[@]}"; do
  strongSymbols "$library" >"$work/library"
  if [ ! -s "$work/library" ]; then
    echo "$library: defines nothing to look for" >&2
    status=1
    continue
  fi
  comm -12 "$work/library" "$work/program" >"$work/found"
  if [ -s "$work/found" ]; then
    echo "$program carries $(wc -l <"$work/found") symbols of $(basename "$library"), such as:" >&2
    head -n 10 "$work/found" | c++filt | cut -c1-160 | sed 's/^/  /' >&2
    status=1
  fi
done

if [ ${#classes[@]} -gt 0 ]; then
  pattern="\\bqz::($(
    IFS='|'
    echo "${classes[*]}"
  ))\\b"
  if nm -C "$program" | grep -E "$pattern" >"$work/classes"; then
    echo "$program carries $(wc -l <"$work/classes") symbols of the classes ${classes[*]}, such as:" >&2
    head -n 10 "$work/classes" | cut -c1-160 | sed 's/^/  /' >&2
    status=1
  fi
fi

[ $status -eq 0 ] && echo "$program carries none of the code it must not link"
exit $status
