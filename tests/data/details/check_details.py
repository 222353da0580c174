#!/usr/bin/env python3
"""Independent reduction of details.OBS, for tst_reducedetails.

Run once after changing the fixture:  python3 check_details.py
It writes details.expected: per row the four x and the four y of the chord ends, and per row
with an observing interval its track (time, x, y of every point), as hexadecimal bit patterns
of 32-bit floats, which the C++ test compares exactly. The event is reduced without series
files (the apparent place is the precessed place).

Written from the formulas alone, sharing no code with the program; the date, sidereal time and
precession come from ../reduce/check_reduction.py, which is independent of the program too.
What is added here:
- datum=N: the abridged Molodensky shift of the datum table moves the observer's latitude and
  longitude to WGS84, and the shifted longitude enters the hour angle;
- offset=S: every time of the record is h + m/60 + (s + S)/3600, worked in doubles, stored as a
  32-bit float;
- start= and end=: the track, the positions at the start, the end and equal steps of at most
  10 s between, by the formula of a chord end; an end earlier than the start is the next day.
A value that does not read (datum=99, offset=abc) counts as absent.
"""

import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'reduce'))
from check_reduction import (DEG, KM, NO_VALUE, angle, cols, f32, hex32, julian_day, number,  # noqa: E402
                             precess_j2000, round_half_even, sidereal_degrees, timed)

# Number: 1/f, a, dX, dY, dZ (only the entries the fixture uses, and WGS84).
DATUMS = {
    0: (298.257, 6378137.0, 0.0, 0.0, 0.0),
    3: (294.9786982, 6378206.5, -8.0, 160.0, 176.0),
}


def molodensky(datum, lam, phi):
    """Longitude and latitude shifts (arcseconds, 32-bit) from the local datum to WGS84."""
    inv_f, a, dx, dy, dz = DATUMS[datum]
    f = f32(1 / inv_f)
    df = f32(0.00335281317789691 - f)
    e = f32(math.sqrt(2 * f - f * f))
    da = f32(6378137 - a)
    e2 = e * e
    w = 1 - e2 * (math.sin(phi) * math.sin(phi))
    m = f32(a * (1 - e2) / w ** 1.5)
    n = f32(a / w ** 0.5)
    sp, cp, sl, cl = math.sin(phi), math.cos(phi), math.sin(lam), math.cos(lam)
    dphi = f32((-dx * sp * cl - dy * sp * sl + dz * cp + (a * df + f * da) * math.sin(2 * phi)) / m / 4.8481e-6)
    dlam = f32((-dx * sl + dy * cl) / n / cp / 4.8481e-6)
    return dlam, dphi


def observer(lam, phi, height, datum):
    """Shifted longitude, rho cos phi', rho sin phi'. Datum 0 is shifted at longitude 0, as a
    line without details is, and its longitude is not changed."""
    dlam, dphi = molodensky(datum, lam if datum else 0.0, phi)
    if datum:
        lam = dlam / 3600 / DEG + lam
    phi = dphi / 3600 / DEG + phi
    cp, sp = math.cos(phi), math.sin(phi)
    b = 0.9966471868221031 * sp
    c = 1 / math.sqrt(cp * cp + b * b)
    return lam, cp * (c + height / 6378137), sp * (height / 6378137 + c * 0.993305615000412)


STRICT = re.compile(r'[+-]?(\d+\.?\d*|\.\d+)$')
TIME = re.compile(r'(\d+):(\d+):(\d+\.?\d*|\.\d+)$')


def details(line):
    """The keys the reduction uses: the last occurrence holds, a value that does not read is
    absent."""
    out = {}
    if len(line) <= 60 or line[60] != '|':
        return out
    for item in line[61:].split():
        key, _, value = item.partition('=')
        if key == 'datum':
            out[key] = int(value) if value.isdigit() and int(value) <= 20 else None
        elif key == 'offset':
            out[key] = float(value) if STRICT.match(value) else None
        elif key in ('start', 'end'):
            m = TIME.match(value)
            ok = m and int(m.group(1)) < 24 and int(m.group(2)) < 60 and float(m.group(3)) < 60
            out[key] = (int(m.group(1)), int(m.group(2)), float(m.group(3))) if ok else None
    return {k: v for k, v in out.items() if v is not None}


def hours(h, m, s, offset):
    return f32(h + m / 60 + (s + offset) / 3600)


