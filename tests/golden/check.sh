#!/usr/bin/env bash
# The golden outputs: a broad set of what Kvirla writes, made on the x87
# path and on the lanes, each file's SHA-256 compared with the one kept in
# tests/golden/hashes.txt. A change of the code's shape must leave every one
# of them as it was; both paths must agree with each other too.
#   tests/golden/check.sh BUILD_DIR            check
#   tests/golden/check.sh BUILD_DIR --record   write hashes.txt anew
set -euo pipefail

build=$(cd "$1" && pwd)
mode=${2:-check}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
render=$build/tools/kvirla-render
explorer_save=$build/tests/explorer_save
work=$(mktemp -d)
[ "${KVIRLA_GOLDEN_KEEP:-}" ] && echo "golden: the outputs stay in $work" >&2 ||
    trap 'rm -rf "$work"' EXIT
# Nothing of the user's may reach the outputs: no palettes of their own, no
# settings.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run LC_ALL=C.UTF-8
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

# One case: in a folder of its own, kvirla-render with these words; every
# file it leaves there is an output (its standard output among them).
case_() {
    local name=$1
    shift
    mkdir -p "$dir/$name"
    if ! (cd "$dir/$name" && "$render" --quiet "$@" >stdout.txt 2>stderr.txt); then
        echo "golden: $name failed: kvirla-render $*" >&2
        sed 's/^/  /' "$dir/$name/stderr.txt" >&2
        return 1
    fi
    rm "$dir/$name/stderr.txt"
    [ -s "$dir/$name/stdout.txt" ] || rm "$dir/$name/stdout.txt"
}

