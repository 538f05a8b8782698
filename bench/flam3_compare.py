#!/usr/bin/env python3
"""Kvirla's filters beside flam3's density estimator, on the same attractors.

A symmetric pattern is written as a flam3 genome: each of its maps (a
rotation-table entry applied after the affine map, with and without the
mirror) is a linear xform of equal weight, so flam3's chaos game draws the
same invariant measure. Each renderer draws the pattern at 4 points a pixel
with its filters and at 1,024 points a pixel without, and the error of the
first against the second (root mean square over the lit pixels of the
reference, in grey levels, and over its sparse ones, below 96) says how much
the filter brings the sparse picture towards the dense one. Then each
renders the same points on one thread, with its estimator on, for the speed.

    bench/flam3_compare.py [BUILD_DIR]

Needs flam3-render (Debian's flam3-utils) and ffmpeg. Prints both tables and
leaves the pictures in a folder it names, for crops side by side.
"""

import math
import os
import random
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
RENDER = os.path.join(BUILD, "tools", "kvirla-render")
WIDTH, HEIGHT = 480, 360
SPARSE, DENSE = 4, 1024  # points a pixel
PI = 355 / 113  # the engine's pi, as its rotation tables use it

# name: (degree, mirror, a11, a12, a21, a22, b1, b2, rotate x, rotate y, table kind)
PATTERNS = {
    "Kashmir": (30, True, -0.15, 0.75, 0.2, -0.3, 0.075, 0.4, True, False, 0),
    "Nova": (8, True, 0.45, -0.1, 0.3, -0.4, 0.15, 0.1, True, True, 0),
}

KVIRLA_FILTERS = [
    ("none", []),
    ("estimator 1", ["--estimator", "1"]),
    ("estimator 2", ["--estimator", "2"]),
    ("estimator 3", ["--estimator", "3"]),
    ("gaussian", ["--filter", "gaussian"]),
    ("estimator 2 + gaussian", ["--estimator", "2", "--filter", "gaussian"]),
]
FLAM3_RADII = [0, 1, 2, 3, 5]


def maps(p):
    """The pattern's maps as (a, b, c, d, e, f): x' = a x + b y + c, y' = d x + e y + f."""
    degree, mirror, a11, a12, a21, a22, b1, b2, rx, ry, kind = p
    out = []
    for k in range(degree):
        cos = math.cos(2 * PI * k / degree)
        sin = math.sin(2 * PI * k / degree if kind == 1 else 2 * PI * k * degree)
        # The engine's step: x' = X cos - Y sin, y' = X sin - Y cos, where
        # it rotates; (X, Y) the affine map's point.
        x = (cos * a11 - sin * a21, cos * a12 - sin * a22, cos * b1 - sin * b2) if rx else (a11, a12, b1)
        y = (sin * a11 - cos * a21, sin * a12 - cos * a22, sin * b1 - cos * b2) if ry else (a21, a22, b2)
        for m in (1, -1) if mirror else (1,):
            out.append((x[0], x[1], x[2], m * y[0], m * y[1], m * y[2]))
    return out


def view(p):
    """The orbit's centre and a width that holds it, with a margin."""
    ms = maps(p)
    x, y = 0.1, -0.01
    rng = random.Random(1)
    xs, ys = [], []
    for i in range(200000):
        a, b, c, d, e, f = ms[rng.randrange(len(ms))]
        x, y = a * x + b * y + c, d * x + e * y + f
        if i > 1000:
            xs.append(x)
            ys.append(y)
    xs.sort()
    ys.sort()
    lo, hi = int(len(xs) * 0.0005), int(len(xs) * 0.9995)
    cx, cy = (xs[lo] + xs[hi]) / 2, (ys[lo] + ys[hi]) / 2
    width = 1.08 * max(xs[hi] - xs[lo], (ys[hi] - ys[lo]) * WIDTH / HEIGHT)
    return cx, cy, width


