#!/usr/bin/env python3
"""Independent reduction of the fixture events in this folder, for tst_reduction.

Run once after changing a fixture:  python3 check_reduction.py DATA_ROOT
For every *.OBS here it writes <name>.expected, reduced without series files, and
<name>.series.expected, reduced with the series files below DATA_ROOT (moon/nutation.dat and
planets/earth.dat, as the build generates them in build/bin): the reduced values as
hexadecimal bit patterns (16 digits for 64-bit, 8 for 32-bit floats), which the C++ test
compares exactly.

Written from the formulas alone, sharing no code with the program. 32-bit results are
rounded with struct.pack('f'); a float + - * / done in Python doubles and then rounded gives
the same float as float arithmetic (53 >= 2 * 24 + 2), so float steps are written that way.

Astronomy: the Julian day, the sidereal time, the precession and the observer's geocentric
place (datum 0 with its Molodensky shift), the nutation and the aberration day numbers from
the two binary series files and their application to the place are reimplemented here.
"""

import glob
import math
import os
import re
import struct
import sys

DEG = 57.2957795130825
PI = 3.14159265358979
TWO_PI = 6.28318530717958
KM = 6378.16
NO_VALUE = 10000.0


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def hex32(x):
    return struct.pack('>f', x).hex()


def hex64(x):
    return struct.pack('>d', x).hex()


NUMBER = re.compile(r'[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?')


def number(text):
    """Leading-number rule, enough for the fixtures: blanks skipped, longest numeric prefix."""
    m = NUMBER.match(text.replace(' ', ''))
    return float(m.group(0)) if m else 0.0


def cols(line, first, width):
    return line[first - 1:first - 1 + width]


def angle(d, m, s):
    a = (abs(number(d)) + number(m) / 60 + number(s) / 3600) / DEG
    return -a if '-' in d else a


def round_half_even(x):
    return int(round(x))  # Python's round is halves to even


def julian_day(year, month, day):
    m = float((year + 4800) * 12 + month - 3)
    mi = round_half_even(m)
    r = int(math.copysign(abs(mi) % 12, mi))  # remainder truncated toward zero
    jd = math.floor(m / 48) + (math.floor((365 * m + (2 * r + 7)) / 12) + day) - 32083.5
    if year > 1582 or (year == 1582 and month > 10) or (year == 1582 and month == 10 and day > 4):
        jd = (math.floor(m / 4800) + jd) - math.floor(m / 1200) + 38
    return jd


def sidereal_degrees(jd):
    d0 = math.floor(jd) + 0.5
    t = (d0 - 2451545.0) / 36525
    th0 = 0.00038793 * (t * t) + (36000.770053608 * t + 100.46061837)
    th = (jd - d0) * 360.985647 + th0
    return th - math.floor(th / 360) * 360


def precess_j2000(jd, ra, dec):
    t = f32((jd - 2451545.0) / 36525)
    t2, t3 = t * t, t * t * t
    zeta = f32((0.640616139 * t + 0.000083856 * t2 + 0.0000049994 * t3) / DEG)
    z = f32((0.640616139 * t + 0.000304078 * t2 + 0.0000050564 * t3) / DEG)
    theta = f32((0.556753028 * t - 0.000118514 * t2 - 0.0000116203 * t3) / DEG)
    ra = ra + zeta  # proper motions are 0
    a = math.cos(dec) * math.sin(ra)
    b = math.cos(theta) * math.cos(dec) * math.cos(ra) - math.sin(theta) * math.sin(dec)
    c = math.cos(theta) * math.sin(dec) + math.sin(theta) * math.cos(dec) * math.cos(ra)
    ra = math.atan(a / b) + z
    if b < 0:
        ra += PI
    if ra < 0:
        ra += TWO_PI
    if ra > TWO_PI:
        ra -= TWO_PI
    return ra, math.atan(c / math.sqrt(b * b + a * a))


