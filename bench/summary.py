#!/usr/bin/env python3
"""Throughput of every form and the 16 MiB / 1 MiB time ratio, the cost of the
index, and the time of the text with characters outside code page 936 against
the mixed text, from
render_bench --benchmark_repetitions=N --benchmark_out=FILE --benchmark_out_format=json
(uses the "min" statistic of the repetitions). Sizes or texts that the run left
out by its filter are left out here too."""
import json
import sys

texts, indexed = {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "min":
        continue
    kind, code_type, radix, size = b["run_name"].split("/")[:4]
    if kind == "RenderCodesIndexed":
        indexed[(code_type, radix)] = b["real_time"]
        continue
    text = {"RenderCodesAlternating": "alternating",
            "RenderCodesOutside": "outside",
            "RenderCodesOutsideVaried": "outside varied"}.get(kind, "mixed")
    texts.setdefault(text, {}).setdefault((code_type, radix), {})[size] = b["real_time"]

SIZES = {"1MiB": 1.048576, "16MiB": 16.777216}  # MB, times in ms
for text, forms in texts.items():
    print(f"{text} text:")
    slowest, worst = None, None
    for (code_type, radix), t in forms.items():
        rates = {size: SIZES[size] / t[size] * 1e3 for size in SIZES if size in t}
        line = f"{code_type:8} {radix:8}" + "".join(
            f" {rate:6.0f} MB/s ({size[:-3]} MiB)" for size, rate in rates.items())
        if len(rates) == 2:
            ratio = t["16MiB"] / t["1MiB"]
            line += f"  16 MiB / 1 MiB = {ratio:4.1f}"
            worst = max(worst or 0.0, ratio)
        print(line)
        slowest = min(list(rates.values()) + ([slowest] if slowest else []))
    print(f"slowest form: {slowest:.0f} MB/s" +
          (f"; largest time ratio: {worst:.1f}" if worst is not None else ""))
# Characters outside code page 936 (one in ten) against the mixed text they
# replace; the goal is at most 1.5 times its time in every form.
for outside in ("outside", "outside varied"):
    if outside not in texts or "mixed" not in texts:
        continue
    rows = sorted(((t[size] / texts["mixed"][f][size], f, size, texts["mixed"][f][size], t[size])
                   for f, t in texts[outside].items() for size in t
                   if size in texts["mixed"].get(f, {})), reverse=True)
    print(f"{outside} text against the mixed text (ms, ms, ratio), slowest first:")
    for ratio, (code_type, radix), size, mixed, time in rows:
        print(f"{code_type:8} {radix:4} {size:6} {mixed:8.2f} {time:8.2f} {ratio:5.2f}")
    print(f"within 1.5 x: {sum(row[0] <= 1.5 for row in rows)} of {len(rows)}")
for (code_type, radix), t in indexed.items():
    line = f"{code_type:8} {radix:8} with the index: {16.777216 / t * 1e3:6.0f} MB/s (16 MiB)"
    plain = texts.get("mixed", {}).get((code_type, radix), {}).get("16MiB")
    if plain:
        line += f", {t / plain:4.2f} x the time without"
    print(line)
