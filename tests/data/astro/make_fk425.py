#!/usr/bin/python3
"""Writes fk425.csv: B1950.0 positions (degrees) and their J2000.0 places from ERFA's fk425
with zero FK4 proper motion, parallax and radial velocity (radians, shortest round-trip form).

Run with Debian's python3-erfa: /usr/bin/python3 make_fk425.py > fk425.csv
The test reads the committed output; rerun only to change the points.
"""
import math

import erfa

POINTS = [(ra, dec) for dec in (-75, -40, -10, 0, 15, 50, 80) for ra in (0, 55, 130, 205, 280, 340)]
POINTS += [(6.75, -16.7), (88.8, 7.4), (279.2, 38.8), (101.3, -16.7)]

print("ra1950_deg,dec1950_deg,ra2000_rad,dec2000_rad")
for ra, dec in POINTS:
    r2000, d2000, *_ = erfa.fk425(math.radians(ra), math.radians(dec), 0.0, 0.0, 0.0, 0.0)
    print(f"{ra!r},{dec!r},{r2000!r},{d2000!r}")
