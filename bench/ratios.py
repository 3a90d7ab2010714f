"""Reads Google Benchmark JSON (and optional extra JSON lines of
{"name", "median_ns"}) and prints, per workload, the median time of Velkora
divided by the median time of each peer, as a Markdown table."""
import json
import sys
from collections import defaultdict


def medians(path, extra):
    with open(path) as f:
        report = json.load(f)
    out = {}
    for b in report["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
            out[b["run_name"]] = b["real_time"] * scale
    for line in extra:
        record = json.loads(line)
        out[record["name"]] = record["median_ns"]
    return out


def main():
    extra = open(sys.argv[2]).read().splitlines() if len(sys.argv) > 2 else []
    times = medians(sys.argv[1], [line for line in extra if line.strip()])
    # name: operation/library/args...
    table = defaultdict(dict)
    for name, t in times.items():
        op, lib, *args = name.split("/")
        table[(op, "/".join(args))][lib] = t
    peers = sorted({lib for row in table.values() for lib in row if lib != "velkora"})
    print("| workload | Velkora | " + " | ".join(f"/ {p}" for p in peers) + " |")
    print("|---|---:|" + "---:|" * len(peers))

    def key(item):
        op, args = item
        return (op, [int(a) for a in args.split("/") if a])

    for op, args in sorted(table, key=key):
        row = table[(op, args)]
        if "velkora" not in row:
            continue
        v = row["velkora"]
        cells = [f"{v / row[p]:.2f}" if p in row else "" for p in peers]
        print(f"| {op} {args} | {v / 1e3:.1f} µs | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
