#!/usr/bin/env python3
"""Side-by-side ratios from one run of kvirla_bench written with
--benchmark_format=json --benchmark_out=FILE: each exact step over its plain
baseline, each whole plot run over its steps alone. With repetitions, the
median of each is used."""

import json
import sys

PAIRS = (("IconStep/", "PlainIconStep/"),
         ("SymmetricStep/", "PlainSymmetricStep/"),
         ("PlotRun/", "StepsOfARun/"))


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    times = {}
    for run in runs:
        aggregate = run.get("run_type") == "aggregate"
        if aggregate and run.get("aggregate_name") != "median":
            continue
        name = run.get("run_name", run["name"])
        if aggregate or name not in times:
            times[name] = run["cpu_time"]
    for measured, baseline in PAIRS:
        for name, time in times.items():
            if name.startswith(measured):
                other = baseline + name[len(measured):]
                if other in times:
                    print(f"{name:32s} {time:10.2f} {times[other]:10.2f} {time / times[other]:6.2f}")


if __name__ == "__main__":
    main(sys.argv[1])
