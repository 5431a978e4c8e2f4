#!/usr/bin/env python3
# Why a login test: systemd-socket-activate, telnet and a browser reach the built program only through real sockets.
"""Callers with no BBS: the built door in login mode behind
systemd-socket-activate, started with the command line of the installed
socket units, reached on 127.0.0.1 by a small telnet client and by headless
Chromium on the web port, where the door serves the page itself.

Run by CTest (tests/login/CMakeLists.txt) with DW_BUILD_DIR and DW_SOURCE_DIR
set; the one argument names the suite to run.
"""
import base64
import concurrent.futures
import json
import os
import re
import select
import shutil
import socket
import sqlite3
import stat
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from png_image import PngImage  # noqa: E402
import suite_outcome  # noqa: E402

BUILD = Path(os.environ.get("DW_BUILD_DIR", "build")).resolve()
SOURCE = Path(os.environ.get("DW_SOURCE_DIR", Path(__file__).resolve().parents[2])).resolve()
DOOR = BUILD / "ductwright"
WAIT_SECONDS = 60  # sanitizer builds start slowly on a busy machine

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
BINARY, ECHO, SGA, TTYPE, NAWS = 0, 1, 3, 24, 31

NAME_PROMPT = b"Your name (1 to 25 characters): "
BAD_NAME = b"A name has 1 to 25 letters, digits, blanks or punctuation marks.\r\n"
CHOOSE_PASSWORD = b"Choose a password (4 or more characters): "
ROW_PROMPT = b"Grid Row(A-J)    ? "
ANSI_SEQUENCE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


def row_text(*fields):
    """A screen row with each (column, text) field in place, blanks at its end left out."""
    row = [" "] * 80
    for column, text in fields:
        row[column - 1:column - 1 + len(text)] = list(text)
    return "".join(row).rstrip()


def cells(rows, row, column, width=5):
    """The text of a screen's row from a column on (both counted from 1), blanks at the row's end kept."""
    line = rows[row - 1] if row <= len(rows) else ""
    return line.ljust(80)[column - 1:column - 1 + width]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def exec_start(service, instance, options=()):
    """The door's command line in the unit, for one instance, with the built program and sample settings."""
    text = (BUILD / "systemd" / service).read_text()
    line = next(line for line in text.splitlines() if line.startswith("ExecStart="))
    words = line[len("ExecStart="):].replace("%i", instance).split()
    # The page as the build made it, where the unit names the installed one.
    words = ["--web-page=" + str(BUILD / "web") if word.startswith("--web-page=") else word for word in words]
    return [str(DOOR)] + words[1:-1] + list(options) + [str(SOURCE / "share" / "DUCTW.CFG")]


class Node:
    """A node folder with systemd-socket-activate accepting on one port, each connection its own door."""

    def __init__(self, test, service="ductwright@.service", instance="7-127.0.0.1:2323-127.0.0.1:40000", options=(),
                 folder=None):
        self.folder = folder or Path(tempfile.mkdtemp(prefix="dw-login-"))
        if folder is None:
            test.addCleanup(shutil.rmtree, self.folder, True)
        self.port = free_port()
        self.log_path = self.folder / "activate.log"
        log = open(self.log_path, "wb")
        test.addCleanup(log.close)
        self.process = subprocess.Popen(
            ["systemd-socket-activate", "--listen=127.0.0.1:%d" % self.port, "--accept", "--inetd"]
            + exec_start(service, instance, options),
            cwd=self.folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log)
        test.addCleanup(self.stop)
        # Connecting early would start a door; the listener says when it is there.
        self.wait_for(lambda: b"Listening on" in self.log_path.read_bytes(), "no listener\n" + self.log())

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=WAIT_SECONDS)

    def log(self):
        return self.log_path.read_bytes().decode("utf-8", "replace")

    def door_log(self):
        """The sysop's log lines of every door, without the listener's own lines."""
        return [line for line in self.log().splitlines() if re.match(r"\d{4}-\d\d-\d\d ", line)]

    def read(self, name):
        path = self.folder / name
        return path.read_bytes() if path.exists() else b""

    def players(self):
        """(name, hash) of every player in the store, by name."""
        path = self.folder / "DUCTW.DB"
        if not path.exists():
            return []
        with sqlite3.connect(path) as db:
            return db.execute("SELECT name, hash FROM players ORDER BY name").fetchall()

    def wait_for(self, condition, message, seconds=WAIT_SECONDS):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(0.05)
        raise AssertionError(message)

    def wait_until_saved(self, name):
        self.wait_for(lambda: name.encode() in self.read("DUCTW.DAT"), "%s was not saved\n%s" % (name, self.log()))


