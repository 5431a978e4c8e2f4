#!/usr/bin/env python3
# Why a login test: a door server's rlogin port reaches the built program only through real sockets, as systemd runs it.
"""The door server for many BBSes: the built door with --login=rlogin behind
systemd-socket-activate, as ductwright-rlogin@.service starts it, reached on
loopback by a small rlogin client from two BBSes' addresses (127.0.0.2 and
127.0.0.3), each with its own tag in DUCTW.BBS.

Run by CTest (tests/login/CMakeLists.txt) with DW_BUILD_DIR and DW_SOURCE_DIR
set; the one argument names the suite to run.
"""
import getpass
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from login_test import Node, TelnetCaller, ROW_PROMPT, WAIT_SECONDS  # noqa: E402
import suite_outcome  # noqa: E402

INSTANCE = "9-127.0.0.1:513-127.0.0.2:40000"
TRUSTED = (b"# the door server's BBSes\n"
           b"AAA | Alpha Board | 127.0.0.2\n"
           b"BBB | Beta Board | 127.0.0.3/32\n")


class RloginCaller(TelnetCaller):
    """An rlogin client: the four fields, then the caller's bytes as they are."""

    def __init__(self, port, source, server_user, terminal=b"ansi-bbs/38400", handshake=None):
        super().__init__(port, source)
        self.send_raw(handshake if handshake is not None
                      else b"\0" + b"caller\0" + server_user + b"\0" + terminal + b"\0")

    def _take(self, raw):
        self.data += raw

    def send(self, text):
        self.send_raw(text.encode("latin-1") if isinstance(text, str) else text)

    def all_bytes(self, seconds=WAIT_SECONDS):
        self.wait_closed(seconds)
        return bytes(self.data)


def server(test):
    node = Node(test, service="ductwright-rlogin@.service", instance=INSTANCE)
    (node.folder / "DUCTW.BBS").write_bytes(TRUSTED)
    return node


def folder_state(node):
    """Every file under the folder with its bytes, the listener's log left out."""
    return {str(p.relative_to(node.folder)): p.read_bytes() for p in sorted(node.folder.rglob("*"))
            if p.is_file() and p.name != "activate.log"}


def play_and_leave(caller, all_bbses=False):
    """One load; the BBS's score board, and with all_bbses the board of every BBS after it."""
    caller.expect(b"Your Choice ?")
    caller.type_and_expect("3", ROW_PROMPT)
    caller.type_and_expect("b0y", ROW_PROMPT)
    caller.type_and_expect("xy", b"Play Another One? ")
    caller.type_and_expect("n", b"WANT TO SEE THE SCORES?")
    board = caller.type_and_expect("y", b"L for the League Board")
    everyone = caller.type_and_expect("L" if all_bbses else " ", b"Press Any Key" if all_bbses else b"")
    if all_bbses:
        caller.send(" ")
    caller.wait_closed()
    return board, everyone


