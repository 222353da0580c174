#!/usr/bin/python3
"""Writes northturn.csv: the position angle, on the axes of the true equator and equinox of date,
of a point one arcsecond north of a star on ICRF (J2000.0) axes, from ERFA's IAU 1976/1980
precession-nutation matrix (pnm80) and its position-angle routine (pas), degrees.

Run with Debian's python3-erfa: /usr/bin/python3 make_northturn.py > northturn.csv
The test reads the committed output; rerun only to change the points.
"""
import math

import erfa
import numpy

# (RA, Dec) in degrees and the Julian day of the date.
POINTS = [(ra, dec, jd) for dec in (-80, -62, 0, 45, 75) for ra in (10, 100, 190, 280)
          for jd in (2458849.5, 2462502.5)]
POINTS += [(83.6, 22.0, 2460389.5), (0.0, 89.0, 2460389.5), (201.3, -85.5, 2455197.5)]

ARCSEC = math.radians(1 / 3600)

print("ra_deg,dec_deg,jd,turn_deg")
for ra, dec, jd in POINTS:
    matrix = erfa.pnm80(jd, 0.0)
    a, d = math.radians(ra), math.radians(dec)
    star = matrix @ erfa.s2c(a, d)
    north = matrix @ erfa.s2c(a, d + ARCSEC)
    a1, d1 = erfa.c2s(star)
    a2, d2 = erfa.c2s(north)
    turn = math.degrees(erfa.pas(a1, d1, a2, d2))
    turn = (turn + 180) % 360 - 180
    print(f"{ra!r},{dec!r},{jd!r},{turn!r}")
