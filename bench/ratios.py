#!/usr/bin/env python3
"""Side-by-side ratios from one run of kvirla_bench written with
--benchmark_format=json --benchmark_out=FILE: each exact step over its plain
baseline, each whole plot run over its steps alone, the poster's loop over the
same loop in plain arithmetic, the loop with its 4096 x 4096 grid over the loop
that counts nothing, and a poster on one thread over the same on two (wall
time, so above 1 is the speed-up). With repetitions, the median of each is
used."""

import json
import sys

PAIRS = (("IconStep/", "PlainIconStep/"),
         ("SymmetricStep/", "PlainSymmetricStep/"),
         ("PlotRun/", "StepsOfARun/"),
         ("PosterLoop/", "PlainPosterLoop/"),
         ("PosterGrid4096/", "PosterNoGrid/"))


def medians(runs, key):
    times = {}
    for run in runs:
        aggregate = run.get("run_type") == "aggregate"
        if aggregate and run.get("aggregate_name") != "median":
            continue
        name = run.get("run_name", run["name"]).replace("/real_time", "")
        if aggregate or name not in times:
            times[name] = run[key]
    return times


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    times = medians(runs, "cpu_time")
    for measured, baseline in PAIRS:
        for name, time in times.items():
            if name.startswith(measured):
                other = baseline + name[len(measured):]
                if other in times:
                    print(f"{name:32s} {time:10.2f} {times[other]:10.2f} {time / times[other]:6.2f}")
    wall = medians(runs, "real_time")
    for name, time in wall.items():
        if name.startswith("PosterThreads/") and name.endswith("/1"):
            two = name[:-2] + "/2"
            if two in wall:
                print(f"{name[:-2] + ' 1 vs 2 threads':32s} {time:10.2f} {wall[two]:10.2f} "
                      f"{time / wall[two]:6.2f}")


if __name__ == "__main__":
    main(sys.argv[1])
