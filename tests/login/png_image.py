"""The pixels of a PNG as Chromium writes its screenshots: 8 bits a sample,
RGB or RGBA, not interlaced."""
import struct
import zlib


class PngImage:
    def __init__(self, data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        chunks, at = {}, 8
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
            at += 12 + length
        self.width, self.height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
        if depth != 8 or colour not in (2, 6) or interlace:
            raise ValueError("a PNG of depth %d, colour type %d, interlace %d" % (depth, colour, interlace))
        self.channels = 3 if colour == 2 else 4
        self.rows = self._unfiltered(zlib.decompress(b"".join(chunks[b"IDAT"])))

    def _unfiltered(self, raw):
        stride, step = self.width * self.channels, self.channels
        rows, previous = [], bytearray(stride)
        for y in range(self.height):
            kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for x in range(stride):
                left = line[x - step] if x >= step else 0
                up, corner = previous[x], previous[x - step] if x >= step else 0
                if kind == 1:
                    line[x] = (line[x] + left) & 255
                elif kind == 2:
                    line[x] = (line[x] + up) & 255
                elif kind == 3:
                    line[x] = (line[x] + (left + up) // 2) & 255
                elif kind == 4:
                    estimate = left + up - corner
                    nearest = min((abs(estimate - left), 0, left), (abs(estimate - up), 1, up),
                                  (abs(estimate - corner), 2, corner))[2]
                    line[x] = (line[x] + nearest) & 255
            rows.append(bytes(line))
            previous = line
        return rows

    def pixel(self, x, y):
        """The (red, green, blue) at a pixel."""
        at = x * self.channels
        return tuple(self.rows[y][at:at + 3])
