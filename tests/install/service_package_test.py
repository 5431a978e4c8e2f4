#!/usr/bin/env python3
# Why an install test: dpkg runs the maintainer scripts only in a real root (here an overlay of this one).
"""The Debian package installed as a sysop installs it, into a root of its
own: a copy-on-write overlay of this machine's root in a mount namespace of
the test's, where `dpkg -i` runs the maintainer scripts as on a real
system and every file they write lands in the overlay's upper folder. Then
the account and the node folder are there, the units verify and stay off,
the door started as each unit starts it serves a telnet caller, and the
page and a browser caller on the web port, and once the sysop has enabled
both ports, `dpkg --purge` leaves nothing of the package.

Run by CTest (tests/install/CMakeLists.txt) with DW_BUILD_DIR and DW_SOURCE_DIR set.
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path[:0] = [str(HERE), str(HERE.parent / "login")]
from install_test import WAIT_SECONDS, build_package  # noqa: E402
from login_test import TelnetCaller, play_one_load, register  # noqa: E402
import suite_outcome  # noqa: E402 (found through the path install_test sets)
from web_port_test import WebCaller  # noqa: E402

UNITS = "/usr/lib/systemd/system/"
NODE_FOLDER = "/var/lib/ductwright"
# What installing and purging may leave in the root: the account, which
# Debian keeps (its number never passes to someone else's files), and the
# bookkeeping of dpkg and man-db.
LEFT_BEHIND = ("etc/passwd", "etc/group", "etc/shadow", "etc/gshadow", "etc/.pwd.lock", "var/lib/dpkg/",
               "var/log/dpkg.log", "var/cache/man/", "var/cache/debconf/")


class PackageRoot:
    """A mount namespace whose overlay root takes the package; commands run
    in it by nsenter and chroot. Stopped by PID, which ends the mounts."""

    def __init__(self, test):
        self.folder = Path(tempfile.mkdtemp(prefix="dw-root-"))
        test.addCleanup(shutil.rmtree, self.folder, True)
        for name in ("upper", "work", "root"):
            (self.folder / name).mkdir()
        self.root, self.upper = self.folder / "root", self.folder / "upper"
        mounts = ("mount -t overlay overlay -o lowerdir=/,upperdir={0}/upper,workdir={0}/work {1} && "
                  "mount -t proc proc {1}/proc && mount --rbind /dev {1}/dev && mount -t tmpfs tmpfs {1}/run && "
                  "echo ready && exec sleep infinity").format(self.folder, self.root)
        self.holder = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c", mounts],
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        test.addCleanup(self.stop)
        if self.holder.stdout.readline() != b"ready\n":
            self.holder.wait(timeout=WAIT_SECONDS)
            test.skipTest("no overlay root can be mounted here: %s" % self.holder.stderr.read().decode().strip())

    def stop(self):
        if self.holder.poll() is None:
            self.holder.kill()
        self.holder.wait(timeout=WAIT_SECONDS)
        self.holder.stdout.close()
        self.holder.stderr.close()

    def command(self, *argv):
        return ["nsenter", "--target", str(self.holder.pid), "--mount", "chroot", str(self.root)] + list(argv)

    def run(self, *argv):
        """What a command that must succeed in the root writes to standard output."""
        done = subprocess.run(self.command(*argv), capture_output=True, text=True, timeout=WAIT_SECONDS * 2,
                              env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        if done.returncode != 0:
            raise AssertionError("%s: status %d\n%s%s" % (" ".join(argv), done.returncode, done.stdout, done.stderr))
        return done.stdout

    def path(self, name):
        """A path in the root as this process reaches it: through the namespace's own view."""
        return Path("/proc/%d/root" % self.holder.pid) / str(self.root).lstrip("/") / name.lstrip("/")


def unit_command(service, instance):
    """The door's command line as systemd starts it for one connection."""
    line = next(line for line in service.splitlines() if line.startswith("ExecStart="))
    return line[len("ExecStart="):].replace("%i", instance).split()


def setting(service, name):
    return next(line.partition("=")[2] for line in service.splitlines() if line.startswith(name + "="))


