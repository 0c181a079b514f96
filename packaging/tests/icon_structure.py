#!/usr/bin/env python3
"""Prints the parts of an icon file that make_icons.sh decides, one per line.

For a PNG: its header (size, bit depth, colour type, interlacing) and any
chunk that would carry a time stamp or text. For an ICO: each directory entry
(size, bit count, PNG or bitmap). For an ICNS: each element's type, in order.
PNGs stored inside an ICO or ICNS are described like PNG files. Compressed
bytes, which change with the zlib or encoder version, are left out; the
pixels are compared separately.

Usage: icon_structure.py FILE
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Chunks holding a time or free text: the script must leave none in its files.
METADATA_CHUNKS = {b"tIME", b"tEXt", b"zTXt", b"iTXt", b"eXIf"}


class BadIcon(Exception):
    pass


def describe_png(data, indent=""):
    if not data.startswith(PNG_SIGNATURE):
        raise BadIcon("not a PNG stream")
    lines = []
    pos = len(PNG_SIGNATURE)
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            lines.append(
                f"{indent}png {width}x{height} depth {depth} colour type {colour} interlace {interlace}"
            )
        elif kind in METADATA_CHUNKS:
            key = body.split(b"\0", 1)[0].decode("latin-1") if kind != b"tIME" else ""
            lines.append(f"{indent}metadata chunk {kind.decode()} {key}".rstrip())
        elif kind == b"IEND":
            return lines
        pos += 12 + length
    raise BadIcon("PNG stream ends without IEND")


def describe_ico(data):
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if reserved != 0 or kind != 1:
        raise BadIcon("not an ICO file")
    lines = [f"ico {count} images"]
    for i in range(count):
        entry = data[6 + 16 * i : 22 + 16 * i]
        width, height, _, _, _, bits, size, offset = struct.unpack("<BBBBHHII", entry)
        image = data[offset : offset + size]
        stored = "png" if image.startswith(PNG_SIGNATURE) else "bitmap"
        lines.append(f"ico image {i}: {width or 256}x{height or 256} {bits} bits, {stored}")
        if stored == "png":
            lines += describe_png(image, "  ")
    return lines


def describe_icns(data):
    if data[:4] != b"icns":
        raise BadIcon("not an ICNS file")
    lines = []
    pos = 8
    while pos + 8 <= len(data):
        kind, length = struct.unpack(">4sI", data[pos : pos + 8])
        if length < 8:
            raise BadIcon(f"ICNS element at {pos} has length {length}")
        body = data[pos + 8 : pos + length]
        lines.append(f"icns element {kind.decode('latin-1')}")
        if body.startswith(PNG_SIGNATURE):
            lines += describe_png(body, "  ")
        pos += length
    return lines


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        data = f.read()
    try:
        if data.startswith(PNG_SIGNATURE):
            lines = describe_png(data)
        elif data[:4] == b"icns":
            lines = describe_icns(data)
        else:
            lines = describe_ico(data)
    except (BadIcon, struct.error) as e:
        sys.exit(f"icon_structure: {path}: {e}")
    print("\n".join(lines))


main()
