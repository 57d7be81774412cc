#!/usr/bin/env python3
# Exit 0 when two PNG files show the same picture: same size and the same
# colour at every pixel, whatever their bit depth, filters or compression.
# Given several pairs, prints the number (from 1) of each pair that differs.
# Reads the palette and greyscale/RGB(A) images of 1 to 8 bits a sample
# that the program writes, with the standard library only.
#
#   python3 bench/same_pixels.py A.png B.png [A2.png B2.png ...]
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(data, height, stride, step):
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = data[at]
        row = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(step, stride):
                row[i] = (row[i] + row[i - step]) & 255
        elif kind == 2:
            for i in range(stride):
                row[i] = (row[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = row[i - step] if i >= step else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = row[i - step] if i >= step else 0
                corner = previous[i - step] if i >= step else 0
                row[i] = (row[i] + paeth(left, previous[i], corner)) & 255
        elif kind != 0:
            raise ValueError("unknown row filter %d" % kind)
        rows.append(bytes(row))
        previous = row
    return rows


def samples(row, width, depth, channels):
    count = width * channels
    if depth == 8:
        return list(row[:count])
    per_byte = 8 // depth
    mask = (1 << depth) - 1
    values = []
    for byte in row:
        for k in range(per_byte):
            values.append((byte >> (8 - depth * (k + 1))) & mask)
    return values[:count]


def decode(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    at = 8
    idat = []
    palette = None
    header = None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if interlace != 0 or depth > 8:
        raise ValueError(path + ": interlaced or 16-bit images are not read here")
    channels = CHANNELS[colour]
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)
    rows = unfilter(zlib.decompress(b"".join(idat)), height, stride, step)
    picture = []
    if colour == 3:
        # Each byte of a row stands for 8 / depth pixels: a table from the
        # byte to their RGB bytes turns a row into colours at once.
        per_byte = 8 // depth
        colours = [bytes(palette[v]) if v < len(palette) else b"?" * 3 for v in range(1 << depth)]
        table = [b"".join(colours[v] for v in samples(bytes([byte]), per_byte, depth, 1)) for byte in range(256)]
        for row in rows:
            picture.append(b"".join(table[byte] for byte in row)[:width * 3])
    else:
        for row in rows:
            picture.append(tuple(samples(row, width, depth, channels)))
    return width, height, picture


def main():
    files = sys.argv[1:]
    if len(files) < 2 or len(files) % 2 != 0:
        print("usage: same_pixels.py A.png B.png [A2.png B2.png ...]", file=sys.stderr)
        return 2
    differing = 0
    for pair in range(len(files) // 2):
        a, b = files[2 * pair], files[2 * pair + 1]
        try:
            same = decode(a) == decode(b)
        except (OSError, ValueError, KeyError, zlib.error, struct.error, TypeError, IndexError) as problem:
            print("same_pixels: %s" % problem, file=sys.stderr)
            same = False
        if not same:
            differing += 1
            print(pair + 1)
    return 0 if differing == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
