#!/bin/sh
# The screens and the records see the kit only as the screens' Terminal:
# from term/ they include the terminal, its key, the printer and the
# colour-code printer, and they name none of the kit's parts. Any line that
# breaks this is printed and the probe fails.
for folder in "$@"; do
  test -d "$folder" || { echo "no folder $folder"; exit 2; }
done
status=0
if grep -rnE '#include "term/' "$@" | grep -vE '"term/(terminal|key|printer|colour_code_printer)\.h"'; then
  status=1
fi
if grep -rnwE 'Kit|KitOutput|KitInput|KitState|KitClock|StatusLine|LocalScreen|CallerLink|CallerKeys|ScreenRepaint|SysopLog' "$@"; then
  status=1
fi
exit $status
