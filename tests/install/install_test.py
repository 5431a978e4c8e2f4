#!/usr/bin/env python3
# Why an install test: what is checked is the files that cmake --install and the .deb put on disk.
"""The README's install steps on a temporary prefix, then the installed door.

Run by CTest (tests/install/CMakeLists.txt) with DW_BUILD_DIR and DW_SOURCE_DIR
set; the one argument names the suite to run. The door is driven the way a
sysop and a BBS drive it: on a pseudo-terminal as the console, or with the
caller on a socket as its standard input and output.
"""
import codecs
import concurrent.futures
import fcntl
import gzip
import json
import os
import pty
import re
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
import suite_outcome  # noqa: E402

BUILD = Path(os.environ.get("DW_BUILD_DIR", "build")).resolve()
SOURCE = Path(os.environ.get("DW_SOURCE_DIR", Path(__file__).resolve().parents[2])).resolve()
VERSION = "6.17"
WAIT_SECONDS = 60  # sanitizer builds start slowly on a busy machine

SAMPLE_DROP_FILES = ["CALLINFO.BBS", "CHAIN.TXT", "DOOR.SYS", "DOOR32.SYS", "DORINFO1.DEF",
                     "INFO.BBS", "PCBOARD.SYS", "SFDOORS.DAT"]
# The files under the prefix that `cmake --install` writes; the configuration
# the units read is a copy of the sample, in etc/.
INSTALLED_FILES = sorted(["bin/ductwright", "etc/ductwright/DUCTW.CFG", "share/ductwright/DUCTW.CFG",
                          "share/ductwright/README", "share/ductwright/nginx-site.conf",
                          "share/man/man6/ductwright.6.gz"]
                         + ["share/ductwright/web/" + name for name in ("index.html", "ductwright.js", "xterm.css")]
                         + ["lib/systemd/system/" + unit for unit in ("ductwright.socket", "ductwright@.service",
                                                                      "ductwright-web.socket",
                                                                      "ductwright-web@.service",
                                                                      "ductwright-rlogin.socket",
                                                                      "ductwright-rlogin@.service")]
                         + ["share/ductwright/dropfiles/" + name for name in SAMPLE_DROP_FILES])
# The package's files: a game's program in /usr/games, Debian's own two
# files, the account and the node folder for systemd, and the conffile.
PACKAGED_FILES = sorted(["/usr/games/ductwright", "/usr/share/doc/ductwright/changelog.Debian.gz",
                         "/usr/share/doc/ductwright/copyright", "/usr/lib/sysusers.d/ductwright.conf",
                         "/usr/lib/tmpfiles.d/ductwright.conf", "/etc/ductwright/DUCTW.CFG"]
                        + ["/usr/" + name for name in INSTALLED_FILES
                           if name not in ("bin/ductwright", "etc/ductwright/DUCTW.CFG")])
PACKAGE_VERSION = VERSION + "-1"


def install(prefix):
    """Runs the README's `cmake --install` into prefix."""
    subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(prefix)],
                   check=True, stdout=subprocess.DEVNULL)