class TelnetCaller:
    """A telnet client: it agrees to what the door offers, reports 80 x 25 and the terminal ANSI."""

    def __init__(self, port, source="127.0.0.1"):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=WAIT_SECONDS, source_address=(source, 0))
        self.data = bytearray()
        self.mark = 0
        self.received_negotiation = []
        self.closed = False
        self._pending = bytearray()

    def close(self):
        self.socket.close()

    def _take(self, raw):
        """Data bytes into self.data; negotiation answered."""
        self._pending += raw
        while self._pending:
            if self._pending[0] != IAC:
                end = self._pending.find(bytes([IAC]))
                end = len(self._pending) if end < 0 else end
                self.data += self._pending[:end]
                del self._pending[:end]
                continue
            if len(self._pending) < 2:
                return
            command = self._pending[1]
            if command == IAC:
                self.data.append(IAC)
                del self._pending[:2]
            elif command in (WILL, WONT, DO, DONT):
                if len(self._pending) < 3:
                    return
                option = self._pending[2]
                del self._pending[:3]
                self.received_negotiation.append((command, option))
                self._answer(command, option)
            elif command == SB:
                end = self._pending.find(bytes([IAC, SE]))
                if end < 0:
                    return
                body = bytes(self._pending[2:end])
                del self._pending[:end + 2]
                if body == bytes([TTYPE, 1]):
                    self.send_raw(bytes([IAC, SB, TTYPE, 0]) + b"ANSI" + bytes([IAC, SE]))
            else:
                del self._pending[:2]

    def _answer(self, command, option):
        if command == WILL:
            self.send_raw(bytes([IAC, DO, option]))
        elif command == DO and option in (BINARY, NAWS, TTYPE):
            self.send_raw(bytes([IAC, WILL, option]))
            if option == NAWS:
                self.send_raw(bytes([IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE]))
        elif command == DO:
            self.send_raw(bytes([IAC, WONT, option]))

    def send_raw(self, data):
        self.socket.sendall(data)

    def send(self, text):
        data = text.encode("latin-1") if isinstance(text, str) else text
        self.send_raw(data.replace(bytes([IAC]), bytes([IAC, IAC])))

    def receive(self, seconds):
        self.socket.settimeout(seconds)
        try:
            raw = self.socket.recv(65536)
        except socket.timeout:
            return
        except ConnectionResetError:
            raw = b""
        if not raw:
            self.closed = True
        self._take(raw)

    def text(self, start=0):
        """What arrived from start on, with the ANSI sequences taken out."""
        return ANSI_SEQUENCE.sub(b"", bytes(self.data[start:]))

    def expect(self, wanted, seconds=WAIT_SECONDS):
        """Waits for wanted after the last one found; returns the data since then."""
        end = time.monotonic() + seconds
        while wanted not in self.text(self.mark):
            if self.closed or time.monotonic() > end:
                raise AssertionError("no %r; the caller saw:\n%r" % (wanted, self.text(self.mark)[-2000:]))
            self.receive(0.2)
        since = self.text(self.mark)
        self.mark = len(self.data)
        return since

    def type_and_expect(self, keys, wanted):
        self.send(keys)
        return self.expect(wanted)

    def wait_closed(self, seconds=WAIT_SECONDS):
        end = time.monotonic() + seconds
        while not self.closed:
            if time.monotonic() > end:
                raise AssertionError("the door did not hang up; the caller saw:\n%r" % self.text(self.mark)[-2000:])
            self.receive(0.2)


def register(caller, name, password="secret1", telnet=True):
    """Enter as telnet sends it (CR LF, CR NUL), or as a plain byte stream does (CR)."""
    caller.expect(NAME_PROMPT)
    caller.type_and_expect(name + ("\r\n" if telnet else "\r"), CHOOSE_PASSWORD)
    caller.type_and_expect(password + ("\r\0" if telnet else "\r"), b"The same once more: ")
    caller.send(password + ("\r\n" if telnet else "\r"))


def register_and_leave(test, node, name):
    """A new player registered by telnet who leaves from the menu."""
    caller = TelnetCaller(node.port)
    test.addCleanup(caller.close)
    register(caller, name)
    caller.type_and_expect("4", b"Returning you to")
    caller.wait_closed()


def play_one_load(caller):
    """From the menu: one piece laid, the fluid let go, at the next-load question."""
    caller.expect(b"Your Choice ?")
    caller.type_and_expect("3", ROW_PROMPT)
    caller.type_and_expect("b0y", ROW_PROMPT)
    caller.type_and_expect("xy", b"Play Another One? ")


def leave_without_scores(caller):
    caller.type_and_expect("n", b"WANT TO SEE THE SCORES?")
    caller.send("n")
    caller.wait_closed()


