#!/usr/bin/env python3
"""Writes the hostile half of counts_corpus/ from the files kvirla-render
wrote there (whole.exr, coloured.exr, share.exr): cut short, claiming
billions of cells, counts of another type, a share that is not K/N, and
headers whose attributes claim more bytes than the file has. Run from this
folder."""
import struct

def read(name):
    with open("counts_corpus/" + name, "rb") as f:
        return f.read()

def write(name, data):
    with open("counts_corpus/" + name, "wb") as f:
        f.write(data)

share = read("share.exr")
whole = read("whole.exr")

write("cut-in-header", share[:40])
write("cut-in-counts", share[: len(share) * 2 // 3])

# The counts' data window claims rows and columns by the hundred thousand,
# and by the billion.
def window(data, x, y):
    at = data.rindex(b"dataWindow\0box2i\0") + len(b"dataWindow\0box2i\0") + 4
    return data[:at] + struct.pack("<4i", 0, 0, x, y) + data[at + 16:]

write("claims-30000-square", window(share, 29999, 29999))
write("claims-a-billion-rows", window(share, 15, 999999999))
write("claims-negative", window(share, -5, 3))

# The count channel as floats (type 2), and a share of 4 out of 3.
at = share.index(b"count\0") + len(b"count\0")
write("float-counts", share[:at] + struct.pack("<i", 2) + share[at + 4:])
write("share-4-of-3", share.replace(b"2/3", b"4/3"))

# An attribute that claims two gigabytes.
at = whole.index(b"kvirlaRecipe\0string\0") + len(b"kvirlaRecipe\0string\0")
write("recipe-claims-2g", whole[:at] + struct.pack("<i", 0x7FFFFFFF) + whole[at + 4:])
