#!/bin/sh
# Usage: harness_reason_probe.sh SOURCE_DIR
# A test that needs a heavier harness than the simulated machine says why
# first: "// Why e2e: ..." on the first line of tests/e2e/*_test.cpp, and
# "# Why a login test: ..." or "# Why an install test: ..." after the
# first line of tests/login/*_test.py and tests/install/*_test.py. Each
# file that does not is printed and the probe fails.
cd "$1/tests" || exit 2
status=0
for file in $(find e2e -name '*_test.cpp' | sort); do
  if ! head -n 1 "$file" | grep -q '^// Why e2e: .'; then
    echo "tests/$file: its first line is not \"// Why e2e: ...\""
    status=1
  fi
done
for file in $(find login install -name '*_test.py' | sort); do
  if ! sed -n 2p "$file" | grep -qE '^# Why an? (login|install) test: .'; then
    echo "tests/$file: its second line is not \"# Why a ... test: ...\""
    status=1
  fi
done
exit $status
