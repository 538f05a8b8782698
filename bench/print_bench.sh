#!/bin/bash
# A poster's whole command as its user waits for it, from start to the
# written file: Citrus at 1920 x 1080 and at 4096 x 4096 on one thread and
# on two, and at 1920 x 1080 at 16 bits a channel beside 8, alternating
# ROUNDS times (default 3) against the machine's noise. Prints each run's
# wall time, then the best of each kind and the ratios: two threads'
# speed-up over one, and 16 bits' time over 8.
#
#   bench/print_bench.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build}
rounds=${ROUNDS:-3}
render=$(realpath "$build/tools/kvirla-render")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

TIMEFORMAT='%R'
declare -A best
run() { # kind, then the tool's words
    local kind=$1
    shift
    local wall
    wall=$( { time "$render" Citrus "$@" --quiet -o "$work/poster.png" ; } 2>&1 )
    echo "  $kind: $wall s"
    if [ -z "${best[$kind]:-}" ] || awk -v a="$wall" -v b="${best[$kind]}" 'BEGIN { exit !(a < b) }'; then
        best[$kind]=$wall
    fi
}

for round in $(seq "$rounds"); do
    echo "round $round"
    run hd-1 --poster 1920x1080 --threads 1
    run hd-2 --poster 1920x1080 --threads 2
    run hd-2-16bit --poster 1920x1080 --threads 2 --depth 16
    run big-1 --poster 4096x4096 --threads 1
    run big-2 --poster 4096x4096 --threads 2
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "best: 1920x1080 ${best[hd-1]} s on 1 thread, ${best[hd-2]} s on 2, ${best[hd-2-16bit]} s at 16 bits;" \
     "4096x4096 ${best[big-1]} s on 1, ${best[big-2]} s on 2"
echo "two threads over one: 1920x1080 $(ratio "${best[hd-1]}" "${best[hd-2]}")x," \
     "4096x4096 $(ratio "${best[big-1]}" "${best[big-2]}")x"
echo "16 bits over 8 (2 threads, 1920x1080): $(ratio "${best[hd-2-16bit]}" "${best[hd-2]}")x"
