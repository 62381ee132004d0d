#!/usr/bin/env python3
"""A second reference for the GB 18030-2022 tables: Python's gb18030 codec.

Python maps GB 18030-2000. The standard changed since then only where this
spells out: 2005 swapped U+1E3F and U+E7C7, and 2022 moved 18 two-byte codes
from the private-use area to the characters they stand for, the private-use
characters taking the four-byte codes those had. Writes the codes of every
scalar from U+0080 to U+10FFFF (the surrogates left out), in order, run
together, to standard output.
"""
import sys

CHANGES_2005 = {0x1E3F: b"\xA8\xBC", 0xE7C7: b"\x81\x35\xF4\x37"}
# code, the private-use character of 2005, the character of 2022
CHANGES_2022 = [
    (0xA6D9, 0xE78D, 0xFE10), (0xA6DA, 0xE78E, 0xFE12), (0xA6DB, 0xE78F, 0xFE11),
    (0xA6DC, 0xE790, 0xFE13), (0xA6DD, 0xE791, 0xFE14), (0xA6DE, 0xE792, 0xFE15),
    (0xA6DF, 0xE793, 0xFE16), (0xA6EC, 0xE794, 0xFE17), (0xA6ED, 0xE795, 0xFE18),
    (0xA6F3, 0xE796, 0xFE19), (0xFE59, 0xE81E, 0x9FB4), (0xFE61, 0xE826, 0x9FB5),
    (0xFE66, 0xE82B, 0x9FB6), (0xFE67, 0xE82C, 0x9FB7), (0xFE6D, 0xE832, 0x9FB8),
    (0xFE7E, 0xE843, 0x9FB9), (0xFE90, 0xE854, 0x9FBA), (0xFEA0, 0xE864, 0x9FBB),
]


def main():
    codes = {}
    for code, private, standard in CHANGES_2022:
        codes[private] = chr(standard).encode("gb18030")
        codes[standard] = bytes([code >> 8, code & 0xFF])
    out = bytearray()
    for c in range(0x80, 0x110000):
        if 0xD800 <= c <= 0xDFFF:
            continue
        out += codes.get(c) or CHANGES_2005.get(c) or chr(c).encode("gb18030")
    sys.stdout.buffer.write(out)


main()
