#!/bin/bash
# The explorer's memory over a long random session: the seeded session of
# the soak tests (ACTIONS actions, default 1500) run twice in one go, once as
# the program runs (large blocks given back when freed) and once with the C
# library's own rule for them (its bound raised as large blocks are freed,
# which the environment below stands for), each with its peak resident size.
#
#   bench/explorer_memory.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build}
actions=${ACTIONS:-1500}
soak=$(realpath "$build/tests/soak_tests")

peak() { # label, then environment words
    local label=$1
    shift
    local kb
    kb=$(env "$@" KVIRLA_SOAK_SEED=4 KVIRLA_SOAK_ACTIONS="$actions" /usr/bin/time -f '%M' \
        "$soak" --gtest_filter='ExplorerSoak.*' 2>&1 >/dev/null | tail -1)
    echo "$label: peak $((kb / 1024)) MB" >&2
    echo "$kb"
}

ours=$(peak "large blocks given back" KVIRLA_BENCH=1)
# A bound set in the environment is left to the C library; one of 32 MB is
# the ceiling its own rule raises the bound to, where the grids of the
# explorer's canvas stay in its pools.
theirs=$(peak "the C library's raised bound (32 MB)" MALLOC_MMAP_THRESHOLD_=33554432)
echo "ratio: $(echo "scale=2; $theirs / $ours" | bc)x the memory without the fixed bound"