def plane_point(t, place, ev, ref):
    lam, rho_cos, rho_sin = place
    ha = t * 1.002738 * 15 / DEG + ((lam + ev['theta0']) - ev['ra'])
    ox = f32(math.sin(ha) * rho_cos)
    oy = f32(math.cos(ev['dec']) * rho_sin - math.sin(ev['dec']) * rho_cos * math.cos(ha))
    return ox, oy


def km(t, ox, oy, ev, ref):
    dt = f32(t - ref[0])
    return (f32(f32(f32(f32(dt * ev['mx']) + ref[1]) - ox) * KM),
            f32(f32(f32(f32(dt * ev['my']) + ref[2]) - oy) * KM))


def track(d, place, ev, ref):
    (h0, m0, s0), (h1, m1, s1) = d['start'], d['end']
    offset = d.get('offset', 0.0)
    start = hours(h0, m0, s0, offset)
    end = hours(h1 + (24 if (h1, m1, s1) < (h0, m0, s0) else 0), m1, s1, offset)
    span = end - start
    n = max(1, math.ceil(span * 3600 / 10))
    points = []
    for i in range(n + 1):
        t = end if i == n else f32(start + span * i / n)
        assert i == 0 or (t - points[-1][0]) * 3600 <= 10.0001
        points.append((t,) + km(t, *plane_point(t, place, ev, ref), ev, ref))
    return points


def reduce_event(header, lines):
    ra = (number(cols(header, 39, 2)) + number(cols(header, 41, 2)) / 60 + number(cols(header, 43, 6)) / 3600) * 15 / DEG
    dec = angle(cols(header, 49, 3), cols(header, 52, 2), cols(header, 54, 5))
    jd = julian_day(round_half_even(number(cols(header, 21, 4))), round_half_even(number(cols(header, 25, 2))),
                    f32(number(cols(header, 27, 2))))
    ra, dec = precess_j2000(jd, ra, dec)
    r, q, p = number(cols(header, 59, 6)), number(cols(header, 65, 6)), number(cols(header, 71, 6))
    ev = {'ra': ra, 'dec': dec, 'theta0': sidereal_degrees(jd) / DEG,
          'mx': f32(r * 15 * math.cos(dec) / p), 'my': f32(q / p)}
    ref, rows, places = None, [], []
    for line in lines:
        rec, d = line[3:], details(line)
        place = observer(angle(cols(rec, 17, 4), cols(rec, 21, 2), cols(rec, 23, 4)),
                         angle(cols(rec, 27, 3), cols(rec, 30, 2), cols(rec, 32, 4)),
                         f32(number(cols(rec, 36, 4))), d.get('datum', 0))
        places.append((place, d))
        cx, cy = [NO_VALUE] * 4, [NO_VALUE] * 4
        for i, first in ((0, 40), (1, 49)):
            h, m, s = cols(rec, first, 2), cols(rec, first + 2, 2), cols(rec, first + 4, 5)
            if not timed(h, m, s):
                continue
            t = hours(number(h), number(m), number(s), d.get('offset', 0.0))
            for j, tj in ((i, t), (i + 2, f32(t - 1 / 60) if i == 0 else f32(t + 1 / 60))):
                ox, oy = plane_point(tj, place, ev, ref)
                if ref is None:
                    ref = (tj, ox, oy)
                cx[j], cy[j] = km(tj, ox, oy, ev, ref)
        rows.append((cx, cy))
    tracks = [track(d, place, ev, ref) if 'start' in d and 'end' in d else None for place, d in places]
    return rows, tracks


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    text = open(os.path.join(here, 'details.OBS'), 'rb').read().decode('ascii').split('\r\n')
    rows, tracks = reduce_event(text[0], [l for l in text[1:] if l])
    result = ['# written by check_details.py from details.OBS']
    for k, (cx, cy) in enumerate(rows):
        result.append('row %d %s %s' % (k, ' '.join(map(hex32, cx)), ' '.join(map(hex32, cy))))
    for k, points in enumerate(tracks):
        if points:
            result.append('track %d %s' % (k, ' '.join(hex32(v) for p in points for v in p)))
    with open(os.path.join(here, 'details.expected'), 'w') as f:
        f.write('\n'.join(result) + '\n')
    for k, points in enumerate(tracks):
        if points:
            print('track', k, len(points), 'points from', points[0][1:], 'to', points[-1][1:])


if __name__ == '__main__':
    main()
