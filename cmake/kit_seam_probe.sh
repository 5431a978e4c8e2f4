#!/bin/sh
# The door sees the kit only through named operations: the files given
# (door/ but start-up, which opens the kit) read term/kit.h through no
# header (the preprocessor's -MM list, not the includes written), and name
# neither the Kit nor any of its parts. Any file or line that breaks this
# is printed and the probe fails.
# Usage: kit_seam_probe.sh COMPILER -IDIR... -- FILE...
compiler=$1
shift
flags=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  flags="$flags $1"
  shift
done
shift
test $# -gt 0 || { echo "no files"; exit 2; }
status=0
for file in "$@"; do
  # shellcheck disable=SC2086
  read=$(printf '#include "%s"\n' "$file" | "$compiler" -std=c++20 -x c++ -MM $flags - 2>&1) || {
    echo "$file: $read"
    status=1
    continue
  }
  if echo "$read" | tr ' \\' '\n\n' | grep -qE '/term/kit\.h$'; then
    echo "$file reads term/kit.h"
    status=1
  fi
done
if grep -nwE 'Kit|KitOutput|KitInput|KitState|KitClock|StatusLine|LocalScreen|CallerLink|CallerKeys|ScreenRepaint|SysopLog|VideoMemory' "$@"; then
  status=1
fi
exit $status