def cache_value(name):
    """A variable of the build's CMake cache."""
    for line in (BUILD / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.partition("=")[2]
    raise AssertionError("%s is not in the CMake cache" % name)


def release_build():
    """Whether the build is one that ships: optimised, without sanitizers."""
    return (cache_value("CMAKE_BUILD_TYPE") in ("Release", "RelWithDebInfo", "MinSizeRel")
            and cache_value("DW_SANITIZE") == "OFF")


def build_package(out):
    """Runs the README's `cpack` with the packages going to out; returns their paths."""
    subprocess.run(["cpack", "--config", str(BUILD / "CPackConfig.cmake"), "-B", str(out)],
                   check=True, stdout=subprocess.DEVNULL, timeout=WAIT_SECONDS * 4)
    return sorted(p for p in out.iterdir() if p.is_file())


def output(*command):
    """What a command that must succeed writes to standard output."""
    return subprocess.run(command, capture_output=True, text=True, check=True, timeout=WAIT_SECONDS * 4).stdout


def row_text(*fields):
    """An 80-column screen row with each (column, text) field in place."""
    row = [" "] * 80
    for column, text in fields:
        row[column - 1:column - 1 + len(text)] = list(text)
    return "".join(row[:80])


BLANK_ROW = row_text()
MENU_ROW = row_text((2, "\u2593" * 3), (30, "    Your Choice ?"), (76, "\u2593" * 3))  # inside the title's frame
BANNER_ROW = row_text((2, "Fernbright Doors"), (40, "Ductwright v 6.17"), (66, " (ANSI)"), (74, " (DOS)"))
GOODBYE_ROWS = {9: row_text((1, "Local Sysop and Ned Vantrel thanks you for playing Ductwright.")),
                11: row_text((1, "Returning you to Ductwright Test BBS"))}


def status_row(name, minutes):
    """The sysop's status line of a call in local mode that has just begun."""
    return row_text((2, name), (42, "Local Mode"), (72, " %d min. " % minutes))


class Screen:
    """An 80 x 25 character screen fed with what the door writes: enough ANSI
    for the console painter and the caller's stream (cursor moves, clears,
    colours ignored); anything else is a fault worth seeing."""

    def __init__(self, encoding):
        self.decoder = codecs.getincrementaldecoder(encoding)()
        self.cells = [[" "] * 80 for _ in range(25)]
        self.row = self.column = 0
        self.saved = (0, 0)
        self.sequence = None  # None, "" after ESC, or the CSI text so far

    def rows(self):
        return ["".join(cells) for cells in self.cells]

    def feed(self, data):
        for ch in self.decoder.decode(data):
            self._take(ch)

    def _take(self, ch):
        if self.sequence is not None:
            self._sequence(ch)
        elif ch == "\x1b":
            self.sequence = ""
        elif ch == "\r":
            self.column = 0
        elif ch == "\n":
            self._line_feed()
        elif ch == "\b":
            self.column = max(self.column - 1, 0)
        elif ch in "\x07\x0c":
            pass
        else:
            if self.column >= 80:
                self.column = 0
                self._line_feed()
            self.cells[self.row][self.column] = ch
            self.column += 1

    def _line_feed(self):
        if self.row == 24:
            self.cells = self.cells[1:] + [[" "] * 80]
        else:
            self.row += 1

    def _sequence(self, ch):
        if self.sequence == "" and ch != "[":
            raise AssertionError("unexpected escape ESC %r" % ch)
        self.sequence += ch
        if len(self.sequence) == 1 or not ("@" <= ch <= "~"):
            return
        body, final = self.sequence[1:-1], ch
        self.sequence = None
        numbers = [int(n) if n.isdigit() else 0 for n in body.lstrip("?").split(";")]
        first = numbers[0] or 1
        if final in "Hf":
            row, column = (numbers + [0, 0])[:2]
            self.row, self.column = min(max(row, 1), 25) - 1, min(max(column, 1), 80) - 1
        elif final == "J":
            self.cells = [[" "] * 80 for _ in range(25)]
            self.row = self.column = 0
        elif final == "K":
            self.cells[self.row][self.column:] = [" "] * (80 - self.column)
        elif final == "A":
            self.row = max(self.row - first, 0)
        elif final == "B":
            self.row = min(self.row + first, 24)
        elif final == "C":
            self.column = min(self.column + first, 79)
        elif final == "D":
            self.column = max(self.column - first, 0)
        elif final == "s":
            self.saved = (self.row, self.column)
        elif final == "u":
            self.row, self.column = self.saved
        elif final not in "mhl":
            raise AssertionError("unexpected sequence ESC [%s%s" % (body, final))


class DoorRun:
    """The installed door in a node folder, with the console on a
    pseudo-terminal; or, with caller_on_stdio "socket" or "pty", the caller
    on that as standard input and output (how a BBS connects a native door)."""

    def __init__(self, argv, node, caller_on_stdio=None, console_rows=25):
        self.errors = tempfile.TemporaryFile()
        if caller_on_stdio == "socket":
            ours, theirs = socket.socketpair()
            self.proc = subprocess.Popen(argv, cwd=node, stdin=theirs, stdout=theirs, stderr=self.errors)
            theirs.close()
            self.socket, self.fd = ours, ours.fileno()
            self.screen = Screen("cp437")
        else:
            self.fd, terminal = pty.openpty()
            fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", console_rows, 80, 0, 0))
            env = dict(os.environ, TERM="xterm")
            self.proc = subprocess.Popen(argv, cwd=node, stdin=terminal, stdout=terminal,
                                         stderr=self.errors, env=env, start_new_session=True)
            os.close(terminal)
            self.socket = None
            # The console painter sends UTF-8; a caller gets code page 437.
            self.screen = Screen("cp437" if caller_on_stdio else "utf-8")
        self.closed = False

    def _read(self, deadline):
        """Feeds the screen whatever arrives before deadline; False at the end."""
        left = deadline - time.monotonic()
        if self.closed or left <= 0:
            return not self.closed
        ready, _, _ = select.select([self.fd], [], [], left)
        if not ready:
            return True
        try:
            data = self.socket.recv(65536) if self.socket else os.read(self.fd, 65536)
        except OSError:
            data = b""  # the pty's far side has closed
        if not data:
            self.closed = True
            return False
        self.screen.feed(data)
        return True

    def wait_for(self, rows):
        """Reads until the screen shows every {row number: text} in rows."""
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            shown = self.screen.rows()
            if all(shown[number - 1] == text for number, text in rows.items()):
                return shown
            if not self._read(deadline) or time.monotonic() >= deadline:
                self.proc.kill()  # a door left waiting would hold the test's files
                raise AssertionError("the screen never showed %r; it shows:\n%s\n%s"
                                     % (rows, "\n".join(shown), self.stderr()))

    def send(self, keys):
        if self.socket:
            self.socket.sendall(keys)
        else:
            os.write(self.fd, keys)

    def finish(self):
        """Reads to the end of the door's output; returns its exit status."""
        deadline = time.monotonic() + WAIT_SECONDS
        while self._read(deadline) and time.monotonic() < deadline:
            pass
        try:
            return self.proc.wait(timeout=max(deadline - time.monotonic(), 1))
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise
        finally:
            if self.socket:
                self.socket.close()
            else:
                os.close(self.fd)
            self.error_text = self.stderr()
            self.errors.close()

    def stderr(self):
        """What the door wrote to standard error (sanitizer reports)."""
        if self.errors.closed:
            return self.error_text
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace")


class Prefix:
    """A temporary install prefix shared by one suite."""

    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="dw-install-"))
        cls.prefix = cls.folder
        install(cls.prefix)
        cls.program = str(cls.prefix / "bin" / "ductwright")
        cls.share = cls.prefix / "share" / "ductwright"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def node(self, with_config=True):
        """A fresh node folder, with the installed sample DUCTW.CFG in it."""
        folder = Path(tempfile.mkdtemp(prefix="dw-node-"))
        self.addCleanup(shutil.rmtree, folder, True)
        if with_config:
            shutil.copy(self.share / "DUCTW.CFG", folder)
        return folder


