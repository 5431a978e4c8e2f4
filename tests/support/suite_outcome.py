"""How a Python suite under CTest ends: 1 when any test failed or broke,
whatever else was skipped; otherwise SKIPPED_STATUS when a test was skipped,
which CTest (SKIP_RETURN_CODE) reports as Skipped with the reasons printed;
0 when every test ran and passed."""
import sys
import unittest

SKIPPED_STATUS = 77


def run(argv):
    """Runs the suites named in argv (unittest's command line) and exits."""
    program = unittest.main(argv=[argv[0], "-v"] + argv[1:], exit=False)
    result = program.result
    if result.failures or result.errors or result.unexpectedSuccesses or not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun == 0:
        print("no test ran", file=sys.stderr)
        sys.exit(1)
    if result.skipped:
        for test, reason in result.skipped:
            print("SKIPPED %s: %s" % (test.id(), reason), file=sys.stderr)
        sys.exit(SKIPPED_STATUS)
    sys.exit(0)
