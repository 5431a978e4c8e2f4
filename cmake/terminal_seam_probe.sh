#!/bin/sh
# The screens, the records and the league see the kit only as the screens'
# Terminal, and the machine only as its NodeFiles: of term/ the compiler
# reads only the terminal, its key, the printer and the colour-code printer
# for any of their files, through whatever headers (the preprocessor's -MM
# list, not the includes written), never platform/platform.h, and they name
# none of the kit's parts nor Platform. Any file or line that breaks this is
# printed and the probe fails.
# Usage: terminal_seam_probe.sh COMPILER -IDIR... -- FOLDER...
. "$(dirname "$0")/seam_probe_args.sh"
for folder in "$@"; do
  test -d "$folder" || { echo "no folder $folder"; exit 2; }
done
status=0
for file in $(find "$@" -name '*.cpp' -o -name '*.h' | sort); do
  read=$(headers_read "$file") || {
    echo "$file: $read"
    status=1
    continue
  }
  outside=$(echo "$read" | grep -E '/term/[^/]+\.h$' | sed -E 's#.*/(term/[^/]+\.h)$#\1#' |
    grep -vE '^term/(terminal|key|printer|colour_code_printer)\.h$')
  if [ -n "$outside" ]; then
    echo "$file reads:" $outside
    status=1
  fi
  # Of the machine only the node's files.
  if echo "$read" | grep -qE '/platform/platform\.h$'; then
    echo "$file reads platform/platform.h"
    status=1
  fi
done
if grep -rnwE "Platform|$kit_parts" "$@"; then
  status=1
fi
exit $status