def nutation(jd, root):
    """Delta psi, delta epsilon (arcseconds, 32-bit) and the true obliquity (radians)."""
    t = (jd - 2451545.0) / 36525
    t2, t3 = math.pow(t, 2), math.pow(t, 3)
    d = (297.8502042 + 445267.1115168 * t - 0.0016335 * t2 + t3 / 546300) / DEG
    m = (357.5291092 + 35999.0502909 * t - 0.000156 * t2 - t3 / 2280000) / DEG
    mp = (134.9634114 + 477198.8676313 * t + 0.0089937 * t2 + t3 / 73725) / DEG
    f = (93.2720993 + 483202.0175273 * t - 0.0034064 * t2 - t3 / 6550000) / DEG
    om = (218.3164591 + 481267.88134236 * t - 0.0013298 * t2 + t3 / 546300) / DEG - f
    data = open(os.path.join(root, 'moon', 'nutation.dat'), 'rb').read()
    spsi = seps = 0.0
    for k in range(min(63, len(data) // 32)):
        cd, cm, cmp_, cf, co, s_, sr, k_, kr = struct.unpack_from('<5hdfdh', data, 32 * k)
        arg = cd * d + cm * m + cmp_ * mp + cf * f + co * om
        spsi = f32((sr * t + s_) * math.sin(arg) + spsi)
        seps = f32((kr * t + k_) * math.cos(arg) + seps)
    dpsi, deps = f32(spsi / 10000), f32(seps / 10000)
    eps = (23.4392911 - 0.01300417 * t - 0.000000164 * t2 + 0.0000005036 * t3 + deps / 3600) / DEG
    return dpsi, deps, eps


def aberration_day_numbers(jd, root):
    tau = (jd - 2451545.0) / 365250
    p = f32((0.03086 * (tau * tau) + 13.96971 * tau) / DEG)
    c = f32(math.cos((23.4392911 - 0.1300417 * tau) / DEG))
    powers = [0.0, 1.0]  # tau^-1 (taken as 0) and tau^0, then up to tau^5
    for _ in range(5):
        powers.append(powers[-1] * tau)
    data = open(os.path.join(root, 'planets', 'earth.dat'), 'rb').read()
    v = [0.0, 0.0, 0.0, 0.0]
    for k in range(len(data) // 26):
        coord, power, a, b, nu = struct.unpack_from('<ccddd', data, 26 * k)
        j, alpha = int(coord), int(power)
        if j != 3:
            arg = b + nu * tau
            v[j] = v[j] - a * (alpha * powers[alpha] * math.cos(arg) - nu * powers[alpha + 1] * math.sin(arg)) / 365250
        if a < 0.00001:
            break
    x = f32(v[1] * 1191.28 / DEG / 3600)
    y = f32(v[2] * (-1191.28) * c / DEG / 3600)
    return f32(y - c * p * x), f32(p / c * y + x)


def apparent(jd, ra, dec, root):
    """Nutation, then annual aberration, of the precessed place (nothing without a root)."""
    if root is None:
        return ra, dec
    dpsi, deps, eps = nutation(jd, root)
    ra = ((math.cos(eps) + math.sin(eps) * math.sin(ra) * math.tan(dec)) * dpsi
          - math.cos(ra) * math.tan(dec) * deps) / 3600 / DEG + ra
    dec = (dpsi * math.sin(eps) * math.cos(ra) + deps * math.sin(ra)) / 3600 / DEG + dec
    c, d = aberration_day_numbers(jd, root)
    ra = (d * math.sin(ra) + c * math.cos(ra)) / math.cos(dec) + ra
    dec = ((math.tan(eps) / math.tan(dec) - math.sin(ra)) * c + d * math.cos(ra)) * math.sin(dec) + dec
    return ra, dec


def geocentric(phi, height):
    """rho cos phi', rho sin phi' on WGS84, after the datum-0 shift at longitude 0."""
    f = f32(1 / 298.257)
    a = 6378137.0
    df = f32(0.00335281317789691 - f)
    e = f32(math.sqrt(2 * f - f * f))
    da = f32(6378137 - a)
    e2 = e * e
    w = 1 - e2 * (math.sin(phi) * math.sin(phi))
    m = f32(a * (1 - e2) / w ** 1.5)
    # dX = dY = dZ = 0 and longitude 0: only the flattening term is left
    shift = f32((0.0 + (a * df + f * da) * math.sin(2 * phi)) / m / 4.8481e-6)
    phi = shift / 3600 / DEG + phi
    cp, sp = math.cos(phi), math.sin(phi)
    b = 0.9966471868221031 * sp
    c = 1 / math.sqrt(cp * cp + b * b)
    return cp * (c + height / 6378137), sp * (height / 6378137 + c * 0.993305615000412)


def timed(h, m, s):
    return h.strip() != '' and m.strip() != '' and s.strip() != ''


def reduce_event(header, lines, root):
    ra = (number(cols(header, 39, 2)) + number(cols(header, 41, 2)) / 60 + number(cols(header, 43, 6)) / 3600) * 15 / DEG
    dec = angle(cols(header, 49, 3), cols(header, 52, 2), cols(header, 54, 5))
    year = round_half_even(number(cols(header, 21, 4)))
    month = round_half_even(number(cols(header, 25, 2)))
    day = f32(number(cols(header, 27, 2)))
    jd = julian_day(year, month, day)
    ra, dec = precess_j2000(jd, ra, dec)
    ra, dec = apparent(jd, ra, dec, root)
    theta0 = sidereal_degrees(jd) / DEG
    r, q, p = number(cols(header, 59, 6)), number(cols(header, 65, 6)), number(cols(header, 71, 6))
    mx, my = f32(r * 15 * math.cos(dec) / p), f32(q / p)
    out = {'StarRA': ra, 'StarDec': dec, 'EventJD': jd, 'MotionX': mx, 'MotionY': my, 'rows': []}
    ref = None  # (time, x, y): the first timed end in list order
    for line in lines:
        rec = line[3:]
        lam = angle(cols(rec, 17, 4), cols(rec, 21, 2), cols(rec, 23, 4))
        rho_cos, rho_sin = geocentric(angle(cols(rec, 27, 3), cols(rec, 30, 2), cols(rec, 32, 4)),
                                      f32(number(cols(rec, 36, 4))))
        t = [0.0] * 4
        valid = [False, False]
        for i, first in ((0, 40), (1, 49)):
            h, m, s = cols(rec, first, 2), cols(rec, first + 2, 2), cols(rec, first + 4, 5)
            if timed(h, m, s):
                valid[i] = True
                t[i] = f32(number(h) + number(m) / 60 + number(s) / 3600)
        t[2] = f32(t[0] - 1 / 60) if valid[0] else 0.0
        t[3] = f32(t[1] + 1 / 60) if valid[1] else 0.0
        cx, cy = [NO_VALUE] * 4, [NO_VALUE] * 4
        for i in (0, 1):
            if not valid[i]:
                continue
            for j in (i, i + 2):
                ha = t[j] * 1.002738 * 15 / DEG + ((lam + theta0) - ra)
                ox = f32(math.sin(ha) * rho_cos)
                oy = f32(math.cos(dec) * rho_sin - math.sin(dec) * rho_cos * math.cos(ha))
                if ref is None:
                    ref = (t[j], ox, oy)
                dt = f32(t[j] - ref[0])
                cx[j] = f32(f32(f32(f32(dt * mx) + ref[1]) - ox) * KM)
                cy[j] = f32(f32(f32(f32(dt * my) + ref[2]) - oy) * KM)
        out['rows'].append((cx, cy))
    out['RefX'], out['RefY'] = (ref[1], ref[2]) if ref else (0.0, 0.0)
    return out


def centre(rows):
    lo_x, hi_x, lo_y, hi_y = NO_VALUE, -NO_VALUE, NO_VALUE, -NO_VALUE
    for cx, cy in rows:
        for j in (0, 1):
            if cx[j] == NO_VALUE:
                continue
            lo_x, hi_x = min(lo_x, cx[j]), max(hi_x, cx[j])
            lo_y, hi_y = min(lo_y, cy[j]), max(hi_y, cy[j])
    hx, hy = f32(f32(hi_x - lo_x) / 2), f32(f32(hi_y - lo_y) / 2)
    return f32(f32(hi_x + lo_x) / 2), f32(f32(hi_y + lo_y) / 2), hx, hy, max(hx, hy)


def distances(rows, cx0, cy0):
    along = True
    for cx, cy in rows:
        if NO_VALUE not in (cx[0], cx[1]) and cx[0] != cx[1]:
            along = abs(f32(cy[1] - cy[0])) <= abs(f32(cx[1] - cx[0]))
            break
    d = []
    for cx, cy in rows:
        x0, x1, y0, y1 = cx[0], cx[1], cy[0], cy[1]
        complete = NO_VALUE not in (x0, x1)
        if along:
            if complete and x0 != x1:
                v = f32(f32(f32(f32(y1 - y0) / f32(x1 - x0)) * f32(cx0 - x0)) + f32(y0 - cy0))
            else:
                v = f32((y0 if y0 != NO_VALUE else y1) - cy0)
        else:
            if complete and y0 != y1:
                v = f32(f32(f32(f32(x1 - x0) / f32(y1 - y0)) * f32(cy0 - y0)) + f32(x0 - cx0))
            else:
                v = f32((x0 if y0 != NO_VALUE else x1) - cx0)
        d.append(v)
    return d


def write_expected(path, suffix, root):
    text = open(path, 'rb').read().decode('ascii').split('\r\n')
    header, lines = text[0], [l for l in text[1:] if l]
    out = reduce_event(header, lines, root)
    c = centre(out['rows'])
    d = distances(out['rows'], c[0], c[1])
    result = ['# written by check_reduction.py from ' + os.path.basename(path)]
    result += ['%s %s' % (k, hex64(out[k])) for k in ('StarRA', 'StarDec', 'EventJD')]
    result += ['%s %s' % (k, hex32(out[k])) for k in ('MotionX', 'MotionY', 'RefX', 'RefY')]
    result += ['%s %s' % (k, hex32(v)) for k, v in
               zip(('CentreX', 'CentreY', 'HalfRangeX', 'HalfRangeY', 'HalfExtent'), c)]
    for k, (cx, cy) in enumerate(out['rows']):
        result.append('row %d %s %s %s' % (k, ' '.join(map(hex32, cx)), ' '.join(map(hex32, cy)), hex32(d[k])))
    with open(os.path.splitext(path)[0] + suffix, 'w') as f:
        f.write('\n'.join(result) + '\n')
    print(os.path.basename(path) + suffix, 'centre', c[:2])


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: check_reduction.py DATA_ROOT  (the folder holding moon/ and planets/)')
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, '*.OBS'))):
        write_expected(path, '.expected', None)
        write_expected(path, '.series.expected', sys.argv[1])


if __name__ == '__main__':
    main()
