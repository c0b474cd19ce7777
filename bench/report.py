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
NOT_MEASURED = "not measured (see the log beside its JSON)"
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


def versus_peer(table, figures, family, peer_family, peer_label, target, judge, judge_rows=True):
    """Korvane's rows of one family beside the peer's rows of the same statements, then both geometric means.

    judge(ours, theirs) gives the ratio text and whether the target is met."""
    names = [n.split("/", 1)[1] for n in figures if n.startswith(family + "/")]
    if not names:
        return table.missing(family, NOT_MEASURED)
    ours = [seconds(figures[f"{family}/{n}"]) for n in names]
    theirs = [seconds(figures[f"{peer_family}/{n}"]) for n in names if f"{peer_family}/{n}" in figures]
    peer_measured = len(theirs) == len(names)
    rows = [(f"{family}/{n}", ours[i], theirs[i] if peer_measured else None, judge_rows) for i, n in enumerate(names)]
    rows.append((f"{family} geomean", geomean(ours), geomean(theirs) if peer_measured else None, True))
    for label, mine, peer, judged in rows:
        if peer is None:
            table.add(label, duration(mine), PEER_MISSING, target=target, result="SKIP")
            continue
        ratio, met = judge(mine, peer)
        table.add(label, duration(mine), f"{peer_label} {duration(peer)}", ratio, target,
                  verdict(met) if judged else "")
    return geomean(ours)


def by_size(table, figures, family, show, base_label, limit_ratio=None, value=seconds, base_size=None):
    """Rows of one family from its smallest size to its largest, each beside base_size (the smallest
    unless given); with limit_ratio, the largest may be at most that many times the base."""
    sizes = sorted(int(n.rsplit("/", 1)[1]) for n in figures if n.rsplit("/", 1)[0] == family)
    if not sizes:
        return table.missing(family, NOT_MEASURED)
    base_size = base_size if base_size in sizes else sizes[0]
    base = value(figures[f"{family}/{base_size}"])
    for size in sizes:
        measured = value(figures[f"{family}/{size}"])
        ratio = f"{measured / base:.2f}×" if size != base_size else ""
        if size == sizes[-1] and limit_ratio:
            table.add(f"{family}/{size}", show(measured), base_label, ratio, f"≤ {limit_ratio}×",
                      verdict(measured / base <= limit_ratio))
        else:
            table.add(f"{family}/{size}", show(measured), base_label if ratio else "", ratio)


def turn_row(table, figures, name, first, second, beside, limit):
    """A row of two Enters taken in turn: the first's time beside the second's, and the ratio of their times,
    judged against limit where one is given."""
    entry = figures.get(name)
    if entry is None:
        return table.missing(name, NOT_MEASURED)
    ratio = entry["ratio"]
    table.add(name, duration(entry[first] * 1e-6), f"{beside} {duration(entry[second] * 1e-6)}", f"{ratio:.2f}×",
              f"≤ {limit}×" if limit else "", verdict(ratio <= limit) if limit else "")


def in_turn(table, figures, case):
    """Enter in a long console and in a 1,000-line one, taken in turn: the ratio of their times, judged at
    100,000 lines; at 1,000 lines, the two consoles alike, it shows what taking them in turn adds."""
    for size, limit in ((100000, 1.2), (1000, None)):
        turn_row(table, figures, f"enter-in-turn/{case}/{size}", "long_us", "short_us", "1000 lines in turn", limit)


def heard_in_turn(table, figures):
    """Enter while a screen reader listens and while none does, taken in turn: the ratio of their times."""
    for size in (1000, 100000):
        turn_row(table, figures, f"enter-heard-in-turn/last-line/{size}", "heard_us", "unheard_us",
                 "unheard in turn", 1.3)


def below(table, figures, name, limit):
    """A time that must stay under limit seconds."""
    entry = figures.get(name)
    if entry is None:
        return table.missing(name, NOT_MEASURED)
    s = seconds(entry)
    table.add(name, duration(s), "", f"{s / limit:.2f}× limit", f"< {duration(limit)}", verdict(s < limit))


def page_rows(table, figures):
    """The page in Chromium: its engine beside the native engine taken in turn, navigation, Enter in a long
    console beside a short one taken in turn, and the page's files compressed."""
    names = [n for n in figures if n.startswith("page-engine/")]
    if not names:
        return table.missing("page-engine", NOT_MEASURED)
    ratios = []
    for name in names:
        entry = figures[name]
        ratio = entry["real_time"] / entry["native_ns"]
        ratios.append(ratio)
        table.add(name, duration(seconds(entry)), f"native {duration(entry['native_ns'] * 1e-9)}", f"{ratio:.2f}×")
    table.add("page-engine geomean", "", "native, in turn", f"{geomean(ratios):.2f}×", "≤ 2×",
              verdict(geomean(ratios) <= 2))
    for name in ("page-navigation/first-visit", "page-navigation/cached"):
        below(table, figures, name, 0.1)
    for lines in (100000, 1000):
        name = f"page-enter/{lines}"
        if name in figures:
            script = figures[name]["script_ms"] * 1e-3
            frames = figures[name].get("frames_ms", 0) * 1e-3
            s = seconds(figures[name])
            table.add(f"{name}: handler, layout, next frame", duration(s),
                      f"handler {duration(script)}, frame {duration(frames)}",
                      f"{s / 16e-3:.2f}× limit", "< 16 ms", verdict(s < 16e-3))
        else:
            table.missing(name, NOT_MEASURED)
    turn = figures.get("page-enter-in-turn/100000")
    if turn:
        table.add("page-enter-in-turn/100000", "", "1000 lines in turn", f"{turn['ratio']:.2f}×", "≤ 1.2×",
                  verdict(turn["ratio"] <= 1.2))
    files = figures.get("page-files/gzip")
    if files:
        size = files["bytes"]
        table.add(f"page files, {files['files']} gzip-compressed", f"{size / 1024:.0f} KiB", "",
                  f"{size / 200e3:.2f}× limit", "< 200 KB", verdict(size < 200e3))
    else:
        table.missing("page-files/gzip", NOT_MEASURED)


