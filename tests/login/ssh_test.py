#!/usr/bin/env python3
# Why a login test: the caller comes through a real sshd, which only a real process behind it can show.
"""Callers through OpenSSH: Debian's sshd, started by the test on a loopback
port of its own with a throwaway host key and its own sshd_config, runs the
door in login mode through the README's login script and Match block, as
printed but for the paths, in the node folder a telnet listener shares;
Debian's ssh with a throwaway key is the caller's program. A door server's
BBS tunnels to the rlogin port by ssh -W through the README's tunnel account.

Run by CTest (tests/login/CMakeLists.txt) like login_test.py.
"""
import os
import pwd
import re
import select
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from login_test import DOOR, SOURCE, WAIT_SECONDS, Browser, Node, TelnetCaller, free_port, play_one_load, register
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

    tunnel_port = None  # set: the door server's rlogin port, and sshd takes the README's tunnel account

    def tunnel_recipe(self):
        """The README's Match block of a BBS's tunnel account, for the test's account and rlogin port."""
        readme = (SOURCE / "README.md").read_text()
        match = re.search(r"\n(    Match User dw-tun\n(?:        .*\n)+)", readme)
        self.assertIsNotNone(match, "no tunnel account's Match block in the README")
        block = "".join(line[4:] + "\n" for line in match.group(1).splitlines())
        return block.replace("dw-tun", self.user()).replace("127.0.0.1:513", "127.0.0.1:%d" % self.tunnel_port)

    def readme_recipe(self, folder, node_folder):
        """The README's login script and Match block, as printed but for the paths; the script's path."""
        if self.tunnel_port is not None:
            return self.tunnel_recipe()
        readme = (SOURCE / "README.md").read_text()
        script = re.search(r"    # cat >(\S+) <<'EOF'\n((?:    .*\n)*?)    EOF\n", readme)
        match = re.search(r"\n(    Match User ductwright\n(?:        .*\n)+)", readme)
        self.assertIsNotNone(script, "no login script in the README")
        self.assertIsNotNone(match, "no Match block in the README")
        places = [("/usr/games/ductwright", str(DOOR)), ("/etc/ductwright/DUCTW.CFG", str(SOURCE / "share" / "DUCTW.CFG")),
                  ("/var/lib/ductwright", str(node_folder)), (script.group(1), str(folder / "ductwright-ssh")),
                  ("Match User ductwright", "Match User %s" % self.user())]
        text = "".join(line[4:] + "\n" for line in script.group(2).splitlines())
        block = "".join(line[4:] + "\n" for line in match.group(1).splitlines())
        for printed, here in places:
            text, block = text.replace(printed, here), block.replace(printed, here)
        (folder / "ductwright-ssh").write_text(text)
        os.chmod(folder / "ductwright-ssh", 0o755)
        return block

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
        config = folder / "sshd_config"
        # The machine's side of the test's own sshd; the caller's account is the README's Match block.
        config.write_text("\n".join([
            "Port %d" % port, "ListenAddress 127.0.0.1", "HostKey %s" % (folder / "host_key"),
            "PidFile %s" % (folder / "sshd.pid"), "AuthorizedKeysFile %s" % (folder / "authorized_keys"),
            "StrictModes no", "UsePAM no", "KbdInteractiveAuthentication no",
            "PermitRootLogin prohibit-password", "AllowUsers %s" % self.user(), "PermitUserEnvironment no", ""])
            + self.readme_recipe(folder, node_folder))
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

    def ssh(self, folder, port, *options):
        caller = SshCaller(["ssh", "-F", "/dev/null", *options, "-p", str(port), "-i", str(folder / "caller_key"),
                            "-o", "IdentitiesOnly=yes", "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=no",
                            "-o", "UserKnownHostsFile=/dev/null", "-o", "LogLevel=ERROR",
                            "%s@127.0.0.1" % self.user()])
        self.addCleanup(caller.close)
        return caller

    def ssh_folders(self):
        folder = Path(tempfile.mkdtemp(prefix="dw-ssh-"))
        self.addCleanup(shutil.rmtree, folder, True)
        node_folder = folder / "node"
        node_folder.mkdir()
        return folder, node_folder, self.start_sshd(folder, node_folder)

    def test_a_telnet_player_logs_in_over_ssh_onto_the_same_board_once_at_a_time(self):
        folder, node_folder, port = self.ssh_folders()
        node = Node(self, folder=node_folder)
        telnet = TelnetCaller(node.port)
        self.addCleanup(telnet.close)
        register(telnet, "Grace Hopper")
        telnet.expect(b"Your Choice ?")

        def log_in():
            caller = self.ssh(folder, port, "-tt")
            caller.expect(b"Your name (1 to 25 characters): ")
            caller.type_and_expect("grace hopper\r", b"Password: ")
            caller.send("secret1\r")
            return caller

        refused = log_in()
        self.assertEqual(refused.expect(b"Goodbye.\r\n"),
                         b"*******\r\n\r\nGrace Hopper is playing on another line just now. Goodbye.\r\n")
        refused.wait_closed()
        telnet.type_and_expect("4", b"Returning you to")
        telnet.wait_closed()
        caller = log_in()
        caller.expect(b"Your Choice ?")
        self.assertRegex(caller.type_and_expect("2", b"Your Choice ?"), rb"Grace Hopper +\xe2\x94\x82  1/")
        caller.type_and_expect("4", b"Returning you to")
        caller.wait_closed()
        with sqlite3.connect(node_folder / "DUCTW.DB") as db:
            self.assertEqual(db.execute("SELECT name FROM players").fetchall(), [("Grace Hopper",)])
        self.assertRegex((node_folder / "ssh.log").read_text(), r"/node Grace Hopper: logged in\n")

    def test_a_connection_that_opens_no_session_is_closed(self):
        folder, _, port = self.ssh_folders()
        start = time.monotonic()
        idle = self.ssh(folder, port, "-N")
        self.assertIsNotNone(idle.process.wait(timeout=WAIT_SECONDS))
        self.assertLess(time.monotonic() - start, 30)

    def test_a_bbs_tunnels_to_the_rlogin_port_as_its_ssh_account(self):
        import rlogin_test
        node = rlogin_test.server(self)
        with open(node.folder / "DUCTW.BBS", "ab") as trusted:
            trusted.write(b"TUN | Tunnelled Board | SSH account %s\n" % self.user().encode())
        self.tunnel_port = node.port
        folder, _, port = self.ssh_folders()
        caller = self.ssh(folder, port, "-W", "127.0.0.1:%d" % node.port)
        caller.send("\0bbs\0Eve\0ansi-bbs/38400\0")
        caller.expect(b"Your Choice ?")
        caller.type_and_expect("4", b"Returning you to")
        caller.wait_closed()
        self.assertIn("rlogin from BBS TUN (Tunnelled Board)", "\n".join(node.door_log()))
        # The account has no session and may open nothing but the rlogin port.
        session = self.ssh(folder, port, "-T")
        self.assertNotEqual(session.process.wait(timeout=WAIT_SECONDS), 0)
        elsewhere = self.ssh(folder, port, "-W", "127.0.0.1:%d" % free_port())
        elsewhere.send("\0bbs\0Eve\0ansi\0")
        elsewhere.wait_closed()
        self.assertEqual(bytes(elsewhere.data), b"")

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
        folder, node_folder, port = self.ssh_folders()
        caller = self.ssh(folder, port, terminal)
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
        self.assertRegex(log, r" %s: registered a new player\n" % name)
        self.assertIn(name.encode(), (node_folder / "DUCTW.DAT").read_bytes())
        with sqlite3.connect(node_folder / "DUCTW.DB") as db:
            self.assertEqual(db.execute("SELECT name FROM players").fetchall(), [(name,)])

if __name__ == "__main__":
    suite_outcome.run(sys.argv)
