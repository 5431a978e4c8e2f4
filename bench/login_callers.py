#!/usr/bin/env python3
"""Many login-mode callers at once, on loopback, as the telnet unit serves them.

systemd-socket-activate accepts each connection and starts the door with the
unit's command line (--login=telnet) in one node folder, whose DUCTW.DB holds
a player for every caller. Each caller connects from an address of its own
in 127.0.0.0/8, agrees to the door's telnet options, logs in, starts a load
and types row letter, digit and N at the row prompt, a pause before each
key; every key is timed to the end of its answer. The same callers then type
the same keys at cat started the same way: the echo baseline of the run.
Prints one JSON object: the counts, the quantiles and the door's memory.
"""
import argparse
import asyncio
import concurrent.futures
import json
import os
import re
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import warnings

with warnings.catch_warnings():
    warnings.simplefilter("ignore")
    import crypt  # libcrypt's crypt(3), for the players' yescrypt hash

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
BINARY, TTYPE, NAWS = 0, 24, 31
ANSI = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
NAME_PROMPT = b"Your name (1 to 25 characters): "
MENU = b"Your Choice ?"
ROW_PROMPT = b"Grid Row(A-J)    ? "
# The keys at the row prompt and what each answer ends with.
CYCLE = [(b"B", b"Grid Column(0-9) ? "), (b"5", b"(Y/N)"), (b"N", ROW_PROMPT)]
PASSWORD = "secret1"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def source_address(index):
    return "127.%d.%d.%d" % (1 + index // 62500, index // 250 % 250 + 1, index % 250 + 1)


def quantile(values, q):
    ordered = sorted(values)
    if not ordered:
        return 0.0
    return ordered[min(len(ordered) - 1, int(q * (len(ordered) - 1) + 0.5))]


class Caller:
    def __init__(self, reader, writer):
        self.reader, self.writer = reader, writer
        self.data = bytearray()
        self.pending = bytearray()
        self.mark = 0

    def take(self, raw):
        self.pending += raw
        while self.pending:
            if self.pending[0] != IAC:
                end = self.pending.find(bytes([IAC]))
                end = len(self.pending) if end < 0 else end
                self.data += self.pending[:end]
                del self.pending[:end]
                continue
            if len(self.pending) < 2:
                return
            command = self.pending[1]
            if command == IAC:
                self.data.append(IAC)
                del self.pending[:2]
            elif command in (WILL, WONT, DO, DONT):
                if len(self.pending) < 3:
                    return
                option = self.pending[2]
                del self.pending[:3]
                if command == WILL:
                    self.writer.write(bytes([IAC, DO, option]))
                elif command == DO and option in (BINARY, NAWS, TTYPE):
                    self.writer.write(bytes([IAC, WILL, option]))
                    if option == NAWS:
                        self.writer.write(bytes([IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE]))
                elif command == DO:
                    self.writer.write(bytes([IAC, WONT, option]))
            elif command == SB:
                end = self.pending.find(bytes([IAC, SE]))
                if end < 0:
                    return
                body = bytes(self.pending[2:end])
                del self.pending[:end + 2]
                if body == bytes([TTYPE, 1]):
                    self.writer.write(bytes([IAC, SB, TTYPE, 0]) + b"ANSI" + bytes([IAC, SE]))
            else:
                del self.pending[:2]

    async def expect(self, wanted, seconds):
        deadline = time.monotonic() + seconds
        while wanted not in ANSI.sub(b"", bytes(self.data[self.mark:])):
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no %r" % wanted)
            raw = await asyncio.wait_for(self.reader.read(65536), left)
            if not raw:
                raise ConnectionError("closed before %r" % wanted)
            self.take(raw)
        self.mark = len(self.data)

    async def send(self, data):
        self.writer.write(data)
        await self.writer.drain()


async def open_caller(index, port, results, count):
    """A caller from a loopback address of its own; None, counted in
    results[count], when the connection cannot be made."""
    try:
        reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(source_address(index), 0))
    except OSError as error:
        results[count] += 1
        results["errors"].append("connect: %s" % error)
        return None
    return Caller(reader, writer)


