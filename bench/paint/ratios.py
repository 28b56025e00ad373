#!/usr/bin/env python3
"""Tables of ratios from one run of bench_paint (--benchmark_format=json), like with like.

  build/release/bench/paint/bench_paint --benchmark_filter='BM_(StampCounted|StampCountedOverSpeckles|SpanFloor|Cairo)' \
      --benchmark_format=json > /tmp/paint.json
  bench/paint/ratios.py /tmp/paint.json

Every benchmark of the comparison counts the same items (the hard discs' texels), so a ratio of
items_per_second is a ratio of speed. With repetitions, the medians are used.
"""
import json
import sys


def main(path):
    with open(path) as f:
        data = json.load(f)
    rate = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"]).split("/")
        if "items_per_second" not in b or len(name) < 3:
            continue
        rate[(name[0], int(name[1]), int(name[2]))] = b["items_per_second"]
    cases = sorted({(size, r) for (_, size, r) in rate})
    g = lambda bench, size, r: rate.get((bench, size, r))
    print("| texture | radius | stamp | over speckles | hard cairo | cairo | span floor |"
          " stamp ÷ hard cairo | stamp ÷ cairo | stamp ÷ floor | speckles ÷ stamp |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    fmt = lambda v: "–" if v is None else f"{v / 1e6:.0f}"
    ratio = lambda a, b: "–" if a is None or b is None else f"{a / b:.2f}"
    for size, r in cases:
        s = g("BM_StampCounted", size, r)
        sp = g("BM_StampCountedOverSpeckles", size, r)
        hc = g("BM_CairoHardCircles", size, r)
        c = g("BM_CairoCircles", size, r)
        fl = g("BM_SpanFloor", size, r)
        print(f"| {size}² | {r / 1000:.3f} | {fmt(s)} | {fmt(sp)} | {fmt(hc)} | {fmt(c)} | {fmt(fl)} |"
              f" {ratio(s, hc)}× | {ratio(s, c)}× | {ratio(s, fl)} | {ratio(sp, s)} |")


if __name__ == "__main__":
    main(sys.argv[1])