class Units(unittest.TestCase):
    """The socket units say what a sysop relies on."""

    def test_sockets_accept_each_connection_within_the_node_limit(self):
        # Every browser caller comes from the proxy's one address; a BBS sends all its callers from its own.
        for unit, listen, most, per_source in (("ductwright.socket", "2323", 64, 8),
                                               ("ductwright-web.socket", "127.0.0.1:2324", 64, 64),
                                               ("ductwright-rlogin.socket", "513", 256, 64)):
            lines = (SOURCE / "share" / "systemd" / unit).read_text().splitlines()
            self.assertIn("ListenStream=" + listen, lines)
            self.assertIn("Accept=yes", lines)
            self.assertIn("MaxConnections=%d" % most, lines)
            self.assertIn("MaxConnectionsPerSource=%d" % per_source, lines)

    def test_services_run_the_door_sandboxed_in_the_node_folder(self):
        # A telnet caller's terminal is asked what it shows; the web page takes code page 437.
        # The web port's door trusts the proxy on this machine to name the caller.
        web = "--trusted-proxy=127.0.0.1,::1 --web-page=%s" % self.installed("share/ductwright/web")
        for service, options, more in (("ductwright@.service", "--login=telnet --terminal=auto", ""),
                                       ("ductwright-web@.service", "--login=web --terminal=bbs", " " + web),
                                       ("ductwright-rlogin@.service", "--login=rlogin --terminal=auto", "")):
            lines = (BUILD / "systemd" / service).read_text().splitlines()
            self.assertIn("ExecStart=%s %s --node=%%i%s %s" % (
                self.installed("bin/ductwright"), options, more, self.installed("etc/ductwright/DUCTW.CFG")), lines)
            for setting in ("StandardInput=socket", "StandardOutput=socket", "User=ductwright",
                            "WorkingDirectory=/var/lib/ductwright", "ProtectSystem=strict",
                            "ReadWritePaths=/var/lib/ductwright", "PrivateTmp=yes", "NoNewPrivileges=yes",
                            "RuntimeMaxSec=2h"):
                self.assertIn(setting, lines, service)

    @unittest.skipUnless(shutil.which("systemd-analyze"), "systemd-analyze is not installed")
    def test_systemd_reads_the_units_without_a_complaint(self):
        folder = Path(tempfile.mkdtemp(prefix="dw-units-"))
        self.addCleanup(shutil.rmtree, folder, True)
        for unit in ("ductwright.socket", "ductwright-web.socket", "ductwright-rlogin.socket"):
            shutil.copy(SOURCE / "share" / "systemd" / unit, folder)
        for service in ("ductwright@.service", "ductwright-web@.service", "ductwright-rlogin@.service"):
            # The built program stands in for the installed one, which verify looks for.
            text = (BUILD / "systemd" / service).read_text().replace(self.installed("bin/ductwright"), str(DOOR))
            (folder / service).write_text(text)
            (folder / service.replace("@.", "@3.")).write_text(text)
        units = [str(folder / unit) for unit in ("ductwright.socket", "ductwright-web.socket", "ductwright@3.service",
                                                  "ductwright-web@3.service", "ductwright-rlogin.socket",
                                                  "ductwright-rlogin@3.service")]
        result = subprocess.run(["systemd-analyze", "verify", "--man=no"] + units, capture_output=True, text=True,
                                timeout=WAIT_SECONDS)
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    @staticmethod
    def installed(path):
        cache = (BUILD / "CMakeCache.txt").read_text()
        prefix = re.search(r"^CMAKE_INSTALL_PREFIX:PATH=(.*)$", cache, re.M).group(1)
        return prefix + "/" + path


