#!/usr/bin/env bash
# Kvirla's one entry point on a Debian 12 machine.
#   ./dev.sh run    install what is missing, build, start Kvirla
#   ./dev.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-liberation2
          zlib1g-dev libtiff-dev libopenexr-dev libgtest-dev libbenchmark-dev help2man)
# The build writes the manual pages with help2man. What the tests need
# besides: clang for the fuzz targets, ffmpeg for the films' videos, and the
# tools that build and check the Debian package, and the field's own
# gradient files, which the readers' tests read, and libpng, which reads back
# the PNG files we write.
test_packages=(clang libclang-rt-14-dev ffmpeg dpkg-dev file desktop-file-utils lintian appstream
               flam3-palette gimp-data libpng-dev)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Kvirla needs these Debian packages first; install them as root with:" >&2
        echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# build DIR [cmake options...] [--target T...]: the developers' build,
# where a warning is an error; of the targets named, or of everything.
build() {
    local dir=$1
    shift
    local options=() targets=()
    while [ $# -gt 0 ]; do
        if [ "$1" = --target ]; then
            shift
            targets=("$@")
            break
        fi
        options+=("$1")
        shift
    done
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVIRLA_WERROR=ON "${options[@]}" >/dev/null
    cmake --build "$dir" ${targets[@]:+--target "${targets[@]}"}
}

case "${1:-}" in
run)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "kvirla: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); run it on a virtual one with: xvfb-run -a ./dev.sh run" >&2
        exit 1
    fi
    install_missing "${packages[@]}"
    build build
    exec build/app/kvirla
    ;;
test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    build build
    ctest --test-dir build --output-on-failure -j"$(nproc)"
    echo "== The golden outputs, on the x87 path and on the lanes, against their kept hashes"
    tests/golden/check.sh build

    echo "== The same tests with AddressSanitizer and UndefinedBehaviorSanitizer"
    build build-sanitize -DKVIRLA_SANITIZE=ON -DKVIRLA_BUILD_BENCHMARKS=OFF
    ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"

    echo "== The tests that run threads, with ThreadSanitizer: any report fails the run"
    build build-tsan -DKVIRLA_TSAN=ON -DKVIRLA_BUILD_BENCHMARKS=OFF --target engine_tests image_file_tests
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
    build-tsan/tests/engine_tests --gtest_brief=1
    KVIRLA_LANES=x87 build-tsan/tests/engine_tests --gtest_brief=1 \
        --gtest_filter='PosterRender.*:Refine.*:HitGrid.*'
    build-tsan/tests/image_file_tests --gtest_brief=1
    unset TSAN_OPTIONS

    echo "== The fuzz corpora of the engine, the lanes, the action words, the PNG files, the gradients, the film files and the counts files, replayed"
    CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKVIRLA_FUZZ=ON -DKVIRLA_WERROR=ON -DKVIRLA_BUILD_TESTS=OFF -DKVIRLA_BUILD_BENCHMARKS=OFF \
        "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
        >/dev/null
    cmake --build build-fuzz --target engine_fuzz lanes_fuzz actions_fuzz png_fuzz gradient_fuzz \
        film_fuzz counts_fuzz
    build-fuzz/engine_fuzz -runs=0 tests/fuzz/corpus
    build-fuzz/lanes_fuzz -runs=0 tests/fuzz/lanes_corpus
    QT_QPA_PLATFORM=offscreen build-fuzz/actions_fuzz -runs=0 tests/fuzz/actions_corpus
    # No file may cost more than 64 MB: the bombs among them claim gigabytes.
    build-fuzz/png_fuzz -runs=0 -malloc_limit_mb=64 tests/fuzz/png_corpus
    # A gradient costs no more than its size: a claim of a billion segments
    # allocates nothing.
    build-fuzz/gradient_fuzz -runs=0 -malloc_limit_mb=64 tests/fuzz/gradient_corpus
    build-fuzz/film_fuzz -runs=0 -malloc_limit_mb=64 tests/fuzz/film_corpus
    # A counts file that claims more cells than it can hold is refused
    # before a grid is made for it.
    build-fuzz/counts_fuzz -runs=0 -malloc_limit_mb=64 tests/fuzz/counts_corpus

    echo "== The Debian package, from a packager's Release build"
    build build-release -DCMAKE_BUILD_TYPE=Release -DKVIRLA_BUILD_TESTS=OFF \
        -DKVIRLA_BUILD_BENCHMARKS=OFF
    tools/package-test.sh build-release
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
