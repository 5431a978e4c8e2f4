#!/usr/bin/env python3
# Why a login test: the caller comes through a real sshd, which only a real process behind it can show.
"""Callers through OpenSSH: Debian's sshd, started by the test on a loopback
port of its own with a throwaway host key and its own sshd_config, runs the
door in login mode by ForceCommand as the README's recipe does; Debian's ssh
with a throwaway key is the caller's program.

Run by CTest (tests/login/CMakeLists.txt) like login_test.py.
"""
import os
import pwd
import select
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from login_test import DOOR, SOURCE, WAIT_SECONDS, Browser, TelnetCaller, free_port, play_one_load, register
import suite_outcome  # noqa: E402 (found through the path login_test sets)


class SshCaller:
    """The OpenSSH client as a caller's program: keys in on its standard input, the door's bytes out."""

    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.data = bytearray()
        self.mark = 0
        self.closed = False

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            stream.close()

    def send(self, text):
        self.process.stdin.write(text.encode("latin-1"))
        self.process.stdin.flush()

    def receive(self, seconds):
        if select.select([self.process.stdout], [], [], seconds)[0]:
            raw = os.read(self.process.stdout.fileno(), 65536)
            self.closed = not raw
            self.data += raw

    text = TelnetCaller.text
    expect = TelnetCaller.expect
    type_and_expect = TelnetCaller.type_and_expect
    wait_closed = TelnetCaller.wait_closed


class Ssh(unittest.TestCase):
    """The door behind OpenSSH's sshd as the README's recipe sets it up, on a loopback port of its own."""

    def start_sshd(self, folder, node_folder):
        sshd = "/usr/sbin/sshd"
        if not (os.access(sshd, os.X_OK) and shutil.which("ssh") and shutil.which("ssh-keygen")):
            self.skipTest("openssh-server or openssh-client is not installed")
        if os.geteuid() != 0:
            self.skipTest("sshd must start as root")
        for key in ("host_key", "caller_key"):
            subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", str(folder / key)], check=True)
        shutil.copy(folder / "caller_key.pub", folder / "authorized_keys")
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)  # sshd's own privilege separation folder
        port = free_port()
        command = "cd %s && exec %s --login=raw --node=1 %s 2>>%s" % (
            node_folder, DOOR, SOURCE / "share" / "DUCTW.CFG", node_folder / "ssh.log")
        config = folder / "sshd_config"
        config.write_text("\n".join([
            "Port %d" % port, "ListenAddress 127.0.0.1", "HostKey %s" % (folder / "host_key"),
            "PidFile %s" % (folder / "sshd.pid"), "AuthorizedKeysFile %s" % (folder / "authorized_keys"),
            "StrictModes no", "UsePAM no", "PasswordAuthentication no", "KbdInteractiveAuthentication no",
            "PermitRootLogin prohibit-password", "AllowUsers %s" % self.user(),
            "DisableForwarding yes", "PermitTunnel no", "PermitUserEnvironment no",
            "ForceCommand %s" % command, ""]))
        log = open(folder / "sshd.log", "wb")
        self.addCleanup(log.close)
        process = subprocess.Popen([sshd, "-D", "-e", "-f", str(config)], stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=log)
        self.addCleanup(process.wait)
        self.addCleanup(process.terminate)
        end = time.monotonic() + WAIT_SECONDS
        while not Browser.accepts(port):
            if process.poll() is not None:
                self.skipTest("sshd cannot start here: %s" % (folder / "sshd.log").read_text(errors="replace"))
            if time.monotonic() > end:
                raise AssertionError("sshd does not listen: %s" % (folder / "sshd.log").read_text(errors="replace"))
            time.sleep(0.05)
        return port

    @staticmethod
    def user():
        return pwd.getpwuid(os.geteuid()).pw_name

    def test_a_new_player_registers_on_a_terminal_plays_and_is_on_the_board(self):
        # ssh -tt: sshd gives the door a terminal, which the door sets raw.
        self.play_over_ssh("-tt", "Ada Lovelace")

    def test_a_new_player_registers_without_a_terminal_plays_and_is_on_the_board(self):
        # ssh -T: the door's standard input and output are sshd's own pipes.
        self.play_over_ssh("-T", "Alan Turing")

    def play_over_ssh(self, terminal, name):
        folder = Path(tempfile.mkdtemp(prefix="dw-ssh-"))
        self.addCleanup(shutil.rmtree, folder, True)
        node_folder = folder / "node"
        node_folder.mkdir()
        port = self.start_sshd(folder, node_folder)
        caller = SshCaller(["ssh", "-F", "/dev/null", terminal, "-p", str(port), "-i", str(folder / "caller_key"),
                            "-o", "IdentitiesOnly=yes", "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=no",
                            "-o", "UserKnownHostsFile=/dev/null", "-o", "LogLevel=ERROR",
                            "%s@127.0.0.1" % self.user()])
        self.addCleanup(caller.close)
        register(caller, name.lower(), telnet=False)
        play_one_load(caller)
        caller.type_and_expect("n", b"WANT TO SEE THE SCORES?")
        board = caller.type_and_expect("y", b"Press Any Key")
        self.assertIn(name.encode(), board)
        caller.send(" ")
        caller.wait_closed()
        self.assertEqual(caller.process.wait(timeout=WAIT_SECONDS), 0)
        # Neither the terminal nor the door echoed the password; the sysop's
        # log went to its file, none of it to the caller.
        self.assertNotIn(b"secret1", bytes(caller.data))
        self.assertIn(b"The same once more: *******\r\n", bytes(caller.data))
        self.assertEqual(caller.process.stderr.read(), b"")
        log = (node_folder / "ssh.log").read_text()
        self.assertRegex(log, r" node 1 %s: registered a new player\n" % name)
        self.assertIn(name.encode(), (node_folder / "DUCTW.DAT").read_bytes())
        with sqlite3.connect(node_folder / "DUCTW.DB") as db:
            self.assertEqual(db.execute("SELECT name FROM players").fetchall(), [(name,)])

if __name__ == "__main__":
    suite_outcome.run(sys.argv)
