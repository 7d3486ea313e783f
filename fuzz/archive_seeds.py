#!/usr/bin/env python3
"""Writes small seed archives for zorvane_archive_fuzz into the folder given
(default corpus/archive): tar, compressed tar, zip and stored RAR 4, plain and
with links (chains through ".", hard links, links out of the folder), folders
and a named pipe.

    python3 fuzz/archive_seeds.py corpus/archive
"""
import io
import os
import struct
import sys
import tarfile
import zipfile
import zlib


def tar_bytes(members, mode="w", fmt=tarfile.PAX_FORMAT):
    """members: (name, kind, data_or_target); kind is file, dir, sym, hard or fifo."""
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode=mode, format=fmt) as t:
        for name, kind, value in members:
            info = tarfile.TarInfo(name)
            info.mtime = 1577836800
            info.mode = 0o755 if kind == "dir" else 0o644
            data = None
            if kind == "file":
                data = value.encode()
                info.size = len(data)
            elif kind == "dir":
                info.type = tarfile.DIRTYPE
            elif kind == "sym":
                info.type = tarfile.SYMTYPE
                info.linkname = value
            elif kind == "hard":
                info.type = tarfile.LNKTYPE
                info.linkname = value
            elif kind == "fifo":
                info.type = tarfile.FIFOTYPE
            t.addfile(info, io.BytesIO(data) if data is not None else None)
    raw = out.getvalue()
    if mode != "w":
        return raw
    # The writer pads to 10 KiB; two zero blocks end the archive well enough
    # and keep the seed under the fuzzer's input size.
    end = len(raw.rstrip(b"\0"))
    end = (end + 511) // 512 * 512
    return raw[:end] + b"\0" * 1024


def zip_bytes(members, compression=zipfile.ZIP_STORED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compression) as z:
        for name, kind, value in members:
            info = zipfile.ZipInfo(name + ("/" if kind == "dir" else ""), (2020, 1, 1, 0, 0, 0))
            info.create_system = 3  # Unix, so that the mode below counts
            if kind == "sym":
                info.external_attr = (0o120777 << 16)
                z.writestr(info, value)
            elif kind == "dir":
                info.external_attr = (0o40755 << 16) | 0x10
                z.writestr(info, b"")
            else:
                info.external_attr = (0o100644 << 16)
                z.writestr(info, value)
    return out.getvalue()


def rar4_bytes(members):
    """A RAR 4 archive with stored members, as made on Windows: (name, data, folder)."""
    def block(rest):
        return struct.pack("<H", zlib.crc32(rest) & 0xFFFF) + rest

    out = b"Rar!\x1a\x07\x00"
    out += block(struct.pack("<BHHHI", 0x73, 0, 13, 0, 0))
    for name, data, folder in members:
        name = name.encode()
        head = struct.pack("<BHHIIBIIBBHI", 0x74, 0x8000 | (0xE0 if folder else 0), 32 + len(name),
                           len(data), len(data), 2, zlib.crc32(data), 0x50210000, 29, 0x30, len(name),
                           0x10 if folder else 0x20)
        out += block(head + name) + data
    return out + b"\xc4\x3d\x7b\x00\x40\x07\x00"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "corpus/archive"
    os.makedirs(folder, exist_ok=True)
    plain = [("Oview.exe", "file", "#!/bin/sh\n"), ("Data", "dir", ""), ("Data/clip.avi", "file", "frames")]
    chain = [("x", "sym", "."), ("y", "sym", "x/.."), ("Oview.exe", "sym", "y/private.sh")]
    through = [("x", "sym", "."), ("y", "sym", "x/.."), ("y/private.sh", "file", "evil")]
    hard = [("x", "sym", "."), ("y", "sym", "x/.."), ("Oview.exe", "hard", "y/private.sh")]
    inside = [("Oview.exe", "file", "program"), ("inside", "sym", "Oview.exe"), ("Newdb.exe", "hard", "Oview.exe")]
    odd = [("up", "sym", "../private.sh"), ("abs", "sym", "/tmp"), ("pipe", "fifo", ""), ("Data", "dir", "")]
    seeds = {
        "plain.tar": tar_bytes(plain),
        "plain-gnu.tar": tar_bytes(plain, fmt=tarfile.GNU_FORMAT),
        "plain.tar.gz": tar_bytes(plain, "w:gz"),
        "chain.tar": tar_bytes(chain),
        "through.tar": tar_bytes(through),
        "hard.tar": tar_bytes(hard),
        "inside.tar": tar_bytes(inside, fmt=tarfile.USTAR_FORMAT),
        "odd.tar": tar_bytes(odd, fmt=tarfile.USTAR_FORMAT),
        "plain.zip": zip_bytes(plain),
        "plain-deflate.zip": zip_bytes(plain, zipfile.ZIP_DEFLATED),
        "chain.zip": zip_bytes(chain),
        "through.zip": zip_bytes(through),
        "plain.rar": rar4_bytes([("Oview.exe", b"#!/bin/sh\n", False), ("Data", b"", True),
                                 ("Data\\clip.avi", b"frames", False)]),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    print(f"{len(seeds)} seeds in {folder}")


if __name__ == "__main__":
    main()