def genome(p, v, quality, radius):
    cx, cy, width = v
    scale = WIDTH / width
    xforms = "\n".join(
        f'<xform weight="1" color="0" linear="1" coefs="{a:.17g} {d:.17g} {b:.17g} {e:.17g} {c:.17g} {f:.17g}"/>'
        for a, b, c, d, e, f in maps(p))
    palette = "\n".join(f'<color index="{i}" rgb="255 255 255"/>' for i in range(256))
    return f"""<flame name="kvirla" size="{WIDTH} {HEIGHT}" center="{cx:.17g} {cy:.17g}"
 scale="{scale:.17g}" oversample="2" filter="0.5" quality="{quality}" background="0 0 0"
 brightness="1" gamma="2.2" vibrancy="1" estimator_radius="{radius}" estimator_minimum="0"
 estimator_curve="0.4">
{xforms}
{palette}
</flame>
"""


def flam3(p, v, quality, radius, out, threads=None):
    path = out + ".flam3"
    with open(path, "w") as f:
        f.write(genome(p, v, quality, radius))
    env = dict(os.environ, out=out, format="png", verbose="0")
    if threads:
        env["nthreads"] = str(threads)
    start = time.perf_counter()
    with open(path) as f:
        subprocess.run(["flam3-render"], stdin=f, env=env, check=True, capture_output=True)
    return time.perf_counter() - start


def kvirla(name, v, perPixel, words, out, threads=None):
    cx, cy, width = v
    command = [RENDER, name, "--poster", f"{WIDTH}x{HEIGHT}", "--points",
               str(perPixel * WIDTH * HEIGHT), "--frame", "view", "--view",
               f"{cx!r},{cy!r},{width!r}", "--colour", "15", "--quiet", "-o", out] + words
    if threads:
        command += ["--threads", str(threads)]
    start = time.perf_counter()
    subprocess.run(command, check=True)
    return time.perf_counter() - start


def grey(path):
    return subprocess.run(["ffmpeg", "-loglevel", "error", "-i", path, "-f", "rawvideo",
                           "-pix_fmt", "gray", "-"], capture_output=True, check=True).stdout


def errors(reference, picture):
    ref, pic = grey(reference), grey(picture)
    lit = [(a, b) for a, b in zip(ref, pic) if a > 0]
    sparse = [(a, b) for a, b in lit if a < 96]
    rms = lambda pairs: math.sqrt(sum((a - b) ** 2 for a, b in pairs) / max(1, len(pairs)))
    return rms(lit), rms(sparse)


def table(renderer, reference, rows):
    """Each row's picture drawn and its errors against the reference, and
    how much of the first row's error each cuts."""
    print(f"  {renderer:22s}  lit  sparse   (cut, lit / sparse)")
    base = None
    for label, out, draw in rows:
        draw(out)
        e = errors(reference, out)
        base = base or e
        print(f"  {label:22s} {e[0]:5.1f}  {e[1]:6.1f}   "
              f"({1 - e[0] / base[0]:4.0%} / {1 - e[1] / base[1]:4.0%})")


def main():
    work = tempfile.mkdtemp(prefix="flam3-compare-")
    print(f"pictures in {work}; {WIDTH} x {HEIGHT}, {SPARSE} and {DENSE} points a pixel")
    for name, p in PATTERNS.items():
        v = view(p)
        print(f"\n{name} ({len(maps(p))} maps), view {v[0]:.4f},{v[1]:.4f},{v[2]:.4f}")
        kref = os.path.join(work, f"{name}-kvirla-ref.png")
        kvirla(name, v, DENSE, [], kref)
        fref = os.path.join(work, f"{name}-flam3-ref.png")
        flam3(p, v, DENSE, 0, fref)
        table("Kvirla", kref, [
            (label, os.path.join(work, f"{name}-kvirla-{label.replace(' ', '').replace('+', '-')}.png"),
             lambda out, words=words: kvirla(name, v, SPARSE, words, out))
            for label, words in KVIRLA_FILTERS])
        table("flam3", fref, [
            (f"estimator radius {radius}", os.path.join(work, f"{name}-flam3-r{radius}.png"),
             lambda out, radius=radius: flam3(p, v, SPARSE, radius, out))
            for radius in FLAM3_RADII])
        # The same points on one core each, estimators on.
        points = 256
        kt = kvirla(name, v, points, ["--estimator", "2"], os.path.join(work, "kt.png"), 1)
        ft = flam3(p, v, points, 2, os.path.join(work, "ft.png"), 1)
        print(f"  one core, {points} points a pixel, estimator 2: Kvirla {kt:.2f} s, "
              f"flam3 {ft:.2f} s ({ft / kt:.1f}x)")


if __name__ == "__main__":
    main()