class InstalledFiles(Prefix, unittest.TestCase):
    def test_install_puts_every_file_in_place(self):
        found = sorted(str(p.relative_to(self.prefix)) for p in self.prefix.rglob("*")
                       if p.is_file() or p.is_symlink())
        self.assertEqual(found, INSTALLED_FILES)
        self.assertTrue(os.access(self.program, os.X_OK))

    def test_version_and_help_answer_and_exit_0(self):
        usage = (SOURCE / "docs" / "usage.txt").read_bytes()
        cases = [(["--version"], ("ductwright %s\n" % VERSION).encode()),
                 (["--help"], usage),
                 (["--help", "DUCTW.CFG"], usage),
                 (["--version", "--help"], ("ductwright %s\n" % VERSION).encode())]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                done = subprocess.run([self.program] + arguments, stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=WAIT_SECONDS)
                self.assertEqual((done.returncode, done.stdout, done.stderr), (0, expected, b""))

    def test_refused_options_say_so_on_standard_error_and_exit_2(self):
        usage_lines = (SOURCE / "docs" / "usage.txt").read_bytes().split(b"\n\n")[0] + b"\n"
        cases = [(["--bogus"], b"unknown option '--bogus'"),
                 (["DOOR.SYS", "-x"], b"unknown option '-x'"),
                 (["--terminal=ansi"], b"--terminal takes bbs, utf8, vt or auto, not 'ansi'"),
                 (["--serial"], b"option '--serial' needs a value")]
        for arguments, error in cases:
            with self.subTest(arguments=arguments):
                done = subprocess.run([self.program] + arguments, stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=WAIT_SECONDS)
                self.assertEqual((done.returncode, done.stdout, done.stderr),
                                 (2, b"", b"ductwright: " + error + b"\n" + usage_lines))


