#!/usr/bin/env python3
"""Records what the door sends a caller and draws the README's pictures.

    python3 tools/record_screens.py [PROGRAM] [OUTDIR]

PROGRAM is the built door (build/ductwright), OUTDIR the folder for the
pictures (docs/images). The tool sets up a node folder with the sample
DUCTW.CFG and a DUCTW.DAT holding a few made-up players of this week, starts
the door with a DORINFO1.DEF caller on its standard input and output (a
socket, as a BBS connects a native door), plays one load by filling the grid,
and cuts the byte stream the caller received at four moments: the title
screen, a game in progress, the finished leak test and the score board. Each
cut, from the last screen clear on, is written as OUTDIR/NAME.ans (code page
437 ANSI, exactly the caller's bytes) and drawn by ansilove as OUTDIR/NAME.png.
Needs Debian's ansilove (apt-get install ansilove). The pieces are shuffled
from the clock, so every run shows another game.
"""
import datetime
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
CLEAR = b"\x1b[2J"
QUIET = 0.15  # seconds without output that count as "the door waits"
PATIENCE = 120  # seconds to wait for one screen before giving up


def serial_date(moment):
    """Days since 30 December 1899, with the time of day as the fraction."""
    delta = moment - datetime.datetime(1899, 12, 30)
    return delta.days + delta.seconds / 86400


def player(name, week_start, week_score, best_score, last_on, day_flags):
    """One 57-byte DUCTW.DAT record, little-endian, as the door keeps it."""
    return (name.encode("cp437").ljust(25)[:25] + struct.pack("<dii d", week_start, week_score, best_score, last_on)
            + day_flags.encode("ascii"))


def score_file(now):
    """A DUCTW.DAT of this week with last week's champion, the all-time high
    score and three players, so that the score board is not empty."""
    today = serial_date(now)
    weekday = (now.weekday() + 1) % 7 + 1  # 1 = Sunday ... 7 = Saturday
    week = today - weekday + 1
    played = "2" * weekday + "0" * (8 - weekday)
    rows = [player("Ida Plumb", week, 4150, 2300, week - 1, "22202000"),
            player("Hank Spigot", week - 63, 6925, 6925, week - 60, "22222220"),
            player("Otto Valve", week, 2875, 1750, today - 0.2, played),
            player("Faye Copper", week, 1650, 1650, today - 0.1, "2" + "0" * 7),
            player("Gus Fitting", week, 900, 900, today - 0.05, "2" + "0" * 7)]
    blank = player("No One Yet", week, 0, 0, week, "00000000")
    return b"".join(rows) + blank * (75 - len(rows))


class Caller:
    """The caller's end of the socket: keeps every byte the door sent."""

    def __init__(self, sock):
        self.sock = sock
        self.stream = bytearray()
        self.closed = False

    def read_for(self, seconds):
        end = time.monotonic() + seconds
        while not self.closed and time.monotonic() < end:
            self.sock.settimeout(max(end - time.monotonic(), 0.001))
            try:
                data = self.sock.recv(65536)
            except socket.timeout:
                return
            if not data:
                self.closed = True
            self.stream += data

    def settle(self):
        """Reads until the door has sent nothing for a moment."""
        while not self.closed:
            before = len(self.stream)
            self.read_for(QUIET)
            if len(self.stream) == before:
                return

    def wait_for(self, marker, since):
        """Reads until marker has arrived after offset since, then settles."""
        deadline = time.monotonic() + PATIENCE
        while marker not in self.stream[since:]:
            if self.closed or time.monotonic() > deadline:
                raise SystemExit("the door never sent %r" % marker)
            self.read_for(0.05)
        self.settle()

    def key(self, keys):
        start = len(self.stream)
        self.sock.sendall(keys)
        self.settle()
        return start

    def screen(self):
        """What the caller's screen was built from since its last clear."""
        return bytes(self.stream[self.stream.rfind(CLEAR):])


class Screen:
    """The caller's 80 x 25 characters, from the ANSI the door sends."""

    def __init__(self, stream):
        self.cells = [bytearray(b" " * 80) for _ in range(25)]
        row = column = 0
        i = 0
        while i < len(stream):
            byte = stream[i]
            if byte == 0x1B and stream[i + 1:i + 2] == b"[":
                j = i + 2
                while not 0x40 <= stream[j] <= 0x7E:
                    j += 1
                numbers = [int(n) if n.isdigit() else 0 for n in stream[i + 2:j].decode().split(";")]
                final = chr(stream[j])
                if final == "H":
                    row, column = max((numbers + [1])[0], 1) - 1, max((numbers + [1, 1])[1], 1) - 1
                elif final == "J":
                    self.cells = [bytearray(b" " * 80) for _ in range(25)]
                    row = column = 0
                i = j + 1
                continue
            if byte == 0x0D:
                column = 0
            elif byte == 0x0A:
                row = min(row + 1, 24)
            elif byte >= 0x20 and column < 80:
                self.cells[row][column] = byte
                column += 1
            i += 1

    def picture(self, row, column):
        """The two five-character lines at a 1-based screen position."""
        return bytes(self.cells[row - 1][column - 1:column + 4]), bytes(self.cells[row][column - 1:column + 4])


# The pieces' pictures (code page 437) and their openings: Left, Right, Up, Down.
PIECES = {(b"\xdc" * 5, b"\xdf" * 5): "LR",
          (b"\xdc\xdb\xdb\xdb\xdc", b"\xdf\xdb\xdb\xdb\xdf"): "LRUD",
          (b" \xdb\xdb\xdb ", b" \xdb\xdb\xdb "): "UD",
          (b" \xdc\xdc\xdc\xdc", b" \xdb\xdb\xdb\xdf"): "RD",
          (b" \xdb\xdb\xdb\xdc", b" \xdf\xdf\xdf\xdf"): "UR",
          (b"\xdc\xdb\xdb\xdb ", b"\xdf\xdf\xdf\xdf "): "UL",
          (b"\xdc\xdc\xdc\xdc ", b"\xdf\xdb\xdb\xdb "): "LD"}
