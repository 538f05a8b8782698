#!/usr/bin/env python3
"""Writes the hostile half of png_corpus/: files that claim far more than
they hold, compression bombs, and texts under other keys. The other half is
pictures kvirla-render wrote. Run from this folder."""
import struct
import zlib

SIG = b"\x89PNG\r\n\x1a\n"
IHDR = struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0)
RECIPE = b"kvirla-render-recipe/1 Citrus plot"


def chunk(kind, data, length=None):
    length = len(data) if length is None else length
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", length) + kind + data + struct.pack(">I", crc)


def png(*chunks):
    idat = chunk(b"IDAT", zlib.compress(b"\0" + b"\0" * 48 * 16))
    return SIG + chunk(b"IHDR", IHDR) + b"".join(chunks) + idat + chunk(b"IEND", b"")


def write(name, data):
    with open("png_corpus/" + name, "wb") as f:
        f.write(data)


# A chunk that claims 2^31 - 1 bytes in a file of a few dozen.
for kind in (b"tEXt", b"zTXt", b"iTXt", b"sPLT"):
    write("claims-2g-" + kind.decode(),
          SIG + chunk(b"IHDR", IHDR) + struct.pack(">I", 0x7FFFFFFF) + kind + b"Kvirla\0")
# Texts under other keys that inflate to megabytes, before the recipe.
blanks = zlib.compress(b" " * (7 << 20), 9)
write("other-keys-bombs", png(*[chunk(b"zTXt", b"Comment%d\0\0" % i + blanks)
                                for i in range(3)], chunk(b"zTXt", b"Kvirla\0\0" + zlib.compress(RECIPE))))
# The recipe's own key as a bomb, compressed and international.
write("recipe-bomb-zTXt", png(chunk(b"zTXt", b"Kvirla\0\0" + zlib.compress(b" " * (64 << 20), 9))))
write("recipe-bomb-iTXt", png(chunk(b"iTXt", b"Kvirla\0\1\0\0\0" + zlib.compress(b" " * (64 << 20), 9))))
# A recipe whose checksum is wrong, and one whose stream stops short.
bad = bytearray(png(chunk(b"tEXt", b"Kvirla\0" + RECIPE)))
bad[len(SIG) + 25 + 8 + 10] ^= 0xFF  # inside the recipe's text
write("recipe-bad-crc", bytes(bad))
write("recipe-cut-stream", png(chunk(b"zTXt", b"Kvirla\0\0" + zlib.compress(RECIPE)[:-6])))
# Every way a recipe may be stored.
write("recipe-tEXt", png(chunk(b"tEXt", b"Kvirla\0" + RECIPE)))
write("recipe-iTXt", png(chunk(b"iTXt", b"Kvirla\0\0\0sv\0\0" + RECIPE)))
write("no-recipe", png(chunk(b"tEXt", b"Software\0kvirla-render 1.0.0")))
write("not-png", b"GIF89a" + b"\0" * 40)
