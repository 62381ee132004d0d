#!/usr/bin/env python3
"""Builds the character data tables for every code point of Unicode.

Reads the Unicode Character Database and the Unihan database (as Debian's
unicode-data package installs them) and writes a C++ source of constant
tables: the names of all assigned characters, and for every Han character
its readings, total strokes, radical and definition, all text as UTF-8. The
Windows and the native build run the same script on the same files, so both
hold the same data.

Names that a rule gives (CJK UNIFIED IDEOGRAPH-4E00, the Hangul syllables,
the private-use and surrogate labels) are not stored. The others are sequences
of words from a word list, each name sharing its leading words with the one
before it; the definitions are sequences of tokens from a list of their own.
A word or token takes one byte when it is one of the 128 most frequent, two
otherwise. Records are found through runs of code points and offsets to
blocks of 32 records, so a look-up reads at most one block.
"""

import argparse
import bz2
import collections
import os
import re
import sys

BLOCK = 32  # records per offset
TOKEN_BLOCK = 64  # tokens of a list per offset

# The name kinds of a run of code points; details/unicode_tables.h has the same.
STORED, PREFIX, HANGUL, PRIVATE_USE, SURROGATE = range(5)


def read_lines(path):
    opener = bz2.open if path.endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line


def read_names(ucd):
    """Code point -> name or label; the runs of names given by a rule."""
    stored = {}
    ranges = []  # (first, last, kind, prefix)
    first = None
    for line in read_lines(ucd("UnicodeData.txt")):
        fields = line.split(";")
        cp, name, category = int(fields[0], 16), fields[1], fields[2]
        if name.endswith(", First>"):
            first = cp
            continue
        if name.endswith(", Last>"):
            what = name[1:-len(", Last>")]
            if what.startswith("CJK Ideograph"):
                ranges.append((first, cp, PREFIX, "CJK UNIFIED IDEOGRAPH-"))
            elif what.startswith("Tangut Ideograph"):
                ranges.append((first, cp, PREFIX, "TANGUT IDEOGRAPH-"))
            elif what == "Hangul Syllable":
                ranges.append((first, cp, HANGUL, ""))
            elif "Surrogate" in what:  # "Non Private Use High Surrogate" too
                ranges.append((first, cp, SURROGATE, ""))
            elif "Private Use" in what:
                ranges.append((first, cp, PRIVATE_USE, ""))
            else:
                sys.exit("a range of unknown kind: " + name)
            continue
        if category == "Cc":
            stored[cp] = None  # named by its alias below
        else:
            stored[cp] = name
    for line in read_lines(ucd("NameAliases.txt")):
        cp, alias, kind = line.split(";")
        cp = int(cp, 16)
        if kind == "control" and stored.get(cp, "") is None:
            stored[cp] = alias
    for cp, name in stored.items():
        if name is None:
            stored[cp] = "<control-%04X>" % cp
    return stored, ranges


def name_runs(stored, ranges):
    """Runs (first, count, kind, value) over all assigned code points: a
    stored name's number for STORED, a prefix's number for PREFIX."""
    prefixes = []
    marks = {}  # cp -> (kind, prefix number) for names a rule gives
    for first, last, kind, prefix in ranges:
        number = 0
        if kind == PREFIX:
            if prefix not in prefixes:
                prefixes.append(prefix)
            number = prefixes.index(prefix)
        for cp in range(first, last + 1):
            marks[cp] = (kind, number)
    # Single names of the form PREFIX-XXXX, such as CJK COMPATIBILITY
    # IDEOGRAPH-F900, follow the rule too.
    for cp, name in stored.items():
        m = re.fullmatch(r"(.*-)([0-9A-F]{4,6})", name)
        if m and int(m.group(2), 16) == cp and m.group(2) == "%04X" % cp:
            prefix = m.group(1)
            if prefix not in prefixes:
                prefixes.append(prefix)
            marks[cp] = (PREFIX, prefixes.index(prefix))
    names = []  # the stored names in code point order
    runs = []
    for cp in sorted(set(stored) | set(marks)):
        kind, value = marks.get(cp, (STORED, None))
        if kind == STORED:
            value = len(names)
            names.append(stored[cp])
        last = runs[-1] if runs else None
        if last and last[0] + last[1] == cp and last[2] == kind and \
                (last[3] + (last[1] if kind == STORED else 0)) == value:
            last[1] += 1
        else:
            runs.append([cp, 1, kind, value])
    return runs, names, prefixes


class TokenList:
    """Tokens by frequency: the 128 most frequent take one byte."""

    def __init__(self, sequences):
        counts = collections.Counter(t for s in sequences for t in s)
        self.tokens = [t for t, _ in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))]
        if len(self.tokens) > 128 + 0x7F * 256 + 0xFF:
            sys.exit("too many tokens")
        self.rank = {t: i for i, t in enumerate(self.tokens)}

    def encode(self, sequence):
        out = bytearray()
        for t in sequence:
            r = self.rank[t]
            if r < 128:
                out.append(r)
            else:
                r -= 128
                out += bytes([0x80 | r >> 8, r & 0xFF])
        return bytes(out)

    def blob(self):
        """Each token's length byte and bytes; an offset every TOKEN_BLOCK."""
        data, starts = bytearray(), []
        for i, t in enumerate(self.tokens):
            if i % TOKEN_BLOCK == 0:
                starts.append(len(data))
            b = t.encode("utf-8")
            if len(b) > 255:
                sys.exit("a token too long: " + t)
            data.append(len(b))
            data += b
        return bytes(data), starts