STARTS = {(b"\xcc\xdc\xdc\xdc\xdc", b"\xcc\xdf\xdf\xdf\xdf"): "R",
          (b"\xdc\xdc\xdc\xdc\xb9", b"\xdf\xdf\xdf\xdf\xb9"): "L",
          (b" \xdb\xdb\xdb ", b"\xcd\xcf\xcf\xcf\xcd"): "U",
          (b"\xcd\xcb\xcb\xcb\xcd", b" \xdb\xdb\xdb "): "D"}
STEP = {"R": (0, 1), "L": (0, -1), "U": (-1, 0), "D": (1, 0)}
OPPOSITE = {"R": "L", "L": "R", "U": "D", "D": "U"}
NOW_BOX = (8, 21)  # where the current piece is shown


def cell_picture(screen, cell):
    row, column = cell
    return screen.picture(2 * (row + 1), 23 + 5 * (column + 1))


def on_grid(cell):
    return 0 <= cell[0] < 10 and 0 <= cell[1] < 10


def lay_pipe(caller, out):
    """Lays a pipe from the start pipe's outlet with the pieces that fit,
    placing the others far away or throwing them off, then ends the load."""
    screen = Screen(caller.screen())
    start = next((r, c) for r in range(10) for c in range(10) if cell_picture(screen, (r, c)) in STARTS)
    moving = STARTS[cell_picture(screen, start)]
    head = (start[0] + STEP[moving][0], start[1] + STEP[moving][1])
    taken, laid, used, killed = {start}, 0, 0, 0

    def place(cell):
        caller.key(b"ABCDEFGHIJ"[cell[0]:cell[0] + 1])
        caller.key(b"0123456789"[cell[1]:cell[1] + 1])
        caller.key(b"Y")
        taken.add(cell)

    while used < 110 and laid < 30:
        entry = OPPOSITE[moving]
        ways = [w for w in STEP if w != entry and on_grid((head[0] + STEP[w][0], head[1] + STEP[w][1]))
                and (head[0] + STEP[w][0], head[1] + STEP[w][1]) not in taken]
        if not ways:
            break  # walled in: the fluid will stop here anyway
        openings = PIECES.get(Screen(caller.stream).picture(*NOW_BOX), "")
        exit_way = moving if openings == "LRUD" else openings.replace(entry, "")
        if entry in openings and exit_way in ways:
            place(head)
            head, moving, laid = (head[0] + STEP[exit_way][0], head[1] + STEP[exit_way][1]), exit_way, laid + 1
            if laid == 14:
                draw("game", caller.screen(), out)
        elif killed < 20:
            caller.key(b"K")
            killed += 1
        else:
            free = [(r, c) for r in range(10) for c in range(10) if (r, c) not in taken and (r, c) != head]
            place(max(free, key=lambda cell: abs(cell[0] - head[0]) + abs(cell[1] - head[1])))
        used += 1
    caller.key(b"X")
    caller.key(b"Y")


def draw(name, data, out):
    ans = out / (name + ".ans")
    ans.write_bytes(data)
    subprocess.run(["ansilove", "-q", "-o", str(out / (name + ".png")), str(ans)], check=True,
                   stdout=subprocess.DEVNULL)
    print("drew", out / (name + ".png"))


def play(caller, out):
    caller.wait_for(b"Your Choice ?", 0)
    draw("title", caller.screen(), out)

    caller.wait_for(b"Enter Your Co-ordinates", caller.key(b"3"))
    lay_pipe(caller, out)

    caller.wait_for(b"Play Another One? ", 0)
    draw("leak", caller.screen(), out)
    start = caller.key(b"N")
    while b"WANT TO SEE THE SCORES?" not in caller.stream[start:]:
        if b"Play Another Day  ? " in caller.stream[start:]:
            start = caller.key(b"N")
        caller.read_for(0.1)
        if caller.closed:
            raise SystemExit("the door ended before it offered the scores")
    caller.settle()
    caller.wait_for(b"ey", caller.key(b"Y"))  # "Press Any Key" under the board
    draw("scores", caller.screen(), out)
    caller.key(b" ")
    caller.read_for(10)


def main():
    program = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "ductwright").resolve()
    out = Path(sys.argv[2] if len(sys.argv) > 2 else ROOT / "docs" / "images").resolve()
    if shutil.which("ansilove") is None:
        raise SystemExit("ansilove is missing: apt-get install ansilove")
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="dw-record-") as folder:
        node = Path(folder)
        shutil.copy(ROOT / "share" / "DUCTW.CFG", node)
        (node / "DUCTW.DAT").write_bytes(score_file(datetime.datetime.now()))
        # COM1 with a socket on standard input: the caller is on standard
        # input and output, as a Linux BBS runs a native door.
        (node / "DORINFO1.DEF").write_bytes(b"\r\n".join(
            [b"DUCTWRIGHT TEST BBS", b"LOCAL", b"SYSOP", b"COM1", b"38400 BAUD,N,8,1", b" 0", b"ROSA",
             b"O'HARA", b"SPRINGFIELD, IL", b"1", b"50", b"30", b"-1", b""]))
        ours, theirs = socket.socketpair()
        door = subprocess.Popen([str(program), "DORINFO1.DEF"], cwd=node, stdin=theirs, stdout=theirs)
        theirs.close()
        try:
            play(Caller(ours), out)
        finally:
            ours.close()
            door.wait(timeout=30)


if __name__ == "__main__":
    main()