class TelnetLogin(unittest.TestCase):
    def test_new_player_registers_plays_a_load_and_is_on_the_score_board(self):
        node = Node(self)
        caller = TelnetCaller(node.port)
        self.addCleanup(caller.close)
        register(caller, "ada lovelace")
        play_one_load(caller)
        self.assertEqual(caller.received_negotiation[:6], [(WILL, ECHO), (WILL, SGA), (WILL, BINARY),
                                                           (DO, BINARY), (DO, NAWS), (DO, TTYPE)])
        caller.type_and_expect("n", b"WANT TO SEE THE SCORES?")
        board = caller.type_and_expect("y", b"Press Any Key")
        self.assertIn(b"Ada Lovelace", board)
        caller.send(" ")
        caller.wait_closed()

        [(name, hashed)] = node.players()
        self.assertEqual(name, "Ada Lovelace")
        self.assertRegex(hashed, r"^\$y\$[^\t\n]+$")
        for suffix in ("", "-wal", "-shm"):
            path = node.folder / ("DUCTW.DB" + suffix)
            if path.exists():
                self.assertEqual(stat.S_IMODE(path.stat().st_mode), 0o600, path)
        self.assertFalse((node.folder / "DUCTW.USR").exists())
        for path in node.folder.rglob("*"):
            if path.is_file():
                self.assertNotIn(b"secret1", path.read_bytes(), path)
        self.assertIn(b"Ada Lovelace", node.read("DUCTW.DAT"))
        self.assertIn(b"Ada Lovelace", node.read("DUCTW.ASC"))
        log = node.door_log()
        self.assertRegex(log[0], r" node 7 Ada Lovelace: registered a new player$")
        self.assertFalse(any("secret1" in line for line in log))

    def test_wrong_password_three_times_is_refused(self):
        node = Node(self)
        register_and_leave(self, node, "Ada Lovelace")
        players = node.players()

        second = TelnetCaller(node.port)
        self.addCleanup(second.close)
        second.expect(NAME_PROMPT)
        second.type_and_expect("ADA LOVELACE\r\n", b"Password: ")
        # The wait, 1 s and then 2 s, is told of unless the clock's second turned meanwhile.
        wait = rb"(Too many wrong passwords lately: yours is checked in %d seconds?\.\r\n)?"
        self.assertEqual(second.type_and_expect("secret\r\n", b"Password: "), b"******\r\nWrong password.\r\nPassword: ")
        self.assertRegex(second.type_and_expect("Secret1\r\n", b"Password: "),
                         rb"^\*{7}\r\n" + wait % 1 + rb"Wrong password\.\r\nPassword: $")
        ending = second.type_and_expect("secret11\r\n", b"Goodbye.\r\n")
        self.assertRegex(ending, rb"^\*{8}\r\n" + wait % 2 +
                         rb"Wrong password\.\r\n\r\nThree wrong passwords\. Goodbye\.\r\n$")
        second.wait_closed()
        self.assertEqual(node.players(), players)
        log = node.door_log()
        self.assertTrue(any(line.endswith("node 7: login refused: three wrong passwords for Ada Lovelace")
                            for line in log), node.log())
        self.assertEqual(len([line for line in log if "further guesses" in line]), 2, node.log())

    def test_one_player_is_in_once_at_a_time_until_his_door_ends(self):
        node = Node(self)
        first = TelnetCaller(node.port)
        self.addCleanup(first.close)
        register(first, "Ada Lovelace")
        first.expect(b"Your Choice ?")

        def log_in(password="secret1"):
            caller = TelnetCaller(node.port)
            self.addCleanup(caller.close)
            caller.expect(NAME_PROMPT)
            caller.type_and_expect("ada lovelace\r\n", b"Password: ")
            caller.send(password + "\r\n")
            return caller

        second = log_in()
        self.assertEqual(second.expect(b"Goodbye.\r\n"),
                         b"*******\r\n\r\nAda Lovelace is playing on another line just now. Goodbye.\r\n")
        second.wait_closed()
        # The first call plays on, its loads its own.
        first.type_and_expect("3", ROW_PROMPT)
        first.type_and_expect("b0y", ROW_PROMPT)
        first.type_and_expect("xy", b"Play Another One? ")
        self.assertRegex(first.text(), rb"Game +1 of 3")
        leave_without_scores(first)
        node.wait_until_saved("Ada Lovelace")
        # A door killed in the middle of the call frees the player at once.
        third = log_in()
        third.expect(b"PLAYED TODAY'S TURN")
        doors = (Path("/proc") / str(node.process.pid) / "task" / str(node.process.pid) / "children").read_text().split()
        self.assertEqual(len(doors), 1, doors)
        os.kill(int(doors[0]), 9)
        third.wait_closed()
        fourth = log_in()
        fourth.expect(b"PLAYED TODAY'S TURN")
        refused = [line for line in node.door_log() if "is in play" in line]
        self.assertEqual(len(refused), 1, node.log())
        self.assertTrue(refused[0].endswith("node 7: login refused: Ada Lovelace is in play on another node"), refused)

    def test_a_command_line_the_door_cannot_use_tells_the_caller_and_exits_2(self):
        # The unit's own line with one word wrong, the caller on a socket as systemd gives it.
        for service, wrong in (("ductwright@.service", "--terminal=utf-8"), ("ductwright-web@.service", "--bogus")):
            with self.subTest(service=service, wrong=wrong):
                door_end, caller_end = socket.socketpair()
                self.addCleanup(caller_end.close)
                log = tempfile.TemporaryFile()
                self.addCleanup(log.close)
                door = subprocess.Popen(exec_start(service, "7-127.0.0.1:2323-127.0.0.1:40000", [wrong]),
                                        stdin=door_end, stdout=door_end, stderr=log, cwd=tempfile.gettempdir())
                door_end.close()
                caller_end.sendall(b"\xff\xfd\x18ada\r\n")  # typed before the door read anything
                self.assertEqual(door.wait(timeout=WAIT_SECONDS), 2)
                caller_end.settimeout(WAIT_SECONDS)
                told = b""
                while True:
                    chunk = caller_end.recv(4096)
                    if not chunk:
                        break
                    told += chunk
                self.assertEqual(told, b"\r\nThis door is not set up right; the sysop has been told. Goodbye.\r\n")
                log.seek(0)
                self.assertTrue(log.read().startswith(b"ductwright: "))

    def test_two_players_at_once_are_both_saved(self):
        node = Node(self)
        callers = [TelnetCaller(node.port) for _ in range(2)]
        for caller in callers:
            self.addCleanup(caller.close)
        for caller, name in zip(callers, ("Grace Hopper", "Alan Turing")):
            register(caller, name)
        for caller in callers:
            play_one_load(caller)
        for caller in callers:
            leave_without_scores(caller)
        for name in ("Grace Hopper", "Alan Turing"):
            node.wait_until_saved(name)
        self.assertEqual([name for name, _ in node.players()], ["Alan Turing", "Grace Hopper"])

    def test_hang_up_after_a_load_saves_it(self):
        node = Node(self)
        caller = TelnetCaller(node.port)
        register(caller, "Hedy Lamarr")
        play_one_load(caller)
        caller.close()
        node.wait_until_saved("Hedy Lamarr")
        node.wait_for(lambda: any(line.endswith("Hedy Lamarr: carrier lost: the caller hung up")
                                  for line in node.door_log()), "no hang-up in the log\n" + node.log())


