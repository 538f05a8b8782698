#!/bin/bash
# The tool's start-up as a user waits for it: the smallest poster
# (`Citrus --poster 8x8 --points 1000`), whose drawing takes well under a
# millisecond, so its wall time is the program's start and end. With a second
# binary the two run alternately, ROUNDS times each (default 30), against
# the machine's noise; prints each one's median and fastest, and the ratio
# of the medians.
#
#   bench/startup_bench.sh [RENDER [OTHER_RENDER]]
set -euo pipefail

render=$(realpath "${1:-build/tools/kvirla-render}")
other=${2:+$(realpath "$2")}
rounds=${ROUNDS:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

once() { # binary: the run's wall time in milliseconds
    local start end
    start=$(date +%s%N)
    "$1" Citrus --poster 8x8 --points 1000 --quiet -o "$work/p.png"
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

: > "$work/a"
: > "$work/b"
for _ in $(seq "$rounds"); do
    once "$render" >> "$work/a"
    [ -z "$other" ] || once "$other" >> "$work/b"
done

summary() { # file of microseconds: median and fastest in milliseconds
    sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%.1f %.1f\n", v[int((NR + 1) / 2)] / 1000, v[1] / 1000 }'
}
read -r median fastest < <(summary "$work/a")
echo "$render: median $median ms, fastest $fastest ms"
if [ -n "$other" ]; then
    read -r otherMedian otherFastest < <(summary "$work/b")
    echo "$other: median $otherMedian ms, fastest $otherFastest ms"
    awk -v a="$otherMedian" -v b="$median" 'BEGIN { printf "the second over the first: %.2f\n", a / b }'
fi
