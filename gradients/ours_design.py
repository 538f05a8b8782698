#!/usr/bin/env python3
"""The stops of Kvirla's own gradients, designed in OKLCh.

Each sequential gradient climbs evenly in lightness, so that density reads
as brightness on a dark background; each cyclic one keeps its lightness or
returns to it, so that a wrapping coordinate shows no seam. The stops are
written into ours.cpp as bytes (run this and paste its output there), so
that no machine's cos and sin can move a colour.
"""
import math

def srgb(c):
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055

def rgb_of(L, C, h):
    a, b = C * math.cos(math.radians(h)), C * math.sin(math.radians(h))
    l = (L + 0.3963377774 * a + 0.2158037573 * b) ** 3
    m = (L - 0.1055613458 * a - 0.0638541728 * b) ** 3
    s = (L - 0.0894841775 * a - 1.2914855480 * b) ** 3
    return (4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)

def in_gamut(L, C, h):
    return all(-1e-9 <= x <= 1 + 1e-9 for x in rgb_of(L, C, h))

def hex_of(L, C, h):
    # Less chroma until the colour exists in sRGB: the hue and lightness stay.
    lo, hi = 0.0, C
    if not in_gamut(L, C, h):
        for _ in range(40):
            mid = (lo + hi) / 2
            lo, hi = (mid, hi) if in_gamut(L, mid, h) else (lo, mid)
        C = lo
    r, g, b = (round(max(0, min(1, srgb(max(0, min(1, x))))) * 255) for x in rgb_of(L, C, h))
    return "0x%02x%02x%02x" % (r, g, b)

def ramp(L0, L1, C0, C1, h0, h1, n=9):
    return [hex_of(L0 + (L1 - L0) * t, C0 + (C1 - C0) * t, h0 + (h1 - h0) * t)
            for t in (i / (n - 1) for i in range(n))]

def wheel(L, C, n=13):
    return [hex_of(L, C, 360 * i / (n - 1)) for i in range(n)]

def loop(L0, L1, C0, C1, h0, h1, n=13):
    # Out to the far colour and back: the two ends are one colour.
    half = ramp(L0, L1, C0, C1, h0, h1, n // 2 + 1)
    return half + half[-2::-1]

SEQUENTIAL = [
    ("ember", ramp(0.35, 0.97, 0.14, 0.06, 28, 95)),
    ("lava", ramp(0.30, 0.90, 0.12, 0.16, 20, 70)),
    ("copper", ramp(0.32, 0.92, 0.07, 0.05, 40, 70)),
    ("gold", ramp(0.38, 0.97, 0.08, 0.10, 65, 100)),
    ("silver", ramp(0.35, 0.98, 0.015, 0.005, 250, 250)),
    ("ocean", ramp(0.28, 0.93, 0.12, 0.08, 265, 195)),
    ("glacier", ramp(0.40, 0.99, 0.07, 0.02, 250, 210)),
    ("forest", ramp(0.30, 0.92, 0.09, 0.14, 155, 115)),
    ("moss", ramp(0.33, 0.93, 0.07, 0.12, 135, 105)),
    ("jade", ramp(0.32, 0.95, 0.08, 0.06, 170, 160)),
    ("emerald", ramp(0.30, 0.92, 0.10, 0.12, 160, 150)),
    ("cobalt", ramp(0.28, 0.94, 0.17, 0.05, 265, 255)),
    ("sapphire", ramp(0.27, 0.93, 0.16, 0.07, 270, 225)),
    ("ruby", ramp(0.30, 0.93, 0.15, 0.06, 18, 0)),
    ("rose", ramp(0.33, 0.95, 0.13, 0.05, 0, -15)),
    ("lilac", ramp(0.32, 0.95, 0.12, 0.05, 305, 300)),
    ("amethyst", ramp(0.28, 0.92, 0.16, 0.08, 300, 285)),
    ("sunset", ramp(0.30, 0.95, 0.14, 0.16, 300, 460)),
    ("dawn", ramp(0.32, 0.96, 0.12, 0.08, 270, 400)),
    ("dusk", ramp(0.28, 0.90, 0.13, 0.10, 255, 335)),
    ("nebula", ramp(0.30, 0.93, 0.15, 0.10, 300, 180)),
    ("peacock", ramp(0.30, 0.92, 0.12, 0.15, 240, 130)),
    ("neon", ramp(0.45, 0.93, 0.25, 0.17, 330, 190)),
    ("candy", ramp(0.42, 0.95, 0.18, 0.10, 350, 200)),
    ("desert", ramp(0.36, 0.95, 0.06, 0.05, 40, 85)),
    ("autumn", ramp(0.33, 0.94, 0.14, 0.17, 25, 100)),
    ("spring", ramp(0.40, 0.97, 0.12, 0.16, 150, 110)),
    ("winter", ramp(0.30, 0.99, 0.13, 0.01, 255, 270)),
    ("midnight", ramp(0.22, 0.85, 0.10, 0.06, 268, 262)),
    ("coral", ramp(0.38, 0.94, 0.14, 0.08, 30, 45)),
    ("petrol", ramp(0.28, 0.93, 0.08, 0.07, 220, 190)),
    ("plankton", ramp(0.32, 0.95, 0.10, 0.15, 200, 105)),
    ("pastel", ramp(0.55, 0.97, 0.09, 0.06, 280, 440)),
    ("amber", ramp(0.36, 0.95, 0.12, 0.14, 50, 85)),
]

CYCLIC = [
    ("wheel", wheel(0.75, 0.13)),
    ("dark-wheel", wheel(0.60, 0.14)),
    ("pastel-wheel", wheel(0.88, 0.07)),
    ("tide", loop(0.42, 0.92, 0.11, 0.06, 262, 200)),
    ("fire-ring", loop(0.45, 0.95, 0.16, 0.12, 25, 95)),
    ("aurora-ring", loop(0.50, 0.88, 0.13, 0.15, 300, 150)),
]

for name, stops in SEQUENTIAL + CYCLIC:
    print('    {"%s", {%s}},' % (name, ", ".join(stops)))