class HostileInput(unittest.TestCase):
    def test_refused_names_are_asked_again(self):
        node = Node(self)
        caller = TelnetCaller(node.port)
        self.addCleanup(caller.close)
        caller.expect(NAME_PROMPT)
        for typed, echo in ((b"", b""), (b"n" * 200, b"n" * 25), (b"ab\x1b[2Jcd\x07", b"abcd"),
                            (b"\x01\x02\x03", b"")):
            self.assertEqual(caller.type_and_expect(typed + b"\r\n", NAME_PROMPT),
                             echo + b"\r\n" + BAD_NAME + b"\r\n" + NAME_PROMPT)
        self.assertEqual(caller.type_and_expect(b"zed\r\n", CHOOSE_PASSWORD), b"zed\r\nNew player Zed.\r\n" + CHOOSE_PASSWORD)

    def test_a_megabyte_of_subnegotiation_is_no_typing(self):
        node = Node(self)
        caller = TelnetCaller(node.port)
        self.addCleanup(caller.close)
        caller.expect(NAME_PROMPT)
        caller.send_raw(bytes([IAC, SB, NAWS]) + b"\x00\x50" * (1 << 19) + bytes([IAC, SE]))
        caller.send_raw(bytes([IAC, SB, TTYPE, 0]) + b"X" * (1 << 20) + bytes([IAC, SE]) + b"kim\r\n")
        self.assertEqual(caller.expect(CHOOSE_PASSWORD), b"kim\r\nNew player Kim.\r\n" + CHOOSE_PASSWORD)

    def test_bytes_255_and_nul_in_a_name_are_refused(self):
        node = Node(self)
        caller = TelnetCaller(node.port)
        self.addCleanup(caller.close)
        caller.expect(NAME_PROMPT)
        self.assertEqual(caller.type_and_expect(b"a\0b\r\n", NAME_PROMPT),
                         b"ab\r\n" + BAD_NAME + b"\r\n" + NAME_PROMPT)
        # 255 looks like a blank on the score board: "Taken Name" could be had twice.
        self.assertEqual(caller.type_and_expect(b"Taken Name\xff\r\n", NAME_PROMPT),
                         b"Taken Name\xff\r\n" + BAD_NAME + b"\r\n" + NAME_PROMPT)
        self.assertEqual(caller.type_and_expect(b"no  one YET\r\n", NAME_PROMPT),
                         b"no  one YET\r\nThat name marks a free row of the score board; choose another.\r\n\r\n"
                         + NAME_PROMPT)


class SilentCaller(unittest.TestCase):
    def test_a_connection_that_sends_nothing_is_ended_within_a_minute(self):
        node = Node(self)
        # The door's minute runs from after the connection was made to before
        # the prompt was seen: bounds that a loaded machine meets too.
        connecting = time.monotonic()
        caller = TelnetCaller(node.port)
        self.addCleanup(caller.close)
        caller.expect(NAME_PROMPT)
        prompted = time.monotonic()
        self.assertEqual(caller.expect(b"Goodbye.\r\n", seconds=90), b"\r\nTime is up. Goodbye.\r\n")
        ended = time.monotonic()
        caller.wait_closed()
        self.assertGreaterEqual(ended - connecting, 59.5)
        self.assertLess(ended - prompted, 60 + 15)
        self.assertTrue(any(line.endswith("node 7: login timed out") for line in node.door_log()), node.log())