async def door_caller(index, port, window, gap, timeout, results):
    start_timing, end_timing, stop = window
    caller = await open_caller(index, port, results, "refused")
    if caller is None:
        return
    try:
        await caller.expect(NAME_PROMPT, timeout)
        await caller.send(b"Player %d\r\n" % index)
        await caller.expect(b"Password: ", timeout)
        start = time.monotonic()
        await caller.send(PASSWORD.encode() + b"\r\n")
        await caller.expect(MENU, timeout)
        results["login_s"].append(time.monotonic() - start)
        results["logged_in"] += 1
        await caller.send(b"3")
        await caller.expect(ROW_PROMPT, timeout)
        n = 0
        while time.monotonic() < stop:
            await asyncio.sleep(gap)
            key, end = CYCLE[n % len(CYCLE)]
            n += 1
            sent = time.monotonic()
            await caller.send(key)
            await caller.expect(end, timeout)
            if start_timing <= sent < end_timing:
                results["key_us"].append((time.monotonic() - sent) * 1e6)
    except (OSError, TimeoutError, ConnectionError, asyncio.TimeoutError) as error:
        results["refused"] += 1
        if len(results["errors"]) < 5:
            results["errors"].append("caller %d: %r; saw %r" % (index, error, bytes(caller.data[-200:])))
    finally:
        writer.close()


async def echo_caller(index, port, window, gap, timeout, results):
    start_timing, end_timing, stop = window
    reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(source_address(index), 0))
    try:
        n = 0
        while time.monotonic() < stop:
            await asyncio.sleep(gap)
            key = CYCLE[n % len(CYCLE)][0]
            n += 1
            sent = time.monotonic()
            writer.write(key)
            await writer.drain()
            got = b""
            while len(got) < len(key):
                got += await asyncio.wait_for(reader.read(64), timeout)
            if start_timing <= sent < end_timing:
                results["key_us"].append((time.monotonic() - sent) * 1e6)
    finally:
        writer.close()


def node_memory(parent):
    """The PSS of every door the listener started, in kB, summed."""
    total = {"Pss": 0, "Pss_Anon": 0, "Pss_File": 0}
    doors = subprocess.run(["pgrep", "-P", str(parent)], capture_output=True, text=True).stdout.split()
    for pid in doors:
        try:
            text = open("/proc/%s/smaps_rollup" % pid).read()
        except OSError:
            continue
        for key in total:
            found = re.search(r"^%s:\s+(\d+)" % key, text, re.M)
            total[key] += int(found.group(1)) if found else 0
    return len(doors), total


async def after(delay, work):
    await asyncio.sleep(max(0.0, delay))
    await work


def run_slice(kind, worker, workers, options, port, begin, window):
    """One worker's callers (every workers-th from worker on) in a loop of its own:
    one Python loop cannot keep ten thousand callers' keys on time."""
    results = {"refused": 0, "logged_in": 0, "login_s": [], "key_us": [], "errors": []}
    make = door_caller if kind == "door" else echo_caller

    async def everyone():
        tasks = []
        for index in range(worker, options.callers, workers):
            connect_at = begin + index * options.spread / options.callers
            tasks.append(asyncio.ensure_future(after(connect_at - time.monotonic(),
                                                     make(index, port, window, options.gap, options.timeout,
                                                          results))))
        outcomes = await asyncio.gather(*tasks, return_exceptions=True)
        for outcome in outcomes:
            if isinstance(outcome, BaseException):
                results["refused"] += 1
                if len(results["errors"]) < 5:
                    results["errors"].append(repr(outcome))

    loop = asyncio.new_event_loop()
    loop.run_until_complete(everyone())
    loop.close()
    return results


