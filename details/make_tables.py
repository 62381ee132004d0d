#!/usr/bin/env python3
"""Builds the character data tables for exactly the characters of code page 936.

Reads the Unicode Character Database and the Unihan database (as Debian's
unicode-data package installs them) and the recorded Windows conversions of
code page 936, and writes a C++ source with the tables. The Windows and the
native build run the same script on the same files, so both hold the same data.
"""

import argparse
import bz2
import os
import sys

FIELD = "\x1f"  # between the fields of a record; no data holds it


def read_lines(path):
    opener = bz2.open if path.endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line


def cp936_characters(fixtures):
    """Unicode code point -> code page 936 bytes, for every defined character."""
    chars = {}
    # Single bytes: ASCII and the controls are themselves; 0x80 is the euro
    # sign; 0xFF has no character.
    for b in range(0x80):
        chars[b] = bytes([b])
    chars[0x20AC] = b"\x80"
    for line in read_lines(os.path.join(fixtures, "cp936_conversions.txt")):
        code, unit, _ = line.split()
        if len(code) != 4:
            continue  # a lone lead byte
        unit = int(unit, 16)
        if unit in (0, 0x3F):
            continue  # Windows gives "?" for the pairs it does not define
        chars.setdefault(unit, bytes.fromhex(code))
    return chars


def encoder(chars):
    def encode(text):
        out = bytearray()
        for c in text:
            b = chars.get(ord(c))
            if b is None:
                # Rare letters outside the code page keep their code point.
                out += b"U+%04X" % ord(c)
            else:
                out += b
        return bytes(out)
    return encode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ucd", required=True, help="folder of UnicodeData.txt and Unihan_*.txt.bz2")
    parser.add_argument("--fixtures", required=True, help="folder of cp936_conversions.txt")
    parser.add_argument("--version", required=True, help="the data's Unicode version")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    chars = cp936_characters(args.fixtures)
    encode = encoder(chars)

    def ucd(name):
        path = os.path.join(args.ucd, name)
        if not os.path.exists(path) and os.path.exists(path + ".bz2"):
            path += ".bz2"
        return path

    names = {}
    for line in read_lines(ucd("UnicodeData.txt")):
        fields = line.split(";")
        cp = int(fields[0], 16)
        if fields[1].startswith("<"):
            continue  # ranges and controls: named by rule or by alias
        names[cp] = fields[1]
    for line in read_lines(ucd("NameAliases.txt")):
        cp, alias, kind = line.split(";")
        cp = int(cp, 16)
        if kind == "control" and cp not in names:
            names[cp] = alias

    unihan = {}
    wanted = {"kMandarin", "kTotalStrokes", "kRSUnicode", "kDefinition"}
    for f in ("Unihan_Readings.txt", "Unihan_IRGSources.txt"):
        for line in read_lines(ucd(f)):
            cp, key, value = line.split("\t", 2)
            if key in wanted:
                unihan.setdefault(int(cp[2:], 16), {})[key] = value

    radicals = {}
    for line in read_lines(ucd("CJKRadicals.txt")):
        number, _, ideograph = [x.strip() for x in line.split(";")]
        radicals[number] = int(ideograph, 16)

    version = args.version

    records = []
    for cp in sorted(chars):
        han = unihan.get(cp, {})
        name = names.get(cp, "")
        reading = " ".join(han.get("kMandarin", "").split())
        # Where sources differ, the first value is the mainland's.
        strokes = han.get("kTotalStrokes", "").split()[:1]
        radical = FIELD * 2  # number, character, strokes beside it
        rs = han.get("kRSUnicode", "").split()[:1]
        if rs:
            number, residue = rs[0].split(".")
            ideograph = radicals.get(number)
            shown = encode(chr(ideograph)).decode("latin-1") if ideograph in chars else ""
            radical = FIELD.join([number.rstrip("'"), shown, residue])
        fields = [name, reading, strokes[0] if strokes else "", radical, han.get("kDefinition", "")]
        record = encode(FIELD.join([fields[0], fields[1], fields[2]])) + FIELD.encode() + \
            fields[3].encode("latin-1") + FIELD.encode() + encode(fields[4])
        records.append((cp, record.rstrip(FIELD.encode())))

    pool = bytearray()
    offsets = []
    for _, record in records:
        offsets.append(len(pool))
        pool += record
    offsets.append(len(pool))

    # Split the literal only between escapes.
    def chunks(data, size=96):
        out, line = [], ""
        for b in data:
            piece = "\\%03o" % b if (b in (0x22, 0x5C, 0x3F) or b < 0x20 or b > 0x7E) else chr(b)
            if len(line) + len(piece) > size:
                out.append('    "%s"' % line)
                line = ""
            line += piece
        if line:
            out.append('    "%s"' % line)
        return "\n".join(out)

    with open(args.output, "w", encoding="ascii", newline="\n") as out:
        out.write("// Generated by details/make_tables.py from the Unicode Character Database\n")
        out.write("// and the Unihan database, version %s. Do not edit.\n\n" % version)
        out.write('#include "details/unicode_data.h"\n\nnamespace unicode_data_tables {\n\n')
        out.write('extern const char kVersion[] = "%s";\n' % version)
        out.write("extern const std::size_t kCount = %d;\n" % len(records))
        out.write("extern const std::uint16_t kCodePoints[] = {\n")
        for i in range(0, len(records), 12):
            out.write("    " + ", ".join("0x%04X" % cp for cp, _ in records[i:i + 12]) + ",\n")
        out.write("};\nextern const std::uint32_t kOffsets[] = {\n")
        for i in range(0, len(offsets), 10):
            out.write("    " + ", ".join("%d" % o for o in offsets[i:i + 10]) + ",\n")
        out.write("};\nextern const char kPool[] =\n")
        out.write(chunks(bytes(pool)))
        out.write(";\n\n}  // namespace unicode_data_tables\n")


if __name__ == "__main__":
    sys.exit(main())
