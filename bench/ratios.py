"""Reads the runs of the benchmarks, each a Google Benchmark JSON file and a
file of extra JSON lines ({"name", "median_ns"}, from other processes), and
prints per workload the median time of Velkora divided by the median time of
each peer, as a Markdown table: the median of the runs' ratios, and with more
than one run their lowest and highest. Velkora's accurate fit in its two
modes (fit_centred, fit_precise) is set against the peers' times of the plain
fit (fit) of the same points and degree: the peers have one fit each.
    ratios.py BENCH.json EXTRA.jsonl [BENCH.json EXTRA.jsonl ...]"""
import json
import statistics
import sys
from collections import defaultdict


def medians(path, extra_path):
    with open(path) as f:
        report = json.load(f)
    out = {}
    for b in report["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
            out[b["run_name"]] = b["real_time"] * scale
    with open(extra_path) as f:
        for line in f:
            if line.strip():
                record = json.loads(line)
                out[record["name"]] = record["median_ns"]
    return out


# Operations of Velkora's timed against the peers of another operation.
PEERS_OF = {"fit_centred": "fit", "fit_precise": "fit"}


def table(times):
    """name: operation/library/args... -> {(operation, args): {library: time}}"""
    rows = defaultdict(dict)
    for name, t in times.items():
        op, lib, *args = name.split("/")
        rows[(op, "/".join(args))][lib] = t
    for (op, args), row in list(rows.items()):
        if op in PEERS_OF:
            peers = rows.get((PEERS_OF[op], args), {})
            row.update({lib: t for lib, t in peers.items() if lib != "velkora"})
    return rows


def ratio(r):
    """Two decimals, or three significant digits below 0.1 (the fit's
    ratios to numpy are near 0.01)."""
    return f"{r:.2f}" if r >= 0.1 else f"{r:.3g}"


def cell(ratios):
    if not ratios:
        return ""
    middle = ratio(statistics.median(ratios))
    if len(ratios) == 1:
        return middle
    return f"{middle} ({ratio(min(ratios))}–{ratio(max(ratios))})"


def main():
    paths = sys.argv[1:]
    runs = [table(medians(paths[i], paths[i + 1])) for i in range(0, len(paths) - 1, 2)]
    workloads = {w for run in runs for w in run}
    peers = sorted({lib for run in runs for row in run.values() for lib in row if lib != "velkora"})
    print("| workload | Velkora | " + " | ".join(f"/ {p}" for p in peers) + " |")
    print("|---|---:|" + "---:|" * len(peers))

    def key(workload):
        op, args = workload
        return (op, [int(a) for a in args.split("/") if a])

    for workload in sorted(workloads, key=key):
        rows = [run[workload] for run in runs if "velkora" in run.get(workload, {})]
        if not rows:
            continue
        velkora = statistics.median(row["velkora"] for row in rows)
        cells = [cell([row["velkora"] / row[p] for row in rows if p in row]) for p in peers]
        op, args = workload
        micro = velkora / 1e3
        shown = f"{micro:.3f}" if micro < 10 else f"{micro:.1f}"
        print(f"| {op} {args} | {shown} µs | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
