#!/usr/bin/env python3
"""New players registering over loopback at a steady rate, as the telnet unit serves them.

systemd-socket-activate accepts each connection and starts the door with the
unit's command line (--login=telnet) in one node folder, its quotas of new
players raised by the door's own options. Each caller connects from an
address of its own in 127.0.0.0/8, gives a name nobody has, chooses a
password twice and waits for the main menu, then hangs up. Callers start at
the rate given, for the seconds given; two phases run one after the other
(a steady one, then a burst) against fresh folders. Prints one JSON object:
for each phase (its keys begin steady_ and burst_), how many registered and were refused, and the time from
the second password to the menu (the hash and the store's transaction).
"""
import argparse
import asyncio
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from login_callers import NAME_PROMPT, MENU, listener, free_port, open_caller, quantile  # noqa: E402

PASSWORD = b"secret1"
CHOOSE = b"Choose a password (4 or more characters): "
AGAIN = b"The same once more: "
CLOSED = b"New players cannot register just now."
MOST = "100000"  # the options' highest quota: none binds in an hour of this


async def new_player(index, port, timeout, results):
    caller = await open_caller(index, port, results, "failed")
    if caller is None:
        return
    connected = time.monotonic()
    try:
        await caller.expect(NAME_PROMPT, timeout)
        await caller.send(b"Newcomer %d\r\n" % index)
        await caller.expect(CHOOSE, timeout)
        await caller.send(PASSWORD + b"\r\n")
        await caller.expect(AGAIN, timeout)
        start = time.monotonic()
        await caller.send(PASSWORD + b"\r\n")
        await caller.expect(MENU, timeout)
        done = time.monotonic()
        results["register_s"].append(done - start)
        results["visit_s"].append(done - connected)
        results["registered"] += 1
    except (OSError, TimeoutError, ConnectionError, asyncio.TimeoutError) as error:
        if CLOSED in caller.data:
            results["refused"] += 1
        else:
            results["failed"] += 1
        if len(results["errors"]) < 5:
            results["errors"].append("caller %d: %r; saw %r" % (index, error, bytes(caller.data[-200:])))
    finally:
        writer.close()


async def at_rate(rate, seconds, first, port, timeout):
    results = {"registered": 0, "refused": 0, "failed": 0, "register_s": [], "visit_s": [], "errors": []}
    count = int(rate * seconds)
    begin = time.monotonic() + 0.2
    tasks = []
    for n in range(count):
        await asyncio.sleep(max(0.0, begin + n / rate - time.monotonic()))
        tasks.append(asyncio.ensure_future(new_player(first + n, port, timeout, results)))
    late = time.monotonic() - (begin + (count - 1) / rate)  # how far the loop fell behind the rate
    await asyncio.gather(*tasks, return_exceptions=True)
    return {"callers": count, "rate": rate, "seconds": seconds, "start_late_ms": max(0.0, late) * 1e3,
            "registered": results["registered"], "refused": results["refused"], "failed": results["failed"],
            "register_p50_ms": quantile(results["register_s"], 0.5) * 1e3,
            "register_p99_ms": quantile(results["register_s"], 0.99) * 1e3,
            "visit_p50_ms": quantile(results["visit_s"], 0.5) * 1e3,
            "visit_p99_ms": quantile(results["visit_s"], 0.99) * 1e3,
            "errors": results["errors"]}


def phase(options, rate, seconds, first):
    folder = tempfile.mkdtemp(prefix="dw-new-players-")
    try:
        log = open(os.path.join(folder, "activate.log"), "wb")
        door = [options.door, "--login=telnet", "--terminal=auto", "--node=7",
                "--new-players=" + MOST, "--new-players-per-address=" + MOST,
                "--new-players-per-network=" + MOST, options.config]
        port = free_port()
        process = listener(port, door, folder, log)
        try:
            figures = asyncio.run(at_rate(rate, seconds, first, port, options.timeout))
        finally:
            process.terminate()
            process.wait()
        if figures["failed"]:
            # What the listener saw of the doors that failed: how they ended.
            ends = [line for line in open(log.name, errors="replace") if "died" in line or "ailed" in line]
            figures["errors"] += [line for line in ends if "code 0" not in line][:5]
        return figures
    finally:
        shutil.rmtree(folder, True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--door", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--rate", type=float, default=50.0, help="new players a second, steady")
    parser.add_argument("--seconds", type=float, default=60.0, help="how long the steady rate lasts")
    parser.add_argument("--burst", type=int, default=2000, help="new players in the burst")
    parser.add_argument("--burst-rate", type=float, default=400.0)
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--out", help="the JSON goes here instead of standard output")
    options = parser.parse_args()
    if shutil.which("systemd-socket-activate") is None:
        print("systemd-socket-activate is not installed (Debian: systemd)", file=sys.stderr)
        return 77
    steady = phase(options, options.rate, options.seconds, 0)
    burst = phase(options, options.burst_rate, options.burst / options.burst_rate, 100000)
    flat = {}
    for name, figures in (("steady", steady), ("burst", burst)):
        flat.update({name + "_" + key: value for key, value in figures.items()})
    text = json.dumps(flat)
    if options.out:
        with open(options.out + ".part", "w") as out:
            out.write(text + "\n")
        os.rename(options.out + ".part", options.out)
    else:
        print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