class Rlogin(unittest.TestCase):
    def test_two_bbses_two_callers_each_play_onto_their_own_boards(self):
        node = server(self)
        visits = [("127.0.0.2", b"[AAA]Ann"), ("127.0.0.2", b"AAABob"), ("127.0.0.3", b"[bbb]Ann"),
                  ("127.0.0.3", b"Cy")]
        for source, user in visits:
            caller = RloginCaller(node.port, source, user)
            self.addCleanup(caller.close)
            caller.receive(WAIT_SECONDS)
            self.assertEqual(bytes(caller.data[:1]), b"\0", "the handshake's answer")
            board, everyone = play_and_leave(caller, all_bbses=user == b"Cy")
        bar = b"\xb3"
        # The last caller's own BBS's board: its two players, and no one of the other BBS.
        self.assertIn(b"".join([bar, b" Ann".ljust(27), bar, b"  1/5/2027  "]), board)
        self.assertIn(b"".join([bar, b" Cy".ljust(27), bar]), board)
        self.assertNotIn(b" Bob ", board)
        # The board of all BBSes: every player with his BBS, and each BBS by its best.
        rows = [(b"  1 ", b" Ann", b" AAA"), (b"  2 ", b" Ann", b" BBB"), (b"  3 ", b" Bob", b" AAA"),
                (b"  4 ", b" Cy", b" BBB")]
        wanted = b"".join(bar + n + bar + name.ljust(27) + bar + bbs.ljust(33) + bar + b"       0 " + bar
                          for n, name, bbs in rows)
        self.assertIn(wanted, everyone)
        best = b"".join(bar + n + bar + bbs.ljust(27) + bar + name.ljust(33) + bar + b"       0 " + bar
                        for n, bbs, name in ((b"  1 ", b" AAA", b" Ann"), (b"  2 ", b" BBB", b" Ann")))
        self.assertIn(best, everyone)
        self.assertIn(b" All BBSes ", everyone)
        for tag, names, absent in (("AAA", [b"Ann", b"Bob"], b"Cy"), ("BBB", [b"Ann", b"Cy"], b"Bob")):
            scores = node.read("BBSES/%s/DUCTW.DAT" % tag)
            self.assertEqual(len(scores), 75 * 57, tag)
            for name in names:
                self.assertIn(name.ljust(25), scores, tag)
            self.assertNotIn(absent, scores, tag)
        self.assertFalse((node.folder / "DUCTW.DAT").exists(), "the server's own folder keeps no board")
        log = node.door_log()
        self.assertEqual([line.split(": ", 1)[1] for line in log if "rlogin from" in line],
                         ["rlogin from BBS AAA (Alpha Board)", "rlogin from BBS AAA (Alpha Board)",
                          "rlogin from BBS BBB (Beta Board)", "rlogin from BBS BBB (Beta Board)"])
        self.assertFalse(any("assword" in line for line in log))

    def test_hostile_connections_are_refused_and_nothing_is_written(self):
        node = server(self)
        long_name = b"a" * 65536
        cases = [
            ("no empty first field", "127.0.0.2", b"caller\0[AAA]Ann\0ansi\0",
             b"\x01the rlogin handshake does not begin with an empty field.\r\n"),
            ("64 KB of user name", "127.0.0.2", b"\0" + long_name + b"\0[AAA]Ann\0ansi\0",
             b"\x01the client user name is longer than 64 bytes.\r\n"),
            ("a control byte in the name", "127.0.0.2", b"\0c\0[AAA]A\x1bnn\0ansi\0",
             b"\x01the server user name has a control byte.\r\n"),
            ("cut short", "127.0.0.2", b"\0c\0[AAA]Ann", b""),
            ("an address no BBS lists", "127.0.0.4", b"\0c\0[AAA]Ann\0ansi\0",
             b"\0\x1b[0m\x1b[2J\x1b[0m\x1b[2J\r\nThis door server does not know your BBS. Goodbye.\r\n"),
            ("a listed tag from the wrong address", "127.0.0.3", b"\0c\0[AAA]Ann\0ansi\0",
             b"\0\x1b[0m\x1b[2J\x1b[0m\x1b[2J\r\nThis door server does not know your BBS. Goodbye.\r\n"),
            ("an unknown tag", "127.0.0.2", b"\0c\0[ZZZ]Ann\0ansi\0",
             b"\0\x1b[0m\x1b[2J\x1b[0m\x1b[2J\r\nThis door server does not know your BBS. Goodbye.\r\n"),
        ]
        before = folder_state(node)
        for label, source, handshake, wanted in cases:
            with self.subTest(label):
                caller = RloginCaller(node.port, source, b"", handshake=handshake)
                self.addCleanup(caller.close)
                if label == "cut short":
                    caller.socket.shutdown(1)
                self.assertEqual(caller.all_bytes(), wanted)
        self.assertEqual(folder_state(node), before)

    def test_a_bbs_known_by_its_ssh_account_is_whoever_connects_as_that_account(self):
        # sshd's child of a BBS's account opens its tunnel's connection as that account: here the test's own.
        node = server(self)
        with open(node.folder / "DUCTW.BBS", "ab") as trusted:
            trusted.write(b"TUN | Tunnelled Board | SSH account %s\n" % getpass.getuser().encode())
        caller = RloginCaller(node.port, "127.0.0.1", b"Eve")
        self.addCleanup(caller.close)
        caller.expect(b"Your Choice ?")
        caller.type_and_expect("4", b"Returning you to")
        caller.wait_closed()
        self.assertTrue((node.folder / "BBSES" / "TUN").is_dir())
        self.assertIn("rlogin from BBS TUN (Tunnelled Board)", "\n".join(node.door_log()))
        # Another account's connection from this machine is nobody's.
        (node.folder / "DUCTW.BBS").write_bytes(TRUSTED + b"TUN | Tunnelled Board | SSH account dw-nobody\n")
        other = RloginCaller(node.port, "127.0.0.1", b"[TUN]Eve")
        self.addCleanup(other.close)
        self.assertEqual(other.all_bytes(),
                         b"\0\x1b[0m\x1b[2J\x1b[0m\x1b[2J\r\nThis door server does not know your BBS. Goodbye.\r\n")

    def test_a_second_call_of_a_player_in_play_is_refused(self):
        node = server(self)
        first = RloginCaller(node.port, "127.0.0.2", b"[AAA]Ann")
        self.addCleanup(first.close)
        first.expect(b"Your Choice ?")
        # The other BBS's Ann is another player and comes in.
        other = RloginCaller(node.port, "127.0.0.3", b"[BBB]Ann")
        self.addCleanup(other.close)
        other.expect(b"Your Choice ?")
        second = RloginCaller(node.port, "127.0.0.2", b"Ann")
        self.addCleanup(second.close)
        self.assertEqual(second.all_bytes(),
                         b"\0\x1b[0m\x1b[2J\x1b[0m\x1b[2J\r\nAnn is playing on another line just now. Goodbye.\r\n")
        for caller in (first, other):
            caller.type_and_expect("4", b"Returning you to")
            caller.wait_closed()


if __name__ == "__main__":
    suite_outcome.run(sys.argv)
