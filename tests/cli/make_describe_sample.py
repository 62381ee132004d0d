#!/usr/bin/env python3
"""Writes the code points of the describe mode's sample of every block: the
first assigned code point of each block of Blocks.txt (the first code point
where none is), and a few that stand for one kind each. Unicode hex groups,
for the command line to turn into characters:

  python3 tests/cli/make_describe_sample.py /usr/share/unicode \\
    | build/native/cli/zentab-codes --decode --type unicode --radix hex \\
    > tests/cli/fixtures/describe_blocks_input.txt
  build/native/cli/zentab-codes --describe tests/cli/fixtures/describe_blocks_input.txt \\
    > tests/cli/fixtures/describe_blocks_expected.txt
"""
import os
import sys


def main():
    ucd = sys.argv[1]
    assigned = set()
    first = None
    for line in open(os.path.join(ucd, "UnicodeData.txt"), encoding="utf-8"):
        fields = line.split(";")
        cp = int(fields[0], 16)
        if fields[1].endswith(", First>"):
            first = cp
        elif fields[1].endswith(", Last>"):
            assigned.update(range(first, cp + 1))
        else:
            assigned.add(cp)
    sample = []
    for line in open(os.path.join(ucd, "Blocks.txt"), encoding="utf-8"):
        line = line.split("#")[0].strip()
        if not line:
            continue
        span = line.split(";")[0]
        start, end = (int(x, 16) for x in span.split(".."))
        taken = [cp for cp in range(start, end + 1) if cp in assigned]
        sample.append(taken[0] if taken else start)
    # Several readings (行, 长), readings by region (乾), real characters in
    # the data (呣 ḿ, 呋 C₄H₄O), BIG-5 best fits (㈠, and ¢, which code page
    # 936 lacks), an unassigned code point, noncharacters, the last scalar
    # value, a control beyond ASCII, U+F8F5 (the byte FF).
    sample += [0x884C, 0x957F, 0x4E7E, 0x5463, 0x544B, 0x3220, 0x00A2, 0x0378, 0xE0080, 0xFDD0,
               0xFFFF, 0x10FFFF, 0x0085, 0xF8F5]
    # The Unicode type writes six digits beyond U+FFFF.
    print(" ".join(("%04X" if cp < 0x10000 else "%06X") % cp for cp in sample))


main()
