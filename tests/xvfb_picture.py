#!/usr/bin/env python3
"""Compares what a window shows (an xwd dump) with a shot or with another dump; the other
window tests read their dumps through its Xwd.

  xvfb_picture.py shot DUMP PNG FACTOR   the dump is the shot enlarged FACTOR times (each
                                         pixel a FACTOR x FACTOR square) at its centre, the
                                         rest black
  xvfb_picture.py same DUMP OTHER        both dumps hold the same pixels
Exits 1 with the first pixel that differs and how many do.
"""
import struct
import sys
import zlib


class Xwd:
    """A dump of a window or the screen, its pixels read where they lie."""

    def __init__(self, path):
        self.data = open(path, "rb").read()
        h = struct.unpack(">25I", self.data[:100])
        size, self.order, bpp, self.line, ncolors = h[0], h[7], h[11], h[12], h[19]
        self.masks, self.width, self.height = h[14:17], h[20], h[21]
        self.step = bpp // 8
        self.offset = size + 12 * ncolors

    def pixel(self, x, y):
        """The pixel at (x, y) as 0xRRGGBB."""
        at = self.offset + y * self.line + x * self.step
        v = int.from_bytes(self.data[at:at + self.step], "little" if self.order == 0 else "big")
        r, g, b = ((v & m) * 255 // m for m in self.masks)
        return (r << 16) | (g << 8) | b


def read_xwd(path):
    d = Xwd(path)
    px, width, step, line = d.data[d.offset:], d.width, d.step, d.line
    rows = []
    for y in range(d.height):
        row = px[y * line:y * line + width * step]
        if d.order == 0:   # LSBFirst
            rows.append([int.from_bytes(row[x * step:x * step + 3], "little") for x in range(width)])
        else:
            rows.append([int.from_bytes(row[x * step:x * step + step], "big") & 0xFFFFFF for x in range(width)])
    return width, d.height, rows


def read_png(path):
    data = open(path, "rb").read()
    at, idat = 8, b""
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + n
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: not an 8-bit RGB(A) PNG")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    prev = bytearray(stride)
    rows = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        cur = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = cur[i - step] if i >= step else 0
            b = prev[i]
            c = prev[i - step] if i >= step else 0
            if kind == 1: cur[i] = (cur[i] + a) & 255
            elif kind == 2: cur[i] = (cur[i] + b) & 255
            elif kind == 3: cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([(cur[x * step] << 16) | (cur[x * step + 1] << 8) | cur[x * step + 2] for x in range(width)])
        prev = cur
    return width, height, rows


def compare(want, got, what):
    (ww, wh, wrows), (gw, gh, grows) = want, got
    if (ww, wh) != (gw, gh):
        sys.exit(f"{what}: {gw} x {gh}, not {ww} x {wh}")
    first, count = None, 0
    for y in range(wh):
        if wrows[y] == grows[y]:
            continue
        for x in range(ww):
            if wrows[y][x] != grows[y][x]:
                count += 1
                first = first or (x, y, wrows[y][x], grows[y][x])
    if count:
        x, y, w, g = first
        sys.exit(f"{what}: {count} pixels differ, the first at {x}, {y}: {g:06x}, not {w:06x}")


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "shot":
        dump = read_xwd(sys.argv[2])
        sw, sh, srows = read_png(sys.argv[3])
        factor = int(sys.argv[4])
        width, height = dump[0], dump[1]
        x0, y0 = (width - sw * factor) // 2, (height - sh * factor) // 2
        rows = [[0] * width for _ in range(height)]
        for y in range(sh * factor):
            src = srows[y // factor]
            rows[y0 + y][x0:x0 + sw * factor] = [src[x // factor] for x in range(sw * factor)]
        compare((width, height, rows), dump, f"{sys.argv[2]} against {sys.argv[3]} x {factor}")
    elif len(sys.argv) == 4 and sys.argv[1] == "same":
        want = read_xwd(sys.argv[2])
        if len({p for row in want[2] for p in row}) < 2:
            sys.exit(f"{sys.argv[2]}: one colour only")
        compare(want, read_xwd(sys.argv[3]), f"{sys.argv[3]} against {sys.argv[2]}")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