class ManyCallers(unittest.TestCase):
    NODES = 64  # MaxConnections of ductwright.socket

    def test_every_connection_is_its_own_node(self):
        self.register_at_once(self.NODES, self.NODES)

    def test_a_burst_of_new_players_on_a_fresh_folder_is_served_without_a_refusal(self):
        # The store's first callers and its busy writers wait their turn, none is refused.
        self.register_at_once(300, 100)

    def register_at_once(self, players, at_once):
        limit = "%d" % players
        node = Node(self, options=("--new-players=" + limit, "--new-players-per-address=" + limit,
                                   "--new-players-per-network=" + limit))

        def visit(number):
            caller = TelnetCaller(node.port)
            try:
                register(caller, "Player %03d" % number)
                caller.expect(b"Your Choice ?", seconds=WAIT_SECONDS * 2)
                caller.type_and_expect("4", b"Returning you to")
                caller.wait_closed()
            finally:
                caller.close()

        start = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(at_once) as pool:
            for result in [pool.submit(visit, n) for n in range(players)]:
                result.result(timeout=WAIT_SECONDS * 3)
        elapsed = time.monotonic() - start
        self.assertEqual([name for name, _ in node.players()], ["Player %03d" % n for n in range(players)])
        self.assertEqual([line for line in node.door_log() if "refused" in line], [])
        print("%d new players, %d at once: all registered in %.1f s" % (players, at_once, elapsed), file=sys.stderr)


