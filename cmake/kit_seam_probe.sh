#!/bin/sh
# The door sees the kit only through named operations: the files given
# (door/ but start-up, which opens the kit) read term/kit.h through no
# header, and name neither the Kit nor any of its parts. Any file or line
# that breaks this is printed and the probe fails.
# Usage: kit_seam_probe.sh COMPILER -IDIR... -- FILE...
. "$(dirname "$0")/seam_probe_args.sh"
test $# -gt 0 || { echo "no files"; exit 2; }
status=0
for file in "$@"; do
  read=$(headers_read "$file") || {
    echo "$file: $read"
    status=1
    continue
  }
  if echo "$read" | grep -qE '/term/kit\.h$'; then
    echo "$file reads term/kit.h"
    status=1
  fi
done
if grep -nwE "$kit_parts|VideoMemory" "$@"; then
  status=1
fi
exit $status
