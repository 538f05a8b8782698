#!/usr/bin/env python3
"""Side-by-side ratios from one run of kvirla_bench written with
--benchmark_format=json --benchmark_out=FILE: each exact step over its plain
baseline, each whole plot run over its steps alone, the poster's loop over the
same loop in plain arithmetic, the loop with its 4096 x 4096 grid over the loop
that counts nothing, and a poster on one thread over the same on two (wall
time, so above 1 is the speed-up), and each poster coloured by its orbit
over the same poster by density (wall time). With repetitions, the median of each is
used; with --min, the fastest repetition, which a shared machine's slow
spells disturb less."""

import json
import sys

PAIRS = (("IconStep/", "PlainIconStep/"),
         ("SymmetricStep/", "PlainSymmetricStep/"),
         ("PlotRun/", "StepsOfARun/"),
         ("PosterLoop/", "PlainPosterLoop/"),
         ("PosterGrid4096/", "PosterNoGrid/"),
         ("Discover/", "PlainDiscover/"),
         ("DiscoverChaotic/", "PlainDiscoverChaotic/"))


def medians(runs, key, fastest=False):
    times = {}
    for run in runs:
        aggregate = run.get("run_type") == "aggregate"
        name = run.get("run_name", run["name"]).replace("/real_time", "")
        if fastest:
            if not aggregate:
                times[name] = min(times.get(name, run[key]), run[key])
            continue
        if aggregate and run.get("aggregate_name") != "median":
            continue
        if aggregate or name not in times:
            times[name] = run[key]
    return times


def main(path, fastest):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    times = medians(runs, "cpu_time", fastest)
    for measured, baseline in PAIRS:
        for name, time in times.items():
            if name.startswith(measured):
                other = baseline + name[len(measured):]
                if other in times:
                    print(f"{name:32s} {time:10.2f} {times[other]:10.2f} {time / times[other]:6.2f}")
    wall = medians(runs, "real_time", fastest)
    for name, time in wall.items():
        parts = name.split("/")
        if parts[0] == "PosterThreads" and parts[2] == "1":
            two = "/".join(parts[:2] + ["2"] + parts[3:])
            if two in wall:
                label = f"{parts[1]} {'x'.join(parts[3:] * 2)} 1 vs 2 threads"
                print(f"{label:32s} {time:10.2f} {wall[two]:10.2f} {time / wall[two]:6.2f}")
        if parts[0] == "ColourPoster" and parts[2] != "density":
            # ColourPoster/PATTERN/MODE/THREADS over ColourPoster/PATTERN/density/THREADS
            density = "/".join(parts[:2] + ["density"] + parts[3:])
            if density in wall:
                label = f"{parts[1]} by {parts[2]}, {parts[3]} thread(s) vs density"
                print(f"{label:32s} {time:10.2f} {wall[density]:10.2f} {time / wall[density]:6.2f}")
        if parts[0] == "DiscoverThreads" and parts[2] == "threads:1":
            two = "/".join(parts[:2] + ["threads:2"] + parts[3:])
            if two in wall:
                label = f"search {parts[1]} 1 vs 2 threads"
                print(f"{label:32s} {time:10.2f} {wall[two]:10.2f} {time / wall[two]:6.2f}")


if __name__ == "__main__":
    main(sys.argv[-1], "--min" in sys.argv[1:-1])