class Chromium:
    """Headless Chromium driven over its DevTools pipe (descriptors 3 and 4)."""

    def __init__(self, test, flags=()):
        self.program = shutil.which("chromium") or shutil.which("chromium-browser")
        if not self.program:
            test.skipTest("chromium is not installed")
        profile = tempfile.mkdtemp(prefix="dw-chromium-")
        test.addCleanup(self.remove_profile, profile)
        to_browser, self.commands = os.pipe()
        self.answers, from_browser = os.pipe()

        def descriptors():
            high = os.dup(to_browser), os.dup(from_browser)
            os.dup2(high[0], 3)
            os.dup2(high[1], 4)

        self.process = subprocess.Popen(
            [self.program, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--remote-debugging-pipe", "--user-data-dir=" + profile, "--window-size=1000,800"] + list(flags)
            + ["about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4, to_browser, from_browser), preexec_fn=descriptors)
        os.close(to_browser)
        os.close(from_browser)
        test.addCleanup(self.quit)
        self.next_id = 0
        self.buffer = b""
        self.session = None
        try:
            self.call("Browser.getVersion", timeout=30)
        except (AssertionError, OSError) as problem:
            test.skipTest("chromium cannot start here: %s" % problem)

    @staticmethod
    def remove_profile(profile):
        """Chromium's helper processes may still write there for a moment after it has ended."""
        for _ in range(50):
            shutil.rmtree(profile, ignore_errors=True)
            if not os.path.exists(profile):
                return
            time.sleep(0.1)

    def quit(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for fd in (self.commands, self.answers):
            try:
                os.close(fd)
            except OSError:
                pass

    def call(self, method, timeout=WAIT_SECONDS, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith(("Target.", "Browser.")):
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        end = time.monotonic() + timeout
        while True:
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                answer = json.loads(raw)
                if answer.get("id") == self.next_id:
                    if "error" in answer:
                        raise AssertionError("%s: %s" % (method, answer["error"]))
                    return answer.get("result", {})
            if time.monotonic() > end:
                raise AssertionError("no answer to %s" % method)
            if not select.select([self.answers], [], [], 0.5)[0]:
                if self.process.poll() is not None:
                    raise AssertionError("chromium ended with status %s" % self.process.returncode)
                continue
            chunk = os.read(self.answers, 1 << 20)
            if not chunk:
                raise AssertionError("chromium closed its pipe")
            self.buffer += chunk

    def open(self, url):
        target = self.call("Target.createTarget", url=url)["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, returnByValue=True)["result"].get("value")

    def press(self, key):
        """One key as a keyboard gives it: Enter, or a character."""
        if key == "\r":
            event = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"}
        else:
            event = {"key": key, "text": key, "unmodifiedText": key, "windowsVirtualKeyCode": ord(key.upper())}
        self.call("Input.dispatchKeyEvent", type="keyDown", **event)
        self.call("Input.dispatchKeyEvent", type="keyUp", **{k: v for k, v in event.items() if k != "text"})

    def type(self, keys):
        for key in keys:
            self.press(key)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def screenshot(self, path):
        """The page as shown, saved for a person to look at; returns its pixels."""
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        path.write_bytes(data)
        return PngImage(data)


class WebPage(unittest.TestCase):
    """The page built into the build folder, served by the door on the web
    port, in headless Chromium at 1000 x 800; its screenshots stay in
    build/screenshots."""

    BACKGROUND = (0, 0, 0)
    GREY = (0xAA, 0xAA, 0xAA)

    def setUp(self):
        if not (BUILD / "web" / "ductwright.js").exists():
            self.fail("the web page is not built (it needs esbuild and node-xterm; ./scripts/test installs them)")
        self.browser = Chromium(self, self.BROWSER_FLAGS)
        self.node = Node(self, service="ductwright-web@.service", instance="3-127.0.0.1:2324-127.0.0.1:41000",
                         options=self.DOOR_OPTIONS)
        self.shots = BUILD / "screenshots"
        self.shots.mkdir(exist_ok=True)
        self.before_page()
        self.open_page()

    BROWSER_FLAGS = ()
    DOOR_OPTIONS = ()

    def before_page(self):
        """What a suite sets up between the door and the page."""

    def open_page(self):
        self.browser.open(self.page_url())

    def page_url(self):
        return "http://127.0.0.1:%d/" % self.node.port

    def rows(self):
        return self.browser.evaluate("window.ductwright ? window.ductwright.rows() : []") or []

    def wait_for_row(self, text, seconds=WAIT_SECONDS):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            rows = self.rows()
            if any(text in row for row in rows):
                return rows
            time.sleep(0.1)
        raise AssertionError("no %r in the page's terminal:\n%s" % (text, "\n".join(self.rows())))

    def wait_for_rows(self, holds, what, seconds=WAIT_SECONDS):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            rows = self.rows()
            if holds(rows):
                return rows
            time.sleep(0.1)
        raise AssertionError("never %s in the page's terminal:\n%s" % (what, "\n".join(self.rows())))

    def keys_until(self, keys, text):
        self.browser.type(keys)
        return self.wait_for_row(text)

    def log_in(self):
        self.wait_for_row("Your name (1 to 25 characters):")
        self.keys_until("Ada Lovelace\r", "Choose a password")
        self.keys_until("secret1\r", "The same once more:")
        return self.keys_until("secret1\r", "Your Choice ?")

    @staticmethod
    def accepts(port):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            return False

    def cells(self, image, grid, row, column):
        """The pixel rectangle of one cell, 1-based, as (left, top, right, bottom)."""
        left = round(grid["left"] + (column - 1) * grid["cellWidth"])
        top = round(grid["top"] + (row - 1) * grid["cellHeight"])
        return left, top, round(left + grid["cellWidth"]), round(top + grid["cellHeight"])



class Browser(WebPage):
    def test_the_page_plays_through_websockify(self):
        title = self.log_in()
        self.assertEqual(len(title), 25)
        # Code page 437's shade and line glyphs, as the page translates them.
        self.assertEqual(title[0], " " + "\u2593" * 77)
        self.assertEqual(title[18], row_text((2, "\u2593" * 3), (30, "    Your Choice ?"), (76, "\u2593" * 3)))
        self.assertEqual(title[20], row_text((2, "\u2593" * 31), (33, " Version 6.17 "), (47, "\u2593" * 32)))

        before = self.keys_until("3", "Grid Row(A-J)")
        self.assertEqual(cells(before, 6, 2, 14), "Pipes Used: 0 ")
        offered = (cells(before, 8, 21), cells(before, 9, 21))
        self.keys_until("b0", "Sure  (Y/N)")
        self.keys_until("y", "Grid Row(A-J)")
        # The piece that was offered now lies in B0 (rows 4 and 5 from column 28), one pipe used.
        after = self.wait_for_rows(lambda rows: cells(rows, 6, 2, 14) == "Pipes Used: 1 ", "one pipe used")
        self.assertEqual((cells(after, 4, 28), cells(after, 5, 28)), offered)
        self.browser.screenshot(self.shots / "web-game.png")

        for keys, wanted in (("xy", "Play Another One?"), ("n", "WANT TO SEE THE SCORES?")):
            self.keys_until(keys, wanted)
        board = self.keys_until("y", "Press Any Key")
        self.assertTrue(any("Ada Lovelace" in row for row in board), "\n".join(board))
        self.assertEqual([name for name, _ in self.node.players()], ["Ada Lovelace"])
        self.assertIn(b"Ada Lovelace", self.node.read("DUCTW.DAT"))

    def test_the_cells_fit_the_window_whole(self):
        self.wait_for_row("Your name (1 to 25 characters):")
        box = self.browser.evaluate("(() => { const g = window.ductwright.grid(); return Object.assign(g, "
                                    "{width: innerWidth, height: innerHeight}); })()")
        self.assertGreaterEqual(box["left"], 0)
        self.assertGreaterEqual(box["top"], 0)
        self.assertLessEqual(box["left"] + 80 * box["cellWidth"], box["width"])
        self.assertLessEqual(box["top"] + 25 * box["cellHeight"], box["height"])
        # The window is used: the cells take most of its width or of its height.
        self.assertGreater(max(80 * box["cellWidth"] / box["width"], 25 * box["cellHeight"] / box["height"]), 0.85)

    def test_keys_typed_after_a_click_elsewhere_reach_the_door(self):
        self.wait_for_row("Your name (1 to 25 characters):")
        grid = self.browser.evaluate("window.ductwright.grid()")
        height = self.browser.evaluate("innerHeight")
        # The status line under the terminal, and the page's margin beside it.
        for x, y in ((500, height - 8), (max(grid["left"] - 1, 0), 10)):
            with self.subTest(click=(x, y)):
                self.browser.click(x, y)
                self.browser.evaluate("document.activeElement.blur()")
                self.browser.type("Ada")
                self.wait_for_row("Your name (1 to 25 characters): Ada")
                self.browser.type("\b\b\b")

    def test_block_and_line_glyphs_join_without_seams(self):
        self.log_in()
        grid = self.browser.evaluate("window.ductwright.grid()")
        image = self.browser.screenshot(self.shots / "web-title.png")
        # The title's frame: the full blocks of the art's rows join.
        rows = [row.ljust(80) for row in self.rows()]
        blocks = [(row, column) for row in range(1, 25) for column in range(1, 81)
                  if rows[row - 1][column - 1] == "\u2588" and rows[row][column - 1] == "\u2588"]
        self.assertGreater(len(blocks), 10, "\n".join(rows))
        for row, column in blocks:
            left, top, right, _ = self.cells(image, grid, row, column)
            _, _, _, bottom = self.cells(image, grid, row + 1, column)
            middle = (left + right) // 2
            seams = [y for y in range(top, bottom) if image.pixel(middle, y) == self.BACKGROUND]
            self.assertEqual(seams, [], "rows %d and %d, column %d" % (row, row + 1, column))

        # A whole screen: 12 rows of full blocks, then a double frame with a single cross in it.
        pattern = ["\u2588" * 80] * 12 + ["\u2554" + "\u2550" * 78 + "\u2557"]
        pattern += ["\u2551" + " " * 39 + "\u2502" + " " * 38 + "\u2551"] * 5
        pattern += ["\u2551" + "\u2500" * 39 + "\u253c" + "\u2500" * 38 + "\u2551"]
        pattern += ["\u2551" + " " * 39 + "\u2502" + " " * 38 + "\u2551"] * 5 + ["\u255a" + "\u2550" * 78 + "\u255d"]
        self.browser.evaluate("window.ductwright.write(%s)" % json.dumps("\x1b[0m\x1b[2J\x1b[H" + "\r\n".join(pattern)
                                                                          + "\x1b[?25l"))
        time.sleep(0.5)
        self.assertEqual(self.rows(), pattern)
        image = self.browser.screenshot(self.shots / "web-grid.png")
        left, top, _, _ = self.cells(image, grid, 1, 1)
        _, _, right, bottom = self.cells(image, grid, 12, 80)
        gaps = [y for y in range(top, bottom) if any(image.pixel(x, y) != self.GREY for x in range(left, right, 3))]
        self.assertEqual(gaps, [], "pixel rows of the block area with background in them")
        # The single vertical line runs unbroken through rows 14 to 24, across the cross of row 19.
        cell_left, line_top, cell_right, cell_bottom = self.cells(image, grid, 14, 41)
        _, _, _, line_bottom = self.cells(image, grid, 24, 41)
        middle = (line_top + cell_bottom) // 2
        strokes = [x for x in range(cell_left, cell_right) if image.pixel(x, middle) == self.GREY]
        self.assertTrue(strokes, "no stroke in the vertical line")
        breaks = [y for y in range(line_top, line_bottom) if image.pixel(strokes[0], y) != self.GREY]
        self.assertEqual(breaks, [], "the line through rows 14 to 24 is broken")



class BrowserFirstLoad(WebPage):
    """A time measured alone: ctest runs this suite with nothing beside it, so a
    loaded machine's other tests do not make the page look slow."""

    def test_the_first_load_is_one_script_and_connects_within_a_second(self):
        self.wait_for_row("Your name (1 to 25 characters):")
        scripts = self.browser.evaluate(
            "performance.getEntriesByType('resource').filter(e => e.initiatorType === 'script').map(e => e.name)")
        self.assertEqual([url.rpartition("/")[2] for url in scripts], ["ductwright.js"])
        connected = self.browser.evaluate("window.ductwright.connectedAt")
        print("connected %.0f ms after the page was asked for" % connected)
        self.assertLess(connected, 1000)


if __name__ == "__main__":
    suite_outcome.run(sys.argv)