class ServicePackage(unittest.TestCase):
    def test_the_package_installs_a_service_that_serves_a_caller_and_purges_clean(self):
        if os.geteuid() != 0:
            self.skipTest("installing a package into a root of its own needs root")
        package = build_package(Path(tempfile.mkdtemp(prefix="dw-service-deb-")))[0]
        self.addCleanup(shutil.rmtree, package.parent, True)
        root = PackageRoot(self)
        root.run("dpkg", "-i", str(package))

        with self.subTest("the account and the node folder"):
            account = root.run("getent", "passwd", "ductwright").strip().split(":")
            self.assertEqual(account[4:], ["Ductwright door", NODE_FOLDER, "/usr/sbin/nologin"])
            self.assertLess(int(account[2]), 1000, "a system account")
            self.assertEqual(root.run("stat", "-c", "%U:%G %a", NODE_FOLDER).strip(), "ductwright:ductwright 750")

        with self.subTest("the configuration, a conffile the units name"):
            self.assertEqual(root.run("dpkg-query", "-W", "-f=${Conffiles}", "ductwright").split()[0],
                             "/etc/ductwright/DUCTW.CFG")
            for name in ("ductwright@.service", "ductwright-web@.service", "ductwright-rlogin@.service"):
                self.assertEqual(unit_command(root.path(UNITS + name).read_text(), "1")[-1], "/etc/ductwright/DUCTW.CFG")

        with self.subTest("the units verify and stay off"):
            verify = root.path("/run/dw-verify")
            verify.mkdir()
            for name in ("ductwright.socket", "ductwright-web.socket", "ductwright@.service", "ductwright-web@.service",
                         "ductwright-rlogin.socket", "ductwright-rlogin@.service"):
                shutil.copy(root.path(UNITS + name), verify / name.replace("@.", "@3."))
            units = ["/run/dw-verify/" + p.name for p in sorted(verify.iterdir())]
            self.assertEqual(root.run("systemd-analyze", "verify", "--man=no", *units), "")
            for unit in ("ductwright.socket", "ductwright-web.socket", "ductwright-rlogin.socket"):
                done = subprocess.run(root.command("systemctl", "is-enabled", unit), capture_output=True, text=True)
                self.assertEqual(done.stdout.strip(), "disabled", unit)

        with self.subTest("the door, started as its unit starts it, serves a caller"):
            self.serve_one_caller(root)
        with self.subTest("the web port's door, started as its unit starts it, serves the page and a caller"):
            self.serve_the_web_port(root)
        # The sysop enables the ports, as the README says, and they start at
        # every boot; purge takes the links too.
        for unit in ("ductwright.socket", "ductwright-web.socket"):
            root.run("systemctl", "enable", unit)
            self.assertTrue(root.path("/etc/systemd/system/sockets.target.wants/" + unit).is_symlink(), unit)

        root.run("dpkg", "--purge", "ductwright")
        self.assertFalse(root.path(NODE_FOLDER).exists())
        self.assertFalse(root.path("/etc/ductwright").exists())
        left = sorted(str(path.relative_to(root.upper)) for path in root.upper.rglob("*") if not path.is_dir())
        self.assertEqual([name for name in left if not name.startswith(LEFT_BEHIND)], [])
        self.assertEqual([name for name in left if "ductwright" in name], [])

    def start_doors(self, root, name, instance, count):
        """count connections, each as systemd's Accept=yes hands it over: the
        socket as standard input and output, the unit's user, folder and
        command line. Gives the port, the doors started so far and the unit."""
        service = root.path(UNITS + name).read_text()
        user, folder = setting(service, "User"), setting(service, "WorkingDirectory")
        argv = unit_command(service, instance)
        listener = socket.create_server(("127.0.0.1", 0))
        self.addCleanup(listener.close)
        doors = []

        def accept():
            for _ in range(count):
                connection, _ = listener.accept()
                with connection:
                    doors.append(subprocess.Popen(
                        root.command("chroot", "--userspec=%s:%s" % (user, user), "/", "env", "-C", folder, *argv),
                        stdin=connection, stdout=connection, stderr=subprocess.DEVNULL))

        acceptor = threading.Thread(target=accept, daemon=True)
        acceptor.start()
        self.addCleanup(lambda: [door.kill() for door in doors if door.poll() is None])
        return listener.getsockname()[1], doors, service

    def serve_one_caller(self, root):
        port, doors, service = self.start_doors(root, "ductwright@.service", "1-127.0.0.1:2323-127.0.0.1:40000", 1)
        user, folder = setting(service, "User"), setting(service, "WorkingDirectory")
        caller = TelnetCaller(port)
        self.addCleanup(caller.close)
        register(caller, "ada lovelace")
        play_one_load(caller)
        caller.type_and_expect("n", b"WANT TO SEE THE SCORES?")
        caller.send("n")
        caller.wait_closed()
        self.assertEqual(doors[0].wait(timeout=WAIT_SECONDS), 0)
        self.assertIn(b"Ada Lovelace", root.path(folder + "/DUCTW.DAT").read_bytes())
        self.assertEqual(root.run("stat", "-c", "%U", folder + "/DUCTW.DAT").strip(), user)

    def serve_the_web_port(self, root):
        """The page's file from the package's folder, then a browser's WebSocket
        whose caller registers and plays."""
        port, doors, service = self.start_doors(root, "ductwright-web@.service", "2-127.0.0.1:2324-127.0.0.1:40001", 2)
        folder = setting(service, "WorkingDirectory")
        with socket.create_connection(("127.0.0.1", port), timeout=WAIT_SECONDS) as connection:
            connection.sendall(b"GET / HTTP/1.1\r\nHost: localhost\r\n\r\n")
            answer = b""
            while chunk := connection.recv(65536):
                answer += chunk
        head, _, body = answer.partition(b"\r\n\r\n")
        self.assertEqual(head.split(b"\r\n")[0], b"HTTP/1.1 200 OK")
        self.assertEqual(body, root.path("/usr/share/ductwright/web/index.html").read_bytes())
        caller = WebCaller(port, "127.0.0.1", forwarded_for="198.51.100.7")
        self.addCleanup(caller.close)
        register(caller, "bea bell", telnet=False)
        play_one_load(caller)
        caller.type_and_expect("n", b"WANT TO SEE THE SCORES?")
        caller.send("n")
        caller.wait_closed()
        self.assertEqual([door.wait(timeout=WAIT_SECONDS) for door in doors], [0, 0])
        self.assertIn(b"Bea Bell", root.path(folder + "/DUCTW.DAT").read_bytes())


if __name__ == "__main__":
    suite_outcome.run(sys.argv)
