#!/usr/bin/env python3
"""Writes the seeds of zorvane_folder_fuzz into the folder named: class folders
as the target reads its input (an entry a file: kind, name, content), small
enough for its -max_len.

    python3 fuzz/folder_seeds.py corpus/folder
"""
import os
import struct
import sys
import zlib

INFO, CARD, PICTURE, SOUND, FILE, LINK, FOLDER, PIPE = range(8)
UPPER = 8        # the extension in capitals
LINK_EXT = 16    # a link's, folder's or pipe's extension: LINK_EXT * (0 .zcd, 1 .bmp, 2 .snd)
LINK_TO = 64     # a link's target: LINK_TO * (0 outside, 1 nothing, 2 the folder, 3 the information file)


def entry(kind, name=b"", content=b"", flags=0):
    return bytes([kind | flags, len(name)]) + name + struct.pack("<H", len(content)) + content


def card(position, *values):
    return b"".join(b'"' + v + b'"\r\n' for v in [position, *values])


INFO_PETS = (b" 3 \r\n 1 \r\n\"none\"\r\n\"Name\"\r\n\"Abc\"\r\nFalse\r\n\"Legs\"\r\n\"123\"\r\nFalse\r\n"
             b"\"Colour\"\r\n\"Abc\"\r\nFalse\r\nRW\r\nVER=\"1.1.0\"\r\n")
INFO_NO_PICTURES = INFO_PETS.replace(b" 1 \r\n", b" 2 \r\n", 1)


def bmp(width, height, colour):
    stride = (width * 3 + 3) // 4 * 4
    row = bytes(colour) * width + bytes(stride - width * 3)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def png(width, height, colour):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(colour) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


GIF = bytes.fromhex("47494638396102000200800000ff00000000ff2c00000000020002000002028c5300003b")


def wav(samples):
    data = bytes(128 + (i % 16) * 4 for i in range(samples))
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 8000, 8000, 1, 8) + b"data" + struct.pack("<I", len(data)) + data)


SEEDS = {
    "seed-pets": [
        entry(INFO, content=INFO_PETS),
        entry(CARD, b"CATSKXQA", card(b"01000080", b"Tiger", b"4", b"Orange")),
        entry(PICTURE, b"CATSKXQA", bmp(16, 12, (0, 128, 255))),
        entry(SOUND, b"CATSKXQA", wav(200)),
        entry(CARD, b"DOGPWLMZ", card(b"02200080", b"Rex", b"4", b"Brown")),
        entry(PICTURE, b"DOGPWLMZ", png(16, 12, (90, 60, 20))),
        entry(CARD, b"HENBTRYU", card(b"03400080", b"Henrietta", b"2", b"White")),
        entry(PICTURE, b"HENBTRYU", GIF),
    ],
    "seed-windows-names-alike-but-for-case": [
        entry(INFO, content=INFO_PETS),
        entry(CARD, b"CATSKXQA", card(b"01000080", b"Tiger", b"4", b"Orange"), UPPER),
        entry(PICTURE, b"catskxqa", bmp(8, 6, (0, 0, 255)), UPPER),
        entry(SOUND, b"CatsKxqa", wav(64), UPPER),
        entry(CARD, b"twin", card(b"02000080", b"Twin", b"3", b"Grey")),
        entry(CARD, b"TWIN", card(b"03000080", b"TWIN", b"3", b"Grey")),
        entry(SOUND, b"twin", wav(32), UPPER),
        entry(CARD, b"CATSKXQA - Copy", card(b"04000080", b"Copy", b"4", b"Orange")),
    ],
    "names-no-card-can-have": [
        entry(INFO, content=INFO_PETS),
        entry(CARD, b"GOOD", card(b"01000080", b"Good", b"1", b"Red")),
        entry(CARD, b"\\", card(b"02000080", b"empty base", b"1", b"Red")),
        entry(CARD, b"a\\b", card(b"02000080", b"separator", b"1", b"Red")),
        entry(CARD, b"K\xe4tzchen", card(b"02000080", b"Latin-1", b"1", b"Red")),
        entry(CARD, b"\xed\xa0\x80", card(b"02000080", b"surrogate", b"1", b"Red")),
        entry(CARD, b".hidden", card(b"02000080", b"hidden", b"1", b"Red")),
        entry(FILE, b".zcd", card(b"02000080", b"only an extension", b"1", b"Red")),
    ],
    "links-folders-and-pipes": [
        entry(INFO, content=INFO_PETS),
        entry(CARD, b"PIPED", card(b"01000080", b"Piped", b"1", b"Red")),
        entry(PIPE, b"PIPED", flags=LINK_EXT * 1),
        entry(PIPE, b"PIPED", flags=LINK_EXT * 2),
        entry(LINK, b"OUTSIDE", flags=LINK_TO * 0 + LINK_EXT * 0),
        entry(LINK, b"NOTHING", flags=LINK_TO * 1 + LINK_EXT * 0),
        entry(LINK, b"FOLDER", flags=LINK_TO * 2 + LINK_EXT * 0),
        entry(CARD, b"LINKED", card(b"03000080", b"Linked picture", b"1", b"Red")),
        entry(LINK, b"LINKED", flags=LINK_TO * 3 + LINK_EXT * 1),
        entry(FOLDER, b"DIR", flags=LINK_EXT * 0),
    ],
    "cards-without-pictures-and-a-damaged-design": [
        entry(INFO, content=INFO_NO_PICTURES[:60]),
        entry(CARD, b"ONE", card(b"00000000", b"No place")),
        entry(CARD, b"TWO", b'"01000100"\r\n"cut sh'),
        entry(CARD, b"THREE", b""),
    ],
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, entries in SEEDS.items():
        with open(os.path.join(sys.argv[1], name), "wb") as out:
            out.write(b"".join(entries))
    print(f"{len(SEEDS)} seeds written to {sys.argv[1]}", file=sys.stderr)


if __name__ == "__main__":
    main()