class InstalledDoor(Prefix, unittest.TestCase):
    def test_unusable_start_gives_one_error_line_and_exit_0(self):
        ten_lines = b"".join(b"line %d\r\n" % n for n in range(1, 11))
        cases = [  # (files in the node folder, arguments, the error line)
            ({}, ["/nowhere/door.sys"], "ERROR: /NOWHERE/DOOR.SYS not found or BBS type not recognized."),
            ({"user.txt": b"x\r\n"}, ["user.txt"], "ERROR: USER.TXT not found or BBS type not recognized."),
            ({"DORINFO1.DEF": None}, ["DORINFO1.DEF"], "ERROR: DUCTW.CFG not found."),
            ({"DORINFO1.DEF": None}, ["DORINFO1.DEF", "/nowhere/Game.cfg"], "ERROR: /nowhere/Game.cfg not found."),
            ({"DORINFO1.DEF": None, "DUCTW.CFG": ten_lines}, ["DORINFO1.DEF"],
             "ERROR: DUCTW.CFG has fewer than 11 lines."),
        ]
        for files, arguments, line in cases:
            with self.subTest(arguments=arguments, files=sorted(files)):
                node = self.node(with_config=False)
                for name, data in files.items():
                    if data is None:
                        shutil.copy(self.share / "dropfiles" / name, node)
                    else:
                        (node / name).write_bytes(data)
                door = DoorRun([self.program] + arguments, node)
                shown = door.wait_for({2: row_text((1, line))})
                self.assertEqual(shown[0], BLANK_ROW)
                self.assertEqual(door.finish(), 0, door.stderr())
                self.assertEqual(sorted(p.name for p in node.iterdir()), sorted(files))

    def test_local_mode_plays_at_the_console_and_creates_the_score_file(self):
        node = self.node()
        door = DoorRun([self.program], node)
        door.wait_for({19: MENU_ROW, 24: BANNER_ROW, 25: status_row("Unknown", 20)})
        door.send(b"4")
        door.wait_for(GOODBYE_ROWS)
        self.assertEqual(door.finish(), 0, door.stderr())

        data = (node / "DUCTW.DAT").read_bytes()
        self.assertEqual(len(data), 75 * 57)
        for k in range(75):
            record = data[k * 57:(k + 1) * 57]
            week_start, week_score, best_score, last_on = struct.unpack("<dii d", record[25:49])
            with self.subTest(record=k + 1):
                self.assertEqual((record[:25], week_score, best_score, record[49:]),
                                 (b"No One Yet".ljust(25), 0, 0, b"00000000"))
                self.assertEqual(last_on, week_start)
                self.assertEqual(int(week_start) % 7, 1, "weekStart is a Sunday (day 0 was a Saturday)")
        self.assertTrue((node / "DUCTW.LCK").exists())

    def test_a_console_of_80_x_24_is_named_once_on_the_sysops_log(self):
        door = DoorRun([self.program], self.node(), console_rows=24)
        door.wait_for({19: MENU_ROW})
        door.send(b"4")
        door.wait_for(GOODBYE_ROWS)
        self.assertEqual(door.finish(), 0, door.stderr())
        lines = [line for line in door.stderr().splitlines() if "console" in line]
        self.assertEqual(len(lines), 1, door.stderr())
        self.assertRegex(lines[0], r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \S+ Unknown: The console is 80 x 24, smaller "
                                   r"than the door's 80 x 25: what lies outside it is not shown\.$")

    def test_every_sample_drop_file_starts_a_local_call(self):
        samples = {"DORINFO1.DEF": ("Rosa O'Hara", 30), "DOOR.SYS": ("Mary-Kate Brennan", 45),
                   "DOOR32.SYS": ("Ada Lovelace", 40), "INFO.BBS": ("Peter Van Dyke", 38),
                   "CALLINFO.BBS": ("Jean-Luc Dubois", 33), "SFDOORS.DAT": ("Lucy West", 29),
                   "CHAIN.TXT": ("Sam St. John", 46), "PCBOARD.SYS": ("Elmer J. Fudd", 35)}
        self.assertEqual(sorted(samples), SAMPLE_DROP_FILES)

        def visit(name):
            caller, minutes = samples[name]
            door = DoorRun([self.program, str(self.share / "dropfiles" / name)], self.node())
            try:
                door.wait_for({19: MENU_ROW, 24: BANNER_ROW, 25: status_row(caller, minutes)})
                door.send(b"4")
                door.wait_for(GOODBYE_ROWS)
                return door.finish(), door.stderr()
            except AssertionError as fault:
                door.finish()
                return None, str(fault)

        with concurrent.futures.ThreadPoolExecutor(len(samples)) as pool:
            results = dict(zip(samples, pool.map(visit, samples)))
        for name in samples:
            with self.subTest(drop_file=name):
                status, errors = results[name]
                self.assertEqual(status, 0, errors)

    def test_caller_on_standard_input_and_output(self):
        cases = [  # (the caller's end, drop file, its first lines as a BBS writes them)
            # A socket or pipe: COM1 in DOOR.SYS, as most BBS software writes it.
            ("socket", "DOOR.SYS", [b"COM1:"]),
            # A pseudo-terminal: port numbers would mean serial ports, so the
            # BBS names standard input and output in DOOR32.SYS.
            ("pty", "DOOR32.SYS", [b"2", b"0"]),
        ]
        for end, name, first_lines in cases:
            with self.subTest(caller=end, drop_file=name):
                node = self.node()
                lines = (self.share / "dropfiles" / name).read_bytes().split(b"\r\n")
                (node / name).write_bytes(b"\r\n".join(first_lines + lines[len(first_lines):]))
                door = DoorRun([self.program, name], node, caller_on_stdio=end)
                door.wait_for({19: MENU_ROW})
                door.send(b"4")
                shown = door.wait_for(GOODBYE_ROWS)
                self.assertEqual(shown[23:], [BLANK_ROW, BLANK_ROW], "the status line is the sysop's alone")
                self.assertEqual(door.finish(), 0, door.stderr())
                self.assertEqual(len((node / "DUCTW.DAT").read_bytes()), 75 * 57)


