#!/bin/bash
# A film as its user waits for it: a loop of SECONDS_OF_FILM seconds
# (default 10) at 1280 x 720, 30 frames a second and 8 points a pixel,
# through two icons of one degree (two of its 300 frames settle; the tool names them), on
# every core, to an MP4 through ffmpeg. Prints the wall time, the processor
# time of the drawing and of the encoding (ffmpeg is timed by a stand-in on
# the PATH that runs the real one), and the encoding's share. Where the
# encoding overlaps the drawing, the wall time is less than the drawing's
# time on the cores plus the encoding's.
#
# BLURS lists the motion blurs to run, one film each, side by side in one
# run (default "1"): BLURS="1 4 1 4" SECONDS_OF_FILM=3 compares sharp frames
# with frames of four moments, alternating against the machine's noise, and
# prints each blur's total wall time against the sharp films'.
#
#   bench/film_bench.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build}
seconds=${SECONDS_OF_FILM:-10}
render=$(realpath "$build/tools/kvirla-render")
ffmpeg=$(command -v ffmpeg) || { echo "film_bench: ffmpeg is not installed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

size=1280x720
points=$((8 * 1280 * 720))
"$render" "Chaotic Flower" --poster "$size" --quiet -o "$work/a.png"
"$render" "The Pentacle" --poster "$size" --quiet -o "$work/b.png"

# The stand-in: the real ffmpeg as its child, then the child's processor
# time (bash's `times`, second line) written where the bench reads it.
mkdir "$work/bin"
cat > "$work/bin/ffmpeg" <<STANDIN
#!/bin/bash
"$ffmpeg" "\$@"
status=\$?
times > "$work/ffmpeg.times"
exit \$status
STANDIN
chmod +x "$work/bin/ffmpeg"

seconds_of() { # "1m2.500s" -> 62.500
    awk -v t="$1" 'BEGIN { n = split(t, p, "m"); s = p[n]; sub("s", "", s);
                           printf "%.3f", (n > 1 ? p[1] * 60 : 0) + s }'
}

TIMEFORMAT='%R %U %S'
declare -A walls
for blur in ${BLURS:-1}; do
timed=$( { time PATH="$work/bin:$PATH" "$render" --film "$work/a.png" "$work/b.png" \
    --frames $((seconds * 30)) --loop --poster "$size" --points "$points" --blur "$blur" --quiet \
    -o "$work/film.mp4" 2>"$work/render.err" ; } 2>&1 ) || { cat "$work/render.err" >&2; exit 1; }
read -r wall user system <<<"$timed"
read -r encodeUser encodeSystem < <(tail -n 1 "$work/ffmpeg.times")
sed 's/^/  /' "$work/render.err"
encode=$(awk -v u="$(seconds_of "$encodeUser")" -v s="$(seconds_of "$encodeSystem")" \
    'BEGIN { printf "%.3f", u + s }')
all=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')
draw=$(awk -v a="$all" -v e="$encode" 'BEGIN { printf "%.3f", a - e }')
cores=$(nproc)
echo "film: ${seconds} s at $size, 30 fps, 8 points a pixel, blur $blur, $cores cores, $(stat -c %s "$work/film.mp4") bytes"
echo "wall time            ${wall} s"
echo "drawing, processor   ${draw} s (${cores} cores: at least $(awk -v d="$draw" -v c="$cores" 'BEGIN { printf "%.1f", d / c }') s of wall time)"
echo "encoding, processor  ${encode} s ($(awk -v e="$encode" -v a="$all" 'BEGIN { printf "%.1f", 100 * e / a }') % of the processor time)"
walls[$blur]=$(awk -v a="${walls[$blur]:-0}" -v w="$wall" 'BEGIN { printf "%.3f", a + w }')
done
if [[ -n "${walls[1]:-}" ]]; then
    for blur in "${!walls[@]}"; do
        [[ $blur == 1 ]] && continue
        echo "blur $blur: $(awk -v b="${walls[$blur]}" -v s="${walls[1]}" 'BEGIN { printf "%.2f", b / s }')x the sharp films' wall time"
    done
fi
