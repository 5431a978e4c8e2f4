#!/usr/bin/env python3
# Why a login test: nginx, TLS and a browser reach the built program only through real sockets.
"""The web port as callers meet it: the door behind systemd-socket-activate
with the web unit's command line, nginx in front with TLS (the packaged
site, a throwaway certificate, all on loopback), WebSocket callers from
their own loopback addresses, and headless Chromium over https, on a
phone's screen and looking at the shade glyphs' dots.

Run by CTest (tests/login/CMakeLists.txt) with DW_BUILD_DIR and DW_SOURCE_DIR
set; the one argument names the suite to run.
"""
import base64
import hashlib
import os
import re
import shutil
import socket
import ssl
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
import suite_outcome  # noqa: E402
from login_test import (BUILD, NAME_PROMPT, SOURCE, WAIT_SECONDS, Node, TelnetCaller, WebPage,  # noqa: E402
                        cells, free_port, register)

WEB_SERVICE = "ductwright-web@.service"
WEB_INSTANCE = "3-127.0.0.1:2324-127.0.0.1:41000"
ACCEPT_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
REFUSED = b"New players cannot register just now."
SLOWED = b"Too many wrong passwords lately"
MENU = b"Your Choice ?"


class Proxy:
    """nginx with the packaged site on loopback ports: TLS with a throwaway
    certificate for 127.0.0.1, in front of the door's web port."""

    def __init__(self, test, door_port):
        self.program = shutil.which("nginx") or "/usr/sbin/nginx"
        if not os.path.exists(self.program):
            test.skipTest("nginx is not installed")
        self.folder = Path(tempfile.mkdtemp(prefix="dw-nginx-"))
        test.addCleanup(shutil.rmtree, self.folder, True)
        self.certificate, key = self.folder / "cert.pem", self.folder / "key.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", str(key), "-out", str(self.certificate)],
                       check=True, capture_output=True, timeout=WAIT_SECONDS)
        self.port, plain_port = free_port(), free_port()
        site = (SOURCE / "share" / "ductwright" / "nginx-site.conf").read_text()
        for packaged, here in (("listen 443 ssl;", "listen 127.0.0.1:%d ssl;" % self.port),
                               ("listen 80;", "listen 127.0.0.1:%d;" % plain_port),
                               ("listen [::]:443 ssl;", ""), ("listen [::]:80;", ""),
                               ("/etc/ssl/certs/ductwright.pem", str(self.certificate)),
                               ("/etc/ssl/private/ductwright.key", str(key)),
                               ("proxy_pass http://127.0.0.1:2324;", "proxy_pass http://127.0.0.1:%d;" % door_port)):
            test.assertEqual(site.count(packaged), 1, packaged)
            site = site.replace(packaged, here)
        (self.folder / "site.conf").write_text(site)
        temporary = " ".join("%s_temp_path %s/%s;" % (kind, self.folder, kind)
                             for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        # The workers run as nobody where the test is root: nothing of the
        # page goes through a temporary file of this root-only folder.
        (self.folder / "nginx.conf").write_text(
            "worker_processes 1;\npid %s/nginx.pid;\nerror_log %s/error.log warn;\nevents { worker_connections 256; }\n"
            "http { access_log off; %s proxy_max_temp_file_size 0; include %s/site.conf; }\n"
            % (self.folder, self.folder, temporary, self.folder))
        self.process = subprocess.Popen(
            [self.program, "-p", str(self.folder), "-e", str(self.folder / "error.log"), "-c",
             str(self.folder / "nginx.conf"), "-g", "daemon off;"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        test.addCleanup(self.stop)
        end = time.monotonic() + WAIT_SECONDS
        while not WebPage.accepts(self.port):
            if self.process.poll() is not None or time.monotonic() > end:
                raise AssertionError("nginx does not listen:\n" + self.log())
            time.sleep(0.05)

    def log(self):
        path = self.folder / "error.log"
        return path.read_text(errors="replace") if path.exists() else ""

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=WAIT_SECONDS)

    def tls(self):
        """A client's TLS that checks the proxy's certificate."""
        context = ssl.create_default_context(cafile=str(self.certificate))
        return context


class WebCaller(TelnetCaller):
    """A browser's WebSocket, from a loopback source address of its own,
    straight to the door's port or through the proxy's TLS."""

    def __init__(self, port, source, tls=None, forwarded_for=None):
        raw = socket.create_connection(("127.0.0.1", port), timeout=WAIT_SECONDS, source_address=(source, 0))
        self.socket = tls.wrap_socket(raw, server_hostname="127.0.0.1") if tls else raw
        self.data, self.mark, self.closed, self._pending = bytearray(), 0, False, bytearray()
        key = base64.b64encode(os.urandom(16)).decode()
        head = ("GET /websockify HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: binary\r\n" % (port, key))
        if forwarded_for:
            head += "X-Forwarded-For: %s\r\n" % forwarded_for
        self.socket.sendall((head + "\r\n").encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.socket.recv(4096)
            if not chunk:
                raise AssertionError("the web port closed before its answer: %r" % answer)
            answer += chunk
        head, _, rest = answer.partition(b"\r\n\r\n")
        lines = head.split(b"\r\n")
        accept = base64.b64encode(hashlib.sha1((key + ACCEPT_GUID).encode()).digest())
        if not lines[0].startswith(b"HTTP/1.1 101 ") or b"Sec-WebSocket-Accept: " + accept not in lines:
            raise AssertionError("no WebSocket: %r" % head)
        self._take(rest)

    def send_raw(self, data):
        mask = os.urandom(4)
        length = len(data)
        size = bytes([0x80 | length]) if length < 126 else bytes([0x80 | 126]) + struct.pack(">H", length)
        self.socket.sendall(b"\x82" + size + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def send(self, text):
        self.send_raw(text.encode("latin-1") if isinstance(text, str) else text)

    def _take(self, raw):
        """The server's frames, unmasked: their data into self.data; a close ends it."""
        self._pending += raw
        while len(self._pending) >= 2:
            opcode, length, at = self._pending[0] & 0x0F, self._pending[1] & 0x7F, 2
            if length >= 126:
                at = 4 if length == 126 else 10
                if len(self._pending) < at:
                    return
                length = int.from_bytes(self._pending[2:at], "big")
            if len(self._pending) < at + length:
                return
            payload = bytes(self._pending[at:at + length])
            del self._pending[:at + length]
            if opcode in (0, 1, 2):
                self.data += payload
            elif opcode == 8:
                self.closed = True


def log_in(caller, name, password="secret1"):
    caller.expect(NAME_PROMPT)
    caller.type_and_expect(name + "\r", b"Password: ")
    caller.send(password + "\r")


def wrong_guesses(caller, name, count):
    caller.expect(NAME_PROMPT)
    caller.type_and_expect(name + "\r", b"Password: ")
    for _ in range(count):
        caller.type_and_expect("wrong-one\r", b"Wrong password.")


def leave(caller):
    caller.type_and_expect("4", b"Returning you to")
    caller.wait_closed()


class WebPort(unittest.TestCase):
    """WebSocket callers by their own addresses: through the trusted proxy,
    which names each, and straight to the port, where a forwarded address
    is the caller's own word. One new player an hour from an address."""

    def setUp(self):
        self.node = Node(self, service=WEB_SERVICE, instance=WEB_INSTANCE, options=["--new-players-per-address=1"])

    def caller(self, source, proxy=None, forwarded_for=None):
        port = proxy.port if proxy else self.node.port
        caller = WebCaller(port, source, proxy.tls() if proxy else None, forwarded_for)
        self.addCleanup(caller.close)
        return caller

    def test_callers_through_the_proxy_get_separate_quotas_and_waits(self):
        proxy = Proxy(self, self.node.port)
        # A forged header goes through nginx, which adds the address it heard from.
        first = self.caller("127.10.0.2", proxy, forwarded_for="198.51.100.9")
        register(first, "Ada Lovelace", telnet=False)
        first.expect(MENU)
        leave(first)
        again = self.caller("127.10.0.2", proxy)
        again.expect(NAME_PROMPT)
        again.type_and_expect("Bea Bell\r", REFUSED)
        other = self.caller("127.20.0.3", proxy)
        register(other, "Cy Young", telnet=False)
        other.expect(MENU)
        leave(other)
        third = self.caller("127.30.0.4", proxy)
        register(third, "Di Prince", telnet=False)
        third.expect(MENU)
        leave(third)
        self.assertEqual([name for name, _ in self.node.players()], ["Ada Lovelace", "Cy Young", "Di Prince"])

        # Wrong guesses from the first address slow that address, not the other one.
        guesser = self.caller("127.10.0.2", proxy)
        wrong_guesses(guesser, "Ada Lovelace", 3)
        guesser.wait_closed()
        # (Two players at once: one call per player would turn the second of one away.)
        slowed = self.caller("127.10.0.2", proxy)
        log_in(slowed, "Di Prince")
        slowed.expect(SLOWED)
        player = self.caller("127.20.0.3", proxy)
        log_in(player, "Cy Young")
        started = time.monotonic()
        self.assertNotIn(SLOWED, player.expect(MENU))
        self.assertLess(time.monotonic() - started, 1.0)
        slowed.expect(MENU)
        leave(player)
        leave(slowed)

        log = "\n".join(self.node.door_log())
        self.assertIn("127.10.0.2", log)
        self.assertNotIn("198.51.100.9", log)
        self.assertNotIn("127.0.0.1", log)

    def test_the_proxy_gives_one_address_8_connections_as_the_telnet_port_does(self):
        proxy = Proxy(self, self.node.port)
        callers = [self.caller("127.50.0.2", proxy) for _ in range(8)]
        for caller in callers:
            caller.expect(NAME_PROMPT)
        with self.assertRaisesRegex(AssertionError, "HTTP/1.1 503 "):
            self.caller("127.50.0.2", proxy)
        self.caller("127.60.0.3", proxy).expect(NAME_PROMPT)

    def test_a_forwarded_address_from_an_untrusted_peer_is_ignored(self):
        first = self.caller("127.30.0.4", forwarded_for="198.51.100.7")
        register(first, "Dee Dee", telnet=False)
        first.expect(MENU)
        leave(first)
        # Another forwarded address from the same peer is still that peer.
        again = self.caller("127.30.0.4", forwarded_for="198.51.100.8")
        again.expect(NAME_PROMPT)
        again.type_and_expect("Eve Early\r", REFUSED)
        other = self.caller("127.40.0.5")
        register(other, "Fay Fern", telnet=False)
        other.expect(MENU)
        leave(other)
        self.assertEqual([name for name, _ in self.node.players()], ["Dee Dee", "Fay Fern"])
        log = "\n".join(self.node.door_log())
        self.assertRegex(log, r"new players are used up \(from 127\.30\.0\.4\)")
        self.assertNotIn("198.51.100", log)

    def test_the_port_serves_the_page_files_and_nothing_else(self):
        def ask(path):
            with socket.create_connection(("127.0.0.1", self.node.port), timeout=WAIT_SECONDS) as connection:
                connection.sendall(("GET %s HTTP/1.1\r\nHost: x\r\n\r\n" % path).encode())
                answer = b""
                while chunk := connection.recv(65536):
                    answer += chunk
                return answer
        for path, file in (("/", "index.html"), ("/ductwright.js", "ductwright.js"), ("/xterm.css", "xterm.css")):
            with self.subTest(path=path):
                head, _, body = ask(path).partition(b"\r\n\r\n")
                self.assertEqual(head.split(b"\r\n")[0], b"HTTP/1.1 200 OK")
                self.assertEqual(body, (BUILD / "web" / file).read_bytes())
        for path in ("/DUCTW.DB", "/../DUCTW.CFG", "/web/index.html"):
            with self.subTest(path=path):
                self.assertEqual(ask(path).split(b"\r\n")[0], b"HTTP/1.1 404 Not Found")
        # A request answered lost no call: the sysop's log says nothing of it.
        self.assertEqual(self.node.door_log(), [])


class BrowserOverTls(WebPage):
    """The page through nginx over https, in Chromium, which trusts no
    throwaway certificate and is told to let this one pass."""

    BROWSER_FLAGS = ("--ignore-certificate-errors",)

    def before_page(self):
        self.proxy = Proxy(self, self.node.port)

    def page_url(self):
        return "https://127.0.0.1:%d/" % self.proxy.port

    def test_the_page_over_https_plays_a_load_on_wss(self):
        self.log_in()
        self.assertEqual(self.browser.evaluate("window.ductwright.url"), "wss://127.0.0.1:%d/websockify" % self.proxy.port)
        self.keys_until("3", "Grid Row(A-J)")
        self.keys_until("b0", "Sure  (Y/N)")
        self.keys_until("y", "Grid Row(A-J)")
        self.wait_for_rows(lambda rows: cells(rows, 6, 2, 14) == "Pipes Used: 1 ", "one pipe used")
        for keys, wanted in (("xy", "Play Another One?"), ("n", "WANT TO SEE THE SCORES?"), ("y", "Press Any Key")):
            board = self.keys_until(keys, wanted)
        self.assertTrue(any("Ada Lovelace" in row for row in board), "\n".join(board))
        self.node.wait_until_saved("Ada Lovelace")
        self.assertEqual([name for name, _ in self.node.players()], ["Ada Lovelace"])


class Phone(WebPage):
    """A phone's screen, 390 x 844, with touch and no keyboard, upright and turned."""

    PORTRAIT = (390, 844)

    def open_page(self):
        self.browser.open("about:blank")
        self.emulate(*self.PORTRAIT)
        self.browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.browser.call("Page.navigate", url=self.page_url())

    def emulate(self, width, height):
        self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                          mobile=True, screenOrientation={"type": "portraitPrimary" if height > width else
                                                          "landscapePrimary", "angle": 0 if height > width else 90})

    def layout(self):
        return self.browser.evaluate(
            "(() => { const g = window.ductwright.grid(); const k = document.getElementById('keys')"
            ".getBoundingClientRect(); return Object.assign(g, {width: innerWidth, height: innerHeight, "
            "keys: [k.left, k.top, k.right, k.bottom], shown: getComputedStyle(document.getElementById('keys'))"
            ".display}); })()")

    def wait_for_layout(self, width, holds):
        end = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < end:
            box = self.layout()
            if box["width"] == width and holds(box):
                return box
            time.sleep(0.1)
        raise AssertionError("the page never settled at %d wide: %s" % (width, self.layout()))

    def tap(self, label):
        centre = self.browser.evaluate(
            "(() => { const b = [...document.querySelectorAll('#keys button')].find(b => b.textContent === %r);"
            " const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()" % label)
        point = {"x": centre[0], "y": centre[1]}
        self.browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
        self.browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def test_the_screen_fills_the_phone_and_the_key_row_plays(self):
        self.log_in()
        upright = self.wait_for_layout(390, lambda box: box["shown"] != "none")
        self.browser.screenshot(self.shots / "phone-portrait.png")
        # Upright the cells take the width, to the whole pixel (a pixel more
        # for each would not fit beside the frame); the keys sit under them.
        self.assertLessEqual(upright["left"] + 80 * upright["cellWidth"], 390)
        self.assertGreater(80 * (upright["cellWidth"] + 1), 390 - 4)
        self.assertGreaterEqual(upright["keys"][1], upright["top"] + 25 * upright["cellHeight"])
        self.assertLessEqual(upright["keys"][3], 844)

        self.emulate(844, 390)
        turned = self.wait_for_layout(844, lambda box: box["cellWidth"] >= 8)
        print("cells %g x %g upright, %g x %g turned" % (upright["cellWidth"], upright["cellHeight"],
                                                         turned["cellWidth"], turned["cellHeight"]))
        # Turned, every cell is at least 8 pixels wide, the whole screen in
        # the window, the keys beside it.
        self.assertLessEqual(turned["left"] + 80 * turned["cellWidth"], turned["keys"][0])
        self.assertLessEqual(turned["top"] + 25 * turned["cellHeight"], 390)
        self.assertGreaterEqual(turned["top"], 0)
        self.assertLessEqual(turned["keys"][2], 844)

        focused = "document.activeElement === window.ductwright.input"
        for label, wanted in (("3", "Grid Row(A-J)"), ("B", "Grid Column(0-9)"), ("0", "Sure  (Y/N)"),
                              ("Y", "Grid Row(A-J)")):
            self.tap(label)
            self.wait_for_row(wanted)
        rows = self.wait_for_rows(lambda rows: cells(rows, 6, 2, 14) == "Pipes Used: 1 ", "one pipe used")
        self.assertTrue(self.browser.evaluate(focused), "the key row took the terminal's focus")
        self.browser.screenshot(self.shots / "phone-landscape.png")
        self.assertTrue(any("Grid Row(A-J)" in row for row in rows))


class Shades(WebPage):
    """The three shade glyphs in their cells' colours, dot for dot as the
    PC's 8 x 16 font has them."""

    PATTERNS = {"\u2591": (0x11, 0x44), "\u2592": (0x55, 0xAA), "\u2593": (0xDD, 0x77)}
    FOREGROUND, BACKGROUND = (0x55, 0xFF, 0x55), (0x00, 0x00, 0xAA)

    def test_each_shade_has_the_fonts_dots(self):
        self.wait_for_row("Your name (1 to 25 characters):")
        shades = "".join(self.PATTERNS)
        self.browser.evaluate("window.ductwright.write(%r)" % ("\x1b[0m\x1b[2J\x1b[H\x1b[1;32;44m" + shades * 3
                                                               + "\x1b[0m\x1b[?25l"))
        self.wait_for_row(shades * 3)
        time.sleep(0.3)
        grid = self.browser.evaluate("window.ductwright.grid()")
        image = self.browser.screenshot(self.shots / "web-shades.png")
        for column, shade in enumerate(shades * 3, start=1):
            left, top, right, bottom = self.cells(image, grid, 1, column)
            # The dots' edges rounded half up, as the page rounds them.
            xs = [left + int(i * (right - left) / 8 + 0.5) for i in range(9)]
            ys = [top + int(i * (bottom - top) / 16 + 0.5) for i in range(17)]
            wrong = []
            for row in range(16):
                bits = self.PATTERNS[shade][row % 2]
                for dot in range(8):
                    if xs[dot + 1] == xs[dot] or ys[row + 1] == ys[row]:
                        continue  # a dot the cell's size leaves no pixel
                    wanted = self.FOREGROUND if bits & (0x80 >> dot) else self.BACKGROUND
                    if image.pixel(xs[dot], ys[row]) != wanted:
                        wrong.append((row, dot, image.pixel(xs[dot], ys[row])))
            self.assertEqual(wrong, [], "column %d, %s" % (column, shade))


if __name__ == "__main__":
    suite_outcome.run(sys.argv)