def words(text):
    """The words of a text, with line breaks after hyphens undone."""
    return re.sub(r"-\s+", "-", text).split()


class ManualPage(Prefix, unittest.TestCase):
    def render(self):
        if not shutil.which("man"):
            self.fail("man is not installed (./scripts/test installs man-db)")
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C", MAN_KEEP_FORMATTING="")
        done = subprocess.run(["man", "--warnings", "-E", "ascii", "-l",
                               str(self.prefix / "share/man/man6/ductwright.6.gz")],
                              capture_output=True, env=env, timeout=WAIT_SECONDS)
        text = re.sub(r".\x08", "", done.stdout.decode("ascii"))
        return done, text

    def sections(self, text):
        """The page's sections by heading, each as its body text."""
        found, heading = {}, None
        for line in text.splitlines():
            if re.match(r"^[A-Z][A-Z ]+$", line):
                heading = line.strip()
                found[heading] = []
            elif heading:
                found[heading].append(line)
        return {name: "\n".join(body) for name, body in found.items()}

    def test_man_renders_the_page_without_warnings(self):
        done, text = self.render()
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))
        self.assertEqual(list(self.sections(text))[:3], ["NAME", "SYNOPSIS", "DESCRIPTION"])

    def test_synopsis_and_description_say_what_help_says(self):
        _, text = self.render()
        sections = self.sections(text)
        usage = (SOURCE / "docs" / "usage.txt").read_text()
        synopsis, _, description = usage.partition("\n\n")
        self.assertEqual(words(sections["SYNOPSIS"]), words(synopsis.replace("Usage:", "")))
        self.assertEqual(words(sections["DESCRIPTION"]), words(description))