# Every case, into $dir; up to as many at once as there are cores.
make_all() {
    local failed=0
    local -a pids=()
    wait_some() {
        if [ ${#pids[@]} -ge "$(nproc)" ]; then
            wait "${pids[0]}" || failed=1
            pids=("${pids[@]:1}")
        fi
    }
    start() {
        wait_some
        case_ "$@" &
        pids+=($!)
    }

    # The window's picture and the trace of every pattern of both menus and
    # of the gallery's icons, as start-up leaves the window.
    local i=0
    while IFS= read -r line; do
        case $line in
        *"(gallery quilt)"*) continue ;;
        esac
        local word=${line%%  (*}
        i=$((i + 1))
        start "pattern-$(printf %02d $i)" "$word" plot -o window.png --trace trace.csv
    done < <("$render" --list | sed -n '/=/q;p')
    # Two pictures layered, the controls moved, a colour, an erase.
    start window-layers Citrus colour=12 scale=40 plot Nova variant=C x=-20 y=30 plot \
        -o window.png --trace trace.csv
    start window-erase Citrus plot erase zoom+ zoom+ colour=3 plot -o window.png

    # Posters: 8 and 16 bits, TIFF, counts and their shares, tone-mapped again.
    start poster-8 Kashmir --poster 320x240 --points 300000 -o p.png
    start poster-16 Kashmir --poster 320x240 --points 300000 --depth 16 -o p.png
    start poster-tiff Citrus --poster 200x150 --points 200000 --depth 16 -o p.tif
    start poster-exr Citrus --poster 200x150 --points 200000 -o counts.exr
    start poster-share "Sand Dollar" --poster 160x120 --points 100000 --part 2/3 -o share.exr
    start poster-look "Emperor's Cloak" --poster 240x180 --points 200000 --palette gimp:Sunrise \
        --tone flat --gamma 1.8 --background white --supersample 3 --frame window -o p.png
    start poster-paper Halloween --paper A6 --dpi 30 --points 100000 -o p.png
    start poster-transparent Trefald --poster 160x160 --points 100000 --background transparent \
        --palette-colours oklab:0:000000,0.5:ff0000,0.5:0000ff,1:ffffff -o p.png
    # Each colouring by the orbit, on an icon and on a symmetric pattern.
    for by in density map speed direction radius; do
        [ $by = map ] || start "colour-$by-icon" Citrus --poster 160x120 --points 150000 \
            --colour-by "$by" --palette flam3:12 -o p.png
        start "colour-$by-symmetric" Kashmir --poster 160x120 --points 150000 --colour-by "$by" \
            --palette gimp:Sunrise -o p.png
    done

    # Every quilt of the gallery, as tiles and as a wallpaper of cells.
    i=0
    while IFS= read -r line; do
        case $line in
        *"(gallery quilt)"*) ;;
        *) continue ;;
        esac
        i=$((i + 1))
        [ $((i % 2)) -eq 1 ] || continue # the English name of each pair
        local word=${line%%  (*}
        start "quilt-$(printf %02d $i)-tiles" "$word" --poster 64x64 --tiles 2x2 --points 60000 \
            -o tiles.png
        start "quilt-$(printf %02d $i)-cell" "$word" --poster 150x100 --cell 40 --points 60000 \
            --colour-by radius -o cell.png
    done < <("$render" --list | sed -n '/=/q;p')

    # A search's list and sheet, and a chaos map.
    start discover --discover 3 --seed 7 --found found.txt --sheet sheet.png
    start discover-symmetric --discover 2 --kind symmetric --seed 3 --found found.txt
    start chaos-map Citrus --chaos-map alpha=-3:-1,beta=1:3 --cells 48x32 -o map.png
    wait "${pids[@]}" || failed=1
    pids=()

    # A film between two pictures, blurred, and its frames made again.
    mkdir -p "$dir/film"
    (cd "$dir/film" && "$render" --quiet "Sand Dollar" -o k1.png && "$render" --quiet \
        "Sand Dollar" lambda=-2.3 alpha=2.2 -o k2.png && "$render" --quiet --film k1.png k2.png \
        --frames 4 --blur 3 --poster 96x72 --points 40000 -o "%d.png") ||
        failed=1
    # Every recipe fixture and the saves above, read and written again.
    local f
    for f in "$root"/tests/fixtures/posters/*.png "$dir/poster-look/p.png" \
        "$dir/poster-paper/p.png" "$dir/film/2.png"; do
        local name
        name="again-$(basename "$(dirname "$f")")-$(basename "$f" .png)"
        start "$name" --from "$f" -o again.png
    done
    start again-counts --from "$dir/poster-exr/counts.exr" --gamma 3 -o again.png
    wait "${pids[@]}" || failed=1

    # The explorer's picture, refined to the end.
    mkdir -p "$dir/explorer"
    "$explorer_save" "$dir/explorer/save.png" 2>"$work/explorer.err" || {
        cat "$work/explorer.err" >&2
        failed=1
    }
    return $failed
}

hashes() { # the outputs of $dir, a line each: case/file hash
    (cd "$dir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs -d '\n' sha256sum |
        awk '{ print $2, $1 }')
}

status=0
for path in x87 lanes; do
    dir=$work/$path
    mkdir -p "$dir"
    echo "golden: making the outputs on the $path path" >&2
    if [ $path = x87 ]; then
        export KVIRLA_LANES=x87
    else
        unset KVIRLA_LANES
    fi
    make_all || status=1
    hashes >"$work/$path.txt"
done
[ $status -eq 0 ] || exit 1

if ! diff -u "$work/x87.txt" "$work/lanes.txt" >&2; then
    echo "golden: the x87 path and the lanes made different files" >&2
    exit 1
fi
if [ "$mode" = --record ]; then
    cp "$work/x87.txt" "$here/hashes.txt"
    echo "golden: recorded $(wc -l <"$here/hashes.txt") hashes in tests/golden/hashes.txt" >&2
    exit 0
fi
if ! diff -u "$here/hashes.txt" "$work/x87.txt" >&2; then
    echo "golden: outputs differ from tests/golden/hashes.txt (above: - kept, + made now)" >&2
    exit 1
fi
echo "golden: all $(wc -l <"$here/hashes.txt") outputs as kept, on both paths" >&2
