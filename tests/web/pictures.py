# 640 x 480 pictures for the browser test: the runner's shots (8-bit RGB PNG, the picture
# as the user sees it), the canvas's RGBA bytes, the comparison of every pixel, and a PNG
# of a canvas to look at when they differ.
import struct
import zlib

WIDTH, HEIGHT = 640, 480


def decode_png(data, what="a picture"):
    """(width, height, RGB bytes) of a non-interlaced 8-bit RGB or RGBA PNG (the runner's
    shots, the browser's screenshots); the alpha is dropped."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % what)
    at, idat, width, height, channels = 8, b"", 0, 0, 3
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB or RGBA without interlacing is read" % what)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    n = channels
    stride = width * n
    out = bytearray(width * height * 3)
    previous = bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - n] if i >= n else 0
            up = previous[i]
            corner = previous[i - n] if i >= n else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        o = y * width * 3
        if n == 3:
            out[o:o + stride] = row
        else:
            out[o:o + width * 3:3], out[o + 1:o + width * 3:3], out[o + 2:o + width * 3:3] = \
                row[0::4], row[1::4], row[2::4]
        previous = row
    return width, height, bytes(out)


def read_png_rgb(path):
    """The pixels of a runner's shot as RGB bytes."""
    with open(path, "rb") as f:
        return decode_png(f.read(), path)[2]


def rgb_of_rgba(rgba):
    out = bytearray(WIDTH * HEIGHT * 3)
    out[0::3], out[1::3], out[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
    return bytes(out)


def differences(expected_rgb, actual_rgb):
    """How many pixels differ, and the first of them as (x, y, expected, actual)."""
    if len(actual_rgb) != len(expected_rgb):
        return WIDTH * HEIGHT, None
    count, first = 0, None
    for i in range(0, len(expected_rgb), 3):
        if expected_rgb[i:i + 3] != actual_rgb[i:i + 3]:
            count += 1
            if first is None:
                p = i // 3
                first = (p % WIDTH, p // WIDTH, expected_rgb[i:i + 3].hex(), actual_rgb[i:i + 3].hex())
    return count, first


def write_png_rgb(path, rgb):
    rows = b"".join(b"\0" + rgb[y * WIDTH * 3:(y + 1) * WIDTH * 3] for y in range(HEIGHT))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