class PackagedDoor(InstalledDoor):
    """The door tests again on the files of the Debian package, unpacked
    where `apt install` puts them under /usr."""

    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="dw-package-"))
        package = build_package(cls.folder / "out")[0]
        subprocess.run(["dpkg-deb", "-x", str(package), str(cls.folder / "root")], check=True)
        cls.prefix = cls.folder / "root" / "usr"
        cls.program = str(cls.prefix / "games" / "ductwright")
        cls.share = cls.prefix / "share" / "ductwright"


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="dw-cpack-"))
        cls.packages = build_package(cls.folder / "out")
        cls.package = str(cls.packages[0])
        cls.root = cls.folder / "root"
        subprocess.run(["dpkg-deb", "-x", cls.package, str(cls.root)], check=True)
        cls.program = cls.root / "usr" / "games" / "ductwright"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_cpack_builds_one_package_named_as_debian_names_it(self):
        architecture = output("dpkg", "--print-architecture").strip()
        self.assertEqual([p.name for p in self.packages], ["ductwright_%s_%s.deb" % (PACKAGE_VERSION, architecture)])

    def test_control_file_holds_the_fields_of_the_build(self):
        # Depends as dpkg-shlibdeps works it out from the packaged program.
        shlibs = self.folder / "shlibdeps"
        (shlibs / "debian").mkdir(parents=True)
        (shlibs / "debian" / "control").touch()
        depends = subprocess.run(["dpkg-shlibdeps", "-O", "-e", str(self.program)], cwd=shlibs, capture_output=True,
                                 text=True, check=True).stdout.strip().partition("shlibs:Depends=")[2]
        libraries = [name.split()[0] for name in depends.split(", ")]
        self.assertTrue({"libc6", "libstdc++6"} <= set(libraries), depends)
        # The login mode's libraries are loaded when it first needs them, so
        # the package names them itself, ahead of what dpkg-shlibdeps found.
        self.assertFalse({"libtelnet2", "libcrypt1", "libwslay1", "libnettle8"} & set(libraries), depends)
        depends = "libcrypt1 (>= 1:4.1.0), libtelnet2 (>= 0.21), libwslay1 (>= 1.1.1), libnettle8 (>= 3.7), " + depends

        control = output("dpkg", "-I", self.package, "control").rstrip("\n").splitlines()
        self.assertRegex(control[-1], r"^Installed-Size: [0-9]+$")
        self.assertEqual(control[:-1], [
            "Architecture: " + output("dpkg", "--print-architecture").strip(),
            "Depends: systemd | systemd-standalone-sysusers | systemd-sysusers, " + depends,
            "Description: pipe-laying puzzle door for BBS software",
            " Ductwright is a single-player pipe puzzle that a BBS runs as a door, one caller",
            " at a time, from its drop file; it keeps weekly scores and writes bulletins.",
            "Maintainer: " + cache_value("DW_PACKAGE_MAINTAINER"),
            "Package: ductwright",
            "Priority: optional",
            "Section: games",
            "Suggests: nginx-light | nginx",
            "Version: " + PACKAGE_VERSION])

    def test_contents_are_the_installed_files_under_usr_and_the_conffile_owned_by_root(self):
        # A link's line ends in "name -> target".
        entries = [line.split(" -> ")[0].split() for line in output("dpkg", "-c", self.package).splitlines()]
        found = [(mode, owner, path) for mode, owner, _, _, _, path in entries]
        folders = {"./%s/" % "/".join(name.split("/")[1:end]) for name in PACKAGED_FILES
                   for end in range(2, name.count("/") + 1)}
        expected = ([("drwxr-xr-x", "root/root", folder) for folder in folders]
                    + [("-rwxr-xr-x" if name == "/usr/games/ductwright" else "-rw-r--r--", "root/root", "." + name)
                       for name in PACKAGED_FILES])
        self.assertEqual(sorted(found), sorted(expected))

    def test_documents_are_compressed_as_debian_does_and_hold_their_sources(self):
        maintainer = cache_value("DW_PACKAGE_MAINTAINER")
        changelog = (SOURCE / "packaging" / "changelog.in").read_bytes().replace(b"@DW_PACKAGE_MAINTAINER@",
                                                                                 maintainer.encode())
        cases = [("share/man/man6/ductwright.6.gz", (BUILD / "man" / "ductwright.6").read_bytes()),
                 ("share/doc/ductwright/changelog.Debian.gz", changelog)]
        for name, source in cases:
            with self.subTest(name=name):
                packaged = (self.root / "usr" / name).read_bytes()
                # gzip -9n: no file name, no time stamp, the best compression.
                self.assertEqual(packaged[:10], b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03")
                self.assertEqual(gzip.decompress(packaged), source)

        fields = output("dpkg-parsechangelog", "-l", str(self.root / "usr/share/doc/ductwright/changelog.Debian.gz"))
        self.assertEqual(fields.splitlines()[:5], ["Source: ductwright", "Version: " + PACKAGE_VERSION,
                                                   "Distribution: unstable", "Urgency: medium",
                                                   "Maintainer: " + maintainer])
        self.assertEqual((self.root / "usr/share/doc/ductwright/copyright").read_bytes(),
                         (SOURCE / "packaging" / "copyright").read_bytes())

    def test_lintian_finds_no_error_and_only_the_explained_warning(self):
        if not shutil.which("lintian"):
            self.fail("lintian is not installed (./scripts/test installs it)")
        done = subprocess.run(["lintian", self.package], capture_output=True, text=True, timeout=WAIT_SECONDS * 4)
        # This is no upload to Debian, so no bug of its archive is closed (README, "Packaging").
        self.assertEqual((done.returncode, done.stdout),
                         (0, "W: ductwright: initial-upload-closes-no-bugs"
                             " [usr/share/doc/ductwright/changelog.Debian.gz:1]\n"))

    def test_packaged_readme_names_the_packages_own_paths(self):
        readme = (self.root / "usr/share/ductwright/README").read_text()
        self.assertNotIn("/usr/local", readme)
        self.assertIn("ductwright /usr/share/ductwright/dropfiles/DOOR.SYS", readme)
        self.assertIn("read /etc/ductwright/DUCTW.CFG,", readme)
        self.assertNotIn("/dev/ttyS", readme)
        self.assertEqual((self.root / "etc/ductwright/DUCTW.CFG").read_bytes(),
                         (SOURCE / "share" / "DUCTW.CFG").read_bytes())

    def test_packaged_program_is_stripped(self):
        sections = output("readelf", "-S", "-W", str(self.program))
        self.assertIn(" .text ", sections)
        self.assertNotRegex(sections, r" \.(debug_\w+|symtab) ")

    @unittest.skipUnless(release_build(), "only optimised builds without sanitizers are hardened")
    def test_packaged_program_is_hardened(self):
        if not shutil.which("hardening-check"):
            self.fail("hardening-check is not installed (./scripts/test installs devscripts)")
        commands = json.loads((BUILD / "compile_commands.json").read_text())
        program_sources = [entry["command"].split() for entry in commands
                           if entry["file"].startswith(str(SOURCE / "src") + "/")]
        self.assertGreater(len(program_sources), 0)
        for flags in program_sources:
            self.assertTrue({"-fstack-protector-strong", "-Wformat", "-Werror=format-security"} <= set(flags), flags)
            self.assertTrue(any(re.match(r"-D_FORTIFY_SOURCE=[23]$", flag) for flag in flags), flags)
        # Debian 12's C start files carry no control-flow marks, so no
        # program links with them there.
        skips = []
        if not any("-fcf-protection" in flag for flag in program_sources[0]):
            skips.append("--nocfprotection")
        done = subprocess.run(["hardening-check"] + skips + [str(self.program)], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        found = dict(line.strip().split(": ", 1) for line in done.stdout.splitlines()[1:])
        features = ["Position Independent Executable", "Stack protected", "Read-only relocations", "Immediate binding"]
        self.assertEqual({name: found[name] for name in features}, dict.fromkeys(features, "yes"))
        # Fortify's checked calls are there where the compiler cannot prove a bound.
        self.assertIn(found["Fortify Source functions"], ["yes", "yes (some protected functions found)"])


if __name__ == "__main__":
    suite_outcome.run(sys.argv)