def run_phase(kind, options, port, parent=None):
    """Every caller against the listener on port; the door's memory read while they type."""
    workers = max(1, min(os.cpu_count() // 2, (options.callers + 999) // 1000))
    begin = time.monotonic() + 0.5
    window = timing_window(options, begin)
    merged = {"refused": 0, "logged_in": 0, "login_s": [], "key_us": [], "errors": []}
    doors, memory = 0, {"Pss": 0, "Pss_Anon": 0, "Pss_File": 0}
    with concurrent.futures.ProcessPoolExecutor(workers) as pool:
        futures = [pool.submit(run_slice, kind, w, workers, options, port, begin, window) for w in range(workers)]
        if parent is not None:
            time.sleep(max(0.0, window[1] + 1 - time.monotonic()))
            doors, memory = node_memory(parent)
        for future in futures:
            part = future.result()
            for key in ("refused", "logged_in"):
                merged[key] += part[key]
            for key in ("login_s", "key_us", "errors"):
                merged[key] += part[key]
    merged["errors"] = merged["errors"][:5]
    return merged, doors, memory


def timing_window(options, begin):
    """Keys are timed once every caller is in, with no login or game start beside them;
    the memory is read after that, while they still type."""
    start = begin + options.spread + options.settle
    return start, start + options.hold, start + options.hold + 5


def listener(port, command, folder, log):
    process = subprocess.Popen(["systemd-socket-activate", "--listen=127.0.0.1:%d" % port, "--accept", "--inetd"]
                               + command, cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=log)
    deadline = time.monotonic() + 10
    while b"Listening on" not in open(log.name, "rb").read():
        if time.monotonic() > deadline or process.poll() is not None:
            raise RuntimeError("systemd-socket-activate did not listen")
        time.sleep(0.05)
    return process


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--door", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--callers", type=int, default=100)
    parser.add_argument("--gap", type=float, default=2.0, help="seconds before each key")
    parser.add_argument("--spread", type=float, default=20.0, help="seconds over which the callers connect")
    parser.add_argument("--settle", type=float, default=5.0, help="seconds after the last connection, untimed")
    parser.add_argument("--hold", type=float, default=10.0, help="seconds all of them type at once, timed")
    parser.add_argument("--timeout", type=float, default=120.0)
    parser.add_argument("--out", help="the JSON goes here instead of standard output")
    options = parser.parse_args()
    if shutil.which("systemd-socket-activate") is None:
        print("systemd-socket-activate is not installed (Debian: systemd)", file=sys.stderr)
        return 77

    folder = tempfile.mkdtemp(prefix="dw-callers-")
    try:
        # One hash for every player: each login checks it as it would its own.
        hashed = crypt.crypt(PASSWORD, "$y$j9T$F5Jx5fExrKuPp53xLKQ..1$")
        if not hashed.startswith("$y$"):
            raise RuntimeError("libcrypt made no yescrypt hash")
        db = sqlite3.connect(os.path.join(folder, "DUCTW.DB"))
        db.executescript(
            "CREATE TABLE players(key TEXT PRIMARY KEY, name TEXT NOT NULL, hash TEXT NOT NULL,"
            " registered INTEGER NOT NULL) WITHOUT ROWID;")
        db.executemany("INSERT INTO players VALUES(?, ?, ?, 1)",
                       (("PLAYER %d" % i, "Player %d" % i, hashed) for i in range(options.callers)))
        db.commit()
        db.close()
        log = open(os.path.join(folder, "activate.log"), "wb")
        door = [options.door, "--login=telnet", "--terminal=auto", "--node=7", options.config]
        port = free_port()
        process = listener(port, door, folder, log)
        try:
            results, doors, memory = run_phase("door", options, port, process.pid)
        finally:
            process.terminate()
            process.wait()
        echo_log = open(os.path.join(folder, "echo.log"), "wb")
        echo_port = free_port()
        echo_process = listener(echo_port, ["cat"], folder, echo_log)
        try:
            echo, _, _ = run_phase("echo", options, echo_port)
        finally:
            echo_process.terminate()
            echo_process.wait()
        text = json.dumps({
            "callers": options.callers, "logged_in": results["logged_in"], "refused": results["refused"],
            "doors_measured": doors,
            "pss_kb_per_door": memory["Pss"] / max(doors, 1),
            "pss_anon_kb_per_door": memory["Pss_Anon"] / max(doors, 1),
            "pss_file_kb_per_door": memory["Pss_File"] / max(doors, 1),
            "login_p50_ms": quantile(results["login_s"], 0.5) * 1e3,
            "login_p99_ms": quantile(results["login_s"], 0.99) * 1e3,
            "keys": len(results["key_us"]),
            "key_p50_us": quantile(results["key_us"], 0.5), "key_p99_us": quantile(results["key_us"], 0.99),
            "echo_keys": len(echo["key_us"]),
            "echo_p50_us": quantile(echo["key_us"], 0.5), "echo_p99_us": quantile(echo["key_us"], 0.99),
            "errors": results["errors"]})
        if options.out:
            with open(options.out + ".part", "w") as out:
                out.write(text + "\n")
            os.rename(options.out + ".part", options.out)
        else:
            print(text)
    finally:
        shutil.rmtree(folder, True)


if __name__ == "__main__":
    sys.exit(main())
