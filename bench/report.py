#!/usr/bin/env python3
"""Prints every benchmark figure beside its target as one Markdown table.

Usage: report.py FOLDER, where FOLDER holds the JSON files of one run of the benchmark programs.
A figure is the median of its repetitions where there are several.
"""
import json
import math
import os
import platform
import sys
from pathlib import Path

PEER_MISSING = "skipped: muparser not installed"
SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(folder):
    """Benchmark name (without run options such as repeats:30) -> its JSON entry."""
    figures = {}
    for path in sorted(Path(folder).glob("*.json")):
        for entry in json.loads(path.read_text())["benchmarks"]:
            if entry.get("aggregate_name", "median") != "median" or entry.get("error_occurred"):
                continue
            name = "/".join(p for p in entry["run_name"].split("/")
                            if ":" not in p and p not in ("real_time", "manual_time"))
            if name not in figures or entry.get("aggregate_name") == "median":
                figures[name] = entry
    return figures


def seconds(entry):
    return entry["real_time"] * SECONDS[entry["time_unit"]]


def duration(s):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if s >= scale:
            return f"{s / scale:.3g} {unit}"
    return f"{s / 1e-9:.3g} ns"


def verdict(ok):
    return "PASS" if ok else "MISS"


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values))


def machine():
    cpuinfo = Path("/proc/cpuinfo").read_text()
    cpu = next((line.split(":", 1)[1].strip() for line in cpuinfo.splitlines()
                if line.startswith("model name")), platform.processor() or "unknown CPU")
    meminfo = Path("/proc/meminfo").read_text().split()
    memory = int(meminfo[meminfo.index("MemTotal:") + 1]) / 1024 ** 2
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    return (f"Machine: {cpu}, {os.cpu_count()} cores, {memory:.0f} GiB memory, "
            f"Linux {platform.release()}, load average {load}")


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, measured, compared="", ratio="", target="", result=""):
        self.rows.append((figure, measured, compared, ratio, target, result))

    def missing(self, figure, why):
        self.add(figure, why, result="MISS")

    def print(self):
        print("| Figure | Measured | Compared with | Ratio | Target | Result |")
        print("|---|---|---|---|---|---|")
        for row in self.rows:
            print("| " + " | ".join(row) + " |")


def peer_comparison(table, figures, family, peer_family, peer_label, faster_by=None):
    """Korvane's rows of one family beside the peer's rows of the same statements, then the geometric mean.

    With faster_by, the target is a geometric mean that many times faster than the peer; without it,
    every row and the mean must be no slower than the peer."""
    names = [n.split("/", 1)[1] for n in figures if n.startswith(family + "/")]
    if not names:
        return table.missing(family, "not measured")
    times = [seconds(figures[f"{family}/{n}"]) for n in names]
    peers = [figures.get(f"{peer_family}/{n}") for n in names]
    peers = [seconds(p) for p in peers] if all(peers) else None
    target = f"mean ≥ {faster_by}× faster" if faster_by else "≤ 1× muparser"

    def compared(ours, theirs, label):
        if peers is None:
            return table.add(label, duration(ours), PEER_MISSING, target=target, result="SKIP")
        if faster_by:
            return table.add(label, duration(ours), f"{peer_label} {duration(theirs)}",
                             f"{theirs / ours:.1f}× faster", target,
                             "" if label != f"{family} geomean" else verdict(theirs / ours >= faster_by))
        table.add(label, duration(ours), f"{peer_label} {duration(theirs)}", f"{ours / theirs:.2f}× muparser",
                  target, verdict(ours <= theirs))

    for i, name in enumerate(names):
        compared(times[i], peers[i] if peers else None, f"{family}/{name}")
    compared(geomean(times), geomean(peers) if peers else None, f"{family} geomean")
    return geomean(times)