def main(folder):
    figures = load(folder)
    table = Table()
    mean = versus_peer(table, figures, "compile+evaluate", "peer-parse+evaluate", "muparser parse+evaluate",
                       "geomean ≥ 80× faster", lambda a, b: (f"{b / a:.1f}× faster", b / a >= 80),
                       judge_rows=False)
    if mean:
        table.add("compile+evaluate geomean", duration(mean), "", f"{mean / 0.3e-6:.2f}× limit", "≤ 300 ns",
                  verdict(mean <= 0.3e-6))
    versus_peer(table, figures, "evaluate", "peer-evaluate", "muparser evaluate", "≤ 1× muparser",
                lambda a, b: (f"{a / b:.2f}× muparser", a <= b))
    # A statement taken from the cache beside the peer evaluating what it parsed before.
    versus_peer(table, figures, "cache", "peer-evaluate", "muparser evaluate", "geomean ≤ 1.5× muparser",
                lambda a, b: (f"{a / b:.2f}× muparser", a <= 1.5 * b), judge_rows=False)

    # The engine's counter is in seconds per token.
    by_size(table, figures, "growth/tokens", lambda v: f"{v * 1e9:.3g} ns/token", "100 tokens", 1.3,
            value=lambda entry: entry["ns_per_token"])
    by_size(table, figures, "variables/compile", duration, "10 variables", 2)
    by_size(table, figures, "variables/getHensuu", duration, "10 variables")
    # A console that fills its view is the baseline: 1,000 lines. Measured apart, the long and the short
    # console meet different spells of the machine; the ratio judged is theirs measured in turn.
    for case in ("last-line", "earlier-line"):
        by_size(table, figures, f"enter/{case}", duration, "1000 lines", base_size=1000)
        in_turn(table, figures, case)
        below(table, figures, f"enter/{case}/1000", 1e-3)
        below(table, figures, f"enter/{case}/100000", 1e-3)
    heard_in_turn(table, figures)
    by_size(table, figures, "list/refill", duration, "10 variables")
    below(table, figures, "list/refill/10000", 5e-3)
    # With the list shown; the engine's listing is part of it (variables/getHensuu above).
    by_size(table, figures, "enter/variables", duration, "10 variables")
    below(table, figures, "enter/variables/100000", 2e-3)

    korvane, minimal = figures.get("startup/korvane"), figures.get("startup/minimal-window")
    if korvane and minimal:
        ratio = seconds(korvane) / seconds(minimal)
        table.add("startup/korvane: start to drawn window", duration(seconds(korvane)),
                  f"minimal window {duration(seconds(minimal))}", f"{ratio:.2f}×", "≤ 1.25×", verdict(ratio <= 1.25))
        for memory, target in (("VmRSS", 1.25), ("VmHWM", None)):
            ours, theirs = korvane[memory + "_MiB"], minimal[memory + "_MiB"]
            table.add(f"startup/korvane: {memory}", f"{ours:.1f} MiB", f"minimal window {theirs:.1f} MiB",
                      f"{ours / theirs:.2f}×", f"≤ {target}×" if target else "",
                      verdict(ours / theirs <= target) if target else "")
    else:
        table.missing("startup/korvane", NOT_MEASURED)

    cli = figures.get("cli/stdin-lines/1000000")
    if cli:
        rate = cli["lines_per_second"]
        table.add("korvane-cli, 1,000,000 lines on stdin", f"{rate:,.0f} lines/s", "",
                  f"{rate / 1e6:.2f}× limit", "≥ 1,000,000 lines/s", verdict(rate >= 1e6))
    else:
        table.missing("cli/stdin-lines/1000000", NOT_MEASURED)

    sizes = sorted(int(n.rsplit("/", 1)[1]) for n in figures if n.startswith("cli/long-statement-MiB/"))
    if not sizes:
        table.missing("cli/long-statement-MiB", NOT_MEASURED)
    for size in sizes:
        entry = figures[f"cli/long-statement-MiB/{size}"]
        per_byte = entry["bytes_per_statement_byte"]
        table.add(f"korvane-cli, one {size} MiB statement: peak resident memory",
                  f"{entry['peak_resident_bytes'] / 2 ** 20:,.0f} MiB", "", f"{per_byte:.1f} bytes per byte",
                  "≤ 16 bytes per byte", verdict(per_byte <= 16))

    page_rows(table, figures)

    print(machine())
    print()
    table.print()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
