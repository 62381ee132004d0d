#!/usr/bin/env python3
"""Throughput of every form and the 16 MiB / 1 MiB time ratio, and the cost of
the index, from
render_bench --benchmark_repetitions=N --benchmark_out=FILE --benchmark_out_format=json
(uses the "min" statistic of the repetitions)."""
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
            "RenderCodesOutside": "outside"}.get(kind, "mixed")
    texts.setdefault(text, {}).setdefault((code_type, radix), {})[size] = b["real_time"]

for text, forms in texts.items():
    print(f"{text} text:")
    slowest, worst = None, 0.0
    for (code_type, radix), t in forms.items():
        small, large = t["1MiB"], t["16MiB"]
        rates = [1.048576 / small * 1e3, 16.777216 / large * 1e3]  # MB/s, times in ms
        ratio = large / small
        print(f"{code_type:8} {radix:8} {rates[0]:6.0f} MB/s (1 MiB) {rates[1]:6.0f} MB/s (16 MiB)"
              f"  16 MiB / 1 MiB = {ratio:4.1f}")
        slowest = min(rates + ([slowest] if slowest else []))
        worst = max(worst, ratio)
    print(f"slowest form: {slowest:.0f} MB/s; largest time ratio: {worst:.1f}")
# Characters outside code page 936 (one in ten) against the mixed text they
# replace; the goal is at most 1.5 times its time in every form.
if "outside" in texts:
    worst = max((texts["outside"][f]["16MiB"] / texts["mixed"][f]["16MiB"], f)
                for f in texts["outside"])
    print(f"outside code page 936: at most {worst[0]:.2f} x the time of the mixed text"
          f" ({worst[1][0]} {worst[1][1]})")
for (code_type, radix), t in indexed.items():
    plain = texts["mixed"][(code_type, radix)]["16MiB"]
    print(f"{code_type:8} {radix:8} with the index: {16.777216 / t * 1e3:6.0f} MB/s (16 MiB),"
          f" {t / plain:4.2f} x the time without")