def varint(n):
    out = bytearray()
    while True:
        if n < 0x80:
            out.append(n)
            return bytes(out)
        out.append(0x80 | (n & 0x7F))
        n >>= 7


def blocks(records):
    """The records, each after its length, and the offset of every BLOCK-th."""
    pool, offsets = bytearray(), []
    for i, r in enumerate(records):
        if i % BLOCK == 0:
            offsets.append(len(pool))
        pool += varint(len(r)) + r
    return bytes(pool), offsets


def encode_names(names):
    words = TokenList([n.split(" ") for n in names])
    records = []
    previous = []
    for i, name in enumerate(names):
        w = name.split(" ")
        if i % BLOCK == 0:
            previous = []
        shared = 0
        while shared < min(len(w), len(previous), 255) and w[shared] == previous[shared]:
            shared += 1
        records.append(bytes([shared]) + words.encode(w[shared:]))
        previous = w
    return words, records


def definition_tokens(text):
    return re.findall(r"[A-Za-z]+|[^A-Za-z]+", text)


def readings_of(han):
    """The readings, most common first, and whether the first two are the
    mainland's and Taiwan's."""
    mandarin = han.get("kMandarin", "").split()
    further = []
    for entry in han.get("kXHC1983", "").split():
        further.append(entry.rsplit(":", 1)[1])
    for entry in han.get("kHanyuPinyin", "").split():
        further += entry.rsplit(":", 1)[1].split(",")
    # Frequencies in modern texts where they are known; the modern
    # dictionary's readings before the historical one's otherwise.
    frequency = {}
    for entry in han.get("kHanyuPinlu", "").split():
        m = re.fullmatch(r"(.+)\((\d+)\)", entry)
        frequency[m.group(1)] = int(m.group(2))
    seen = set(mandarin)
    rest = []
    for r in further:
        if r not in seen:
            seen.add(r)
            rest.append(r)
    rest.sort(key=lambda r: -frequency.get(r, -1))  # stable: source order otherwise
    return mandarin + rest, len(mandarin) == 2


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ucd", required=True, help="folder of UnicodeData.txt and Unihan_*.txt.bz2")
    parser.add_argument("--version", required=True, help="the data's Unicode version")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    def ucd(name):
        path = os.path.join(args.ucd, name)
        if not os.path.exists(path) and os.path.exists(path + ".bz2"):
            path += ".bz2"
        return path

    stored, ranges = read_names(ucd)
    runs, names, prefixes = name_runs(stored, ranges)
    words, name_records = encode_names(names)
    name_pool, name_offsets = blocks(name_records)
    word_blob, word_starts = words.blob()

    unihan = {}
    wanted = {"kMandarin", "kTotalStrokes", "kRSUnicode", "kDefinition", "kHanyuPinyin",
              "kXHC1983", "kHanyuPinlu"}
    for f in ("Unihan_Readings.txt", "Unihan_IRGSources.txt"):
        for line in read_lines(ucd(f)):
            cp, key, value = line.split("\t", 2)
            if key in wanted:
                unihan.setdefault(int(cp[2:], 16), {})[key] = value

    radicals = {}  # (number, apostrophes) -> ideograph
    for line in read_lines(ucd("CJKRadicals.txt")):
        number, _, ideograph = [x.strip() for x in line.split(";")]
        radicals[(int(number.rstrip("'")), number.count("'"))] = int(ideograph, 16)

    han_cps = sorted(cp for cp, h in unihan.items()
                     if any(k in h for k in ("kMandarin", "kTotalStrokes", "kRSUnicode",
                                             "kDefinition")))
    readings = {cp: readings_of(unihan[cp]) for cp in han_cps}
    syllables = sorted({r for rs, _ in readings.values() for r in rs})
    syllable_number = {s: i for i, s in enumerate(syllables)}
    definitions = TokenList([definition_tokens(unihan[cp].get("kDefinition", ""))
                             for cp in han_cps])

    han_runs = []
    han_records = []
    for i, cp in enumerate(han_cps):
        if han_runs and han_runs[-1][0] + han_runs[-1][1] == cp:
            han_runs[-1][1] += 1
        else:
            han_runs.append([cp, 1, i])
        h = unihan[cp]
        record = bytearray()
        strokes = h.get("kTotalStrokes", "").split()[:1]
        # Where sources differ, the first value is the mainland's.
        record.append(int(strokes[0]) if strokes else 0)
        rs = h.get("kRSUnicode", "").split()[:1]
        if rs:
            number, residue = rs[0].split(".")
            apostrophes = number.count("'")
            residue = int(residue)
            if not (apostrophes <= 1 and -8 <= residue < 120):
                sys.exit("U+%04X: a radical out of range" % cp)
            record += bytes([int(number.rstrip("'")), apostrophes << 7 | (residue + 8)])
        else:
            record += bytes([0, 0])
        rs_list, regional = readings[cp]
        if len(rs_list) > 63:
            sys.exit("U+%04X: too many readings" % cp)
        definition = definitions.encode(definition_tokens(h.get("kDefinition", "")))
        # Most Han characters have neither: their record ends here.
        if rs_list or definition:
            record.append(len(rs_list) | (0x40 if regional else 0))
            for r in rs_list:
                n = syllable_number[r]
                record += bytes([n >> 8, n & 0xFF])
            record += definition
        han_records.append(bytes(record))
    han_pool, han_offsets = blocks(han_records)
    definition_blob, definition_starts = definitions.blob()

    syllable_blob = bytearray()
    syllable_starts = []
    for s in syllables:
        syllable_starts.append(len(syllable_blob))
        syllable_blob += s.encode("utf-8")
    syllable_starts.append(len(syllable_blob))

    radical_list = sorted(radicals.items())

    def literal(data, size=96):
        """A string literal split between escapes; octal escapes throughout,
        so no digit after an escape joins it."""
        out, line = [], ""
        for b in data:
            piece = "\\%03o" % b if (b in (0x22, 0x5C, 0x3F) or b < 0x20 or b > 0x7E) else chr(b)
            if len(line) + len(piece) > size:
                out.append('    "%s"' % line)
                line = ""
            line += piece
        out.append('    "%s"' % line)
        return "\n".join(out)

    def numbers(values, per_line=12):
        return "\n".join("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ","
                         for i in range(0, len(values), per_line))

    out = []
    w = out.append
    w("// Generated by details/make_tables.py from the Unicode Character Database")
    w("// and the Unihan database, version %s. Do not edit." % args.version)
    w("// The data is under the Unicode licence (docs/unicode-license.txt.in).")
    w('#include "details/unicode_tables.h"')
    w("namespace unicode_data_tables {")
    w('extern const char kVersion[] = "%s";' % args.version)
    w("extern const std::size_t kNameRunCount = %d;" % len(runs))
    w("extern const NameRun kNameRuns[] = {")
    for first, count, kind, value in runs:
        w("    {0x%04X, %d, %d, %d}," % (first, count, value, kind))
    w("};")
    w("extern const char* const kNamePrefixes[] = {")
    for p in prefixes:
        w('    "%s",' % p)
    w("};")
    w("extern const std::size_t kNameCount = %d;" % len(names))
    w("extern const std::uint32_t kNameBlocks[] = {")
    w(numbers(name_offsets + [len(name_pool)]))
    w("};")
    w("extern const char kNamePool[] =")
    w(literal(name_pool) + ";")
    w("extern const std::size_t kNameWordCount = %d;" % len(words.tokens))
    w("extern const std::uint32_t kNameWordBlocks[] = {")
    w(numbers(word_starts))
    w("};")
    w("extern const char kNameWords[] =")
    w(literal(word_blob) + ";")
    w("extern const std::size_t kHanRunCount = %d;" % len(han_runs))
    w("extern const HanRun kHanRuns[] = {")
    for first, count, index in han_runs:
        w("    {0x%04X, %d, %d}," % (first, count, index))
    w("};")
    w("extern const std::size_t kHanCount = %d;" % len(han_records))
    w("extern const std::uint32_t kHanBlocks[] = {")
    w(numbers(han_offsets + [len(han_pool)]))
    w("};")
    w("extern const char kHanPool[] =")
    w(literal(han_pool) + ";")
    w("extern const std::uint32_t kDefinitionTokenBlocks[] = {")
    w(numbers(definition_starts))
    w("};")
    w("extern const char kDefinitionTokens[] =")
    w(literal(definition_blob) + ";")
    w("extern const std::size_t kSyllableCount = %d;" % len(syllables))
    w("extern const std::uint16_t kSyllableStarts[] = {")
    w(numbers(syllable_starts))
    w("};")
    w("extern const char kSyllables[] =")
    w(literal(syllable_blob) + ";")
    w("extern const std::size_t kRadicalCount = %d;" % len(radical_list))
    w("extern const Radical kRadicals[] = {")
    for (number, apostrophes), ideograph in radical_list:
        w("    {%d, %d, 0x%04X}," % (number, apostrophes, ideograph))
    w("};")
    w("}  // namespace unicode_data_tables")
    w("")
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out))
    print("names %d (%d words, %d + %d bytes), Han %d (%d bytes, %d tokens, %d bytes), "
          "syllables %d" % (len(names), len(words.tokens), len(name_pool), len(word_blob),
                            len(han_records), len(han_pool), len(definitions.tokens),
                            len(definition_blob), len(syllables)), file=sys.stderr)


if __name__ == "__main__":
    sys.exit(main())