def growth_rows(table, figures, family, value, unit, base_arg, limit_arg, limit_ratio, base_label, show=str):
    """Rows of one family over its sizes, each beside the smallest; the largest has a ratio target."""
    base = figures.get(f"{family}/{base_arg}")
    args = sorted(int(n.rsplit("/", 1)[1]) for n in figures if n.rsplit("/", 1)[0] == family)
    if base is None or limit_arg not in args:
        return table.missing(f"{family}/{limit_arg}", "not measured")
    for arg in args:
        entry = figures[f"{family}/{arg}"]
        ratio = value(entry) / value(base)
        if arg == limit_arg and limit_ratio:
            table.add(f"{family}/{arg}", show(value(entry)) + unit, base_label, f"{ratio:.2f}×",
                      f"≤ {limit_ratio}×", verdict(ratio <= limit_ratio))
        else:
            table.add(f"{family}/{arg}", show(value(entry)) + unit, base_label if arg != base_arg else "",
                      f"{ratio:.2f}×" if arg != base_arg else "")


def below(table, figures, name, limit_seconds, strictly=True):
    entry = figures.get(name)
    if entry is None:
        return table.missing(name, "not measured")
    s = seconds(entry)
    table.add(name, duration(s), "", f"{s / limit_seconds:.2f}× limit",
              f"{'<' if strictly else '≤'} {duration(limit_seconds)}",
              verdict(s < limit_seconds if strictly else s <= limit_seconds))


def main(folder):
    figures = load(folder)
    table = Table()
    mean = peer_comparison(table, figures, "compile+evaluate", "peer-parse+evaluate", "muparser parse+evaluate",
                           faster_by=50)
    if mean:
        table.add("compile+evaluate geomean", duration(mean), "", f"{mean / 0.3e-6:.2f}× limit", "≤ 300 ns",
                  verdict(mean <= 0.3e-6))
    peer_comparison(table, figures, "evaluate", "peer-evaluate", "muparser evaluate")
    for name in (n for n in figures if n.startswith("cache/")):
        table.add(name, duration(seconds(figures[name])))

    growth_rows(table, figures, "growth/tokens", lambda e: e["ns_per_token"] * 1e9, " ns/token", 100, 100000,
                1.3, "100 tokens", show=lambda v: f"{v:.3g}")
    growth_rows(table, figures, "variables/compile", seconds, "", 10, 100000, 2, "10 variables", show=duration)
    growth_rows(table, figures, "variables/getHensuu", seconds, "", 10, 100000, None, "10 variables",
                show=duration)

    for case in ("enter/last-line", "enter/earlier-line"):
        growth_rows(table, figures, case, seconds, "", 10, 100000, 1.5, "10 lines", show=duration)
        below(table, figures, f"{case}/100000", 2e-3)
    growth_rows(table, figures, "list/refill", seconds, "", 10, 10000, None, "10 variables", show=duration)
    below(table, figures, "list/refill/10000", 5e-3)

    korvane, minimal = figures.get("startup/korvane"), figures.get("startup/minimal-window")
    if korvane and minimal:
        ratio = seconds(korvane) / seconds(minimal)
        table.add("startup/korvane: start to drawn window", duration(seconds(korvane)),
                  f"minimal window {duration(seconds(minimal))}", f"{ratio:.2f}×", "≤ 1.25×", verdict(ratio <= 1.25))
        for counter, target in (("VmRSS_MB", 1.25), ("VmHWM_MB", None)):
            ratio = korvane[counter] / minimal[counter]
            table.add(f"startup/korvane: {counter[:-3]}", f"{korvane[counter]:.1f} MB",
                      f"minimal window {minimal[counter]:.1f} MB", f"{ratio:.2f}×",
                      f"≤ {target}×" if target else "", verdict(ratio <= target) if target else "")
    else:
        table.missing("startup/korvane", "not measured")

    cli = figures.get("cli/stdin-lines/1000000")
    if cli:
        rate = cli["lines_per_second"]
        table.add("korvane-cli, 1,000,000 lines on stdin", f"{rate:,.0f} lines/s", "",
                  f"{rate / 1e6:.2f}× limit", "≥ 1,000,000 lines/s", verdict(rate >= 1e6))
    else:
        table.missing("cli/stdin-lines/1000000", "not measured")

    print(machine())
    print()
    table.print()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
