#!/usr/bin/env python3
# Why a login test: 32 real connections from 32 loopback addresses at once, against the real program.
"""Strangers at the login mode: 32 of them from 32 loopback addresses in four
networks register and guess passwords at once for 20 s, through systemd-socket-activate as the
socket units start the door; a player who registered before still gets in at
once, and the players' store stays small.

Run by CTest (tests/login/CMakeLists.txt) like login_test.py.
"""
import concurrent.futures
import sqlite3
import sys
import time
import unittest

from login_test import CHOOSE_PASSWORD, NAME_PROMPT, WAIT_SECONDS, Node, TelnetCaller, register_and_leave
import suite_outcome  # noqa: E402 (found through the path login_test sets)


def expect_any(caller, wanted, deadline):
    """The first of wanted to arrive after the last one found, or None when the call ends or time is up."""
    while time.monotonic() < deadline and not caller.closed:
        since = caller.text(caller.mark)
        for option in wanted:
            if option in since:
                caller.mark = len(caller.data)
                return option
        caller.receive(min(0.2, max(0.01, deadline - time.monotonic())))
    return None


class Strangers(unittest.TestCase):
    """Strangers from 32 addresses in 4 networks register and guess at once; a player is not locked out."""
    STRANGERS = 32
    SECONDS = 20

    def test_strangers_register_and_guess_and_a_player_still_gets_in(self):
        node = Node(self)
        for name in ("Keeper", "Decoy"):
            register_and_leave(self, node, name)
        stop = time.monotonic() + self.SECONDS
        tally = {"registered": 0, "refused": 0, "guesses": 0}

        def stranger(number):
            source = "127.0.%d.%d" % (number % 4, 2 + number // 4)
            round_number = 0
            while time.monotonic() < stop:
                round_number += 1
                try:
                    caller = TelnetCaller(node.port, source)
                except OSError:
                    continue
                try:
                    if expect_any(caller, [NAME_PROMPT], stop) is None:
                        continue
                    name = "Stranger %d-%d" % (number, round_number) if round_number % 2 else "Decoy"
                    caller.send(name + "\r\n")
                    answer = expect_any(caller, [b"Password: ", CHOOSE_PASSWORD, b"cannot register just now"], stop)
                    if answer == CHOOSE_PASSWORD:
                        caller.send("secret1\r\nsecret1\r\n")
                        answer = expect_any(caller, [b"Your Choice ?", b"cannot register just now"], stop)
                        if answer == b"Your Choice ?":
                            tally["registered"] += 1
                    if answer == b"cannot register just now":
                        tally["refused"] += 1
                    while answer == b"Password: " and time.monotonic() < stop:
                        caller.send("guess%d\r\n" % tally["guesses"])
                        tally["guesses"] += 1
                        answer = expect_any(caller, [b"Password: "], stop)
                finally:
                    caller.close()

        with concurrent.futures.ThreadPoolExecutor(self.STRANGERS) as pool:
            for result in [pool.submit(stranger, n) for n in range(self.STRANGERS)]:
                result.result(timeout=self.SECONDS + WAIT_SECONDS)

        start = time.monotonic()
        keeper = TelnetCaller(node.port)
        self.addCleanup(keeper.close)
        keeper.expect(NAME_PROMPT)
        keeper.type_and_expect("keeper\r\n", b"Password: ")
        keeper.type_and_expect("secret1\r\n", b"Your Choice ?")
        self.assertLess(time.monotonic() - start, 2.0)
        keeper.type_and_expect("4", b"Returning you to")
        for suffix in ("", "-wal"):
            path = node.folder / ("DUCTW.DB" + suffix)
            self.assertLess(path.stat().st_size if path.exists() else 0, 1 << 20, path)
        # 5 an hour from a network, before the 3 from an address or the 30 in all: Keeper and Decoy
        # from 127.0.0.1 and 3 strangers in 127.0.0.0/24, 5 in each of the other three.
        self.assertEqual(len(node.players()), 20)
        self.assertEqual(tally["registered"], 18)
        self.assertGreater(tally["refused"], 0)
        log = node.door_log()
        print("%(registered)d strangers registered, %(refused)d refused, %(guesses)d guesses;" % tally,
              "%d log lines" % len(log), file=sys.stderr)
        # One line per address and name as its wait starts, not one per guess.
        self.assertLessEqual(len([line for line in log if "further guesses" in line]), self.STRANGERS + 1)


class Turns(unittest.TestCase):
    """32 connections guess during one wait, at one name or from one address: one password is checked."""
    CONNECTIONS = 32

    def guess_at_once(self, node, sources, names):
        """Each connection types its name and one wrong password; what each was told after it."""
        def one(source, name):
            caller = TelnetCaller(node.port, source)
            try:
                caller.expect(NAME_PROMPT)
                caller.type_and_expect(name + "\r\n", b"Password: ")
                caller.send("guess\r\n")
                told = expect_any(caller, [b"Wrong password.", b"Goodbye.\r\n"], time.monotonic() + WAIT_SECONDS + 5)
                if told == b"Goodbye.\r\n":
                    caller.wait_closed(5)  # at once, not at the minute's end
                return caller.text()
            finally:
                caller.close()

        with concurrent.futures.ThreadPoolExecutor(self.CONNECTIONS) as pool:
            results = [pool.submit(one, source, name) for source, name in zip(sources, names)]
            return [result.result(timeout=2 * WAIT_SECONDS) for result in results]

    def test_one_password_is_checked_per_wait(self):
        cases = (
            # (kind of the run, its subject, the sources, the names typed)
            (0, "PLAYER 0", ["127.0.0.%d" % (2 + n) for n in range(self.CONNECTIONS)], ["player 0"] * self.CONNECTIONS),
            (1, "127.0.0.9", ["127.0.0.9"] * self.CONNECTIONS, ["player %d" % n for n in range(self.CONNECTIONS)]),
        )
        for kind, subject, sources, names in cases:
            with self.subTest(subject=subject):
                node = Node(self)
                register_and_leave(self, node, "Player 0")
                with sqlite3.connect(node.folder / "DUCTW.DB") as db:
                    [(hashed,)] = db.execute("SELECT hash FROM players").fetchall()
                    db.executemany("INSERT INTO players VALUES(?, ?, ?, 0)",
                                   [("PLAYER %d" % n, "Player %d" % n, hashed) for n in range(1, self.CONNECTIONS)])
                    # Seven wrong passwords, the last 59 s ago: the next turn is in 5 s, the one after in 128 s.
                    db.execute("INSERT INTO guesses VALUES(?, ?, 7, ?)", (kind, subject, int(time.time()) - 59))
                start = time.monotonic()
                told = self.guess_at_once(node, sources, names)
                elapsed = time.monotonic() - start
                checked = [text for text in told if b"Wrong password." in text]
                self.assertEqual(len(checked), 1, told)
                later = [text for text in told if b"try again in 12" in text]
                self.assertEqual(len(later), self.CONNECTIONS - 1, told)
                self.assertLess(elapsed, 20)
                print("%s: %d of %d passwords checked, every call over in %.1f s"
                      % (subject, len(checked), len(told), elapsed), file=sys.stderr)


if __name__ == "__main__":
    suite_outcome.run(sys.argv)
