#!/usr/bin/env python3
"""Writes pow_tables.h, the tables and polynomials of engine::maths::Pow (portable_pow.cpp).

    python3 src/platform/maths/make_pow_tables.py

writes pow_tables.h beside this script and formats it with clang-format. Needs mpmath (Debian:
python3-mpmath). Every number is computed with 200 bits and rounded once to
a double, so the header is the same wherever it is made; the game computes no number of a table in
floating point at run time, where the platform's long double would differ from one build to another.

pow(x, y) = 2^(y log2 x), both halves in units of 1/1024 of a power of two:
- log: a positive float's bits split into 2^LOG_BITS subintervals of z in [0.7, 1.4); each has a
  1/c with at most 28 significant bits, so that z / c - 1 = z * (1/c) - 1 is exact in double, and
  1024 log2 c; log2(1 + r) is a minimax polynomial of degree LOG_DEGREE in r. 1.0 lies in the
  subinterval whose c is 1, so that no sum cancels near x = 1.
- exp: 2^(j/1024) for j in [0, 1024), each less j << 42, so that adding m << 42 to the bits of the
  entry m mod 1024 gives 2^(m/1024) for every m whose power is a normal double; 2^(s/1024) for
  |s| <= 1/2 is 1 + s (C0 + C1 s), minimax. The game makes those 1024 entries when it starts, in
  integers alone, from 2^(1/1024) in fixed point (kExpStep); kExp is what it must get, for its test.
"""
import os
import struct
import subprocess

import mpmath as mp

mp.mp.prec = 200

LOG_BITS = 7  # 128 subintervals
LOG_DEGREE = 5
EXP_BITS = 10  # 1024 powers
EXP_DEGREE = 2
EXP_N = 1 << EXP_BITS
ONE_BITS = 0x3F800000
LN2 = mp.log(2)


def float_of_bits(b):
    return struct.unpack("<f", struct.pack("<I", b))[0]


def bits_of_double(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def to_double(x):
    return float(x)  # mpmath rounds to nearest


def remez(g, weight, lo, hi, degree, grid=4000, rounds=30):
    """The polynomial P of the given degree minimising max |weight(x) (P(x) - g(x))| over [lo, hi]
    (exchange on a fine grid), and that maximum."""
    n = degree + 1
    points = [(lo + hi) / 2 + (hi - lo) / 2 * mp.cos(mp.pi * (n - i) / n) for i in range(n + 1)]
    xs = [lo + (hi - lo) * mp.mpf(i) / grid for i in range(grid + 1)]
    worst = None
    for _ in range(rounds):
        a = mp.matrix(n + 1, n + 1)
        b = mp.matrix(n + 1, 1)
        for i, x in enumerate(points):
            for j in range(n):
                a[i, j] = x**j
            a[i, n] = (-1) ** i / weight(x)
            b[i] = g(x)
        solution = mp.lu_solve(a, b)
        coeffs = [solution[j] for j in range(n)]
        errors = [weight(x) * (sum(c * x**j for j, c in enumerate(coeffs)) - g(x)) for x in xs]
        worst = max(abs(e) for e in errors)
        extrema = []
        for i, e in enumerate(errors):
            left = errors[i - 1] if i > 0 else None
            right = errors[i + 1] if i + 1 < len(errors) else None
            if (left is None or abs(e) >= abs(left)) and (right is None or abs(e) >= abs(right)):
                if extrema and mp.sign(extrema[-1][1]) == mp.sign(e):
                    if abs(e) > abs(extrema[-1][1]):
                        extrema[-1] = (xs[i], e)
                else:
                    extrema.append((xs[i], e))
        while len(extrema) > n + 1:
            extrema.pop(0 if abs(extrema[0][1]) < abs(extrema[-1][1]) else -1)
        if len(extrema) < n + 1:
            break
        points = [x for x, _ in extrema]
    return coeffs, worst


def log_table():
    width = 1 << (23 - LOG_BITS)  # bit patterns per subinterval
    # 1.0 two thirds into its subinterval: below 1 a step is half as wide, so |r| is even on both sides.
    offset = ONE_BITS - width * 2 // 3
    offset -= ((offset - 0x3F333333) // width) * width  # the first subinterval starts near 0.7
    entries, r_lo, r_hi = [], mp.mpf(0), mp.mpf(0)
    for j in range(1 << LOG_BITS):
        lo_bits = offset + j * width
        z_lo, z_hi = mp.mpf(float_of_bits(lo_bits)), mp.mpf(float_of_bits(lo_bits + width))
        z_max = mp.mpf(float_of_bits(lo_bits + width - 1))
        if lo_bits <= ONE_BITS < lo_bits + width:
            invc = mp.mpf(1)
        else:
            invc = (z_lo + z_hi) / (2 * z_lo * z_hi)  # 1/c for the c that makes |r| even at both ends
            scale = mp.mpf(2) ** (27 - mp.floor(mp.log(invc, 2)))
            invc = mp.nint(invc * scale) / scale  # 28 significant bits
        entries.append((invc, -mp.log(invc, 2) * EXP_N))
        r_lo, r_hi = min(r_lo, z_lo * invc - 1), max(r_hi, z_max * invc - 1)
    return offset, entries, r_lo, r_hi


def log_poly(r_lo, r_hi):
    # log2(1 + r) = r Q(r), Q of degree LOG_DEGREE - 1, fitted for the relative error.
    q = lambda r: mp.log(1 + r) / LN2 / r if r != 0 else 1 / LN2
    return remez(q, lambda r: 1 / q(r), r_lo, r_hi, LOG_DEGREE - 1)


def exp_poly():
    # 2^(s/N) = 1 + s Q(s), fitted for the relative error of the whole.
    q = lambda s: (mp.power(2, s / EXP_N) - 1) / s if s != 0 else LN2 / EXP_N
    half = mp.mpf(1) / 2
    return remez(q, lambda s: abs(s) / mp.power(2, s / EXP_N), -half, half, EXP_DEGREE - 1)


def main():
    offset, entries, r_lo, r_hi = log_table()
    log_coeffs, log_error = log_poly(r_lo, r_hi)
    exp_coeffs, exp_error = exp_poly()
    out = [
        "#pragma once",
        "// Generated by make_pow_tables.py (which says how the numbers are chosen); do not edit.",
        f"// log2(1 + r) for r in [{mp.nstr(r_lo, 6)}, {mp.nstr(r_hi, 6)}]: relative error "
        f"2^{mp.nstr(mp.log(log_error, 2), 4)}; 2^(s/{EXP_N}) for |s| <= 1/2: 2^{mp.nstr(mp.log(exp_error, 2), 4)}.",
        "#include <cstdint>",
        "",
        "namespace engine::maths::pow_tables {",
        "",
        f"constexpr int kLogBits = {LOG_BITS};",
        f"constexpr int kExpBits = {EXP_BITS};",
        f"constexpr std::uint32_t kLogOffset = 0x{offset:08x}u;  // the bits where subinterval 0 starts",
        "",
        "struct LogEntry {",
        f"    double invc, log2c;  // 1/c, and {EXP_N} log2 c",
        "};",
        f"alignas(64) constexpr LogEntry kLog[{1 << LOG_BITS}] = {{",
    ]
    out += [f"    {{{to_double(invc).hex()}, {to_double(log2c).hex()}}}," for invc, log2c in entries]
    out += ["};", "", f"// {EXP_N} log2(1 + r) = r (A0 + A1 r + ...)."]
    out += ["constexpr double kLogPoly[] = {", "    " + ", ".join(to_double(c * EXP_N).hex() for c in log_coeffs) + ",", "};"]
    step = int(mp.nint(mp.power(2, mp.mpf(1) / EXP_N) * mp.mpf(2) ** 127))
    out += [
        "",
        f"// 2^(1/{EXP_N}) in fixed point with 127 bits after the point, high word first: Pow makes its",
        "// table of kExp's numbers from it when the program starts, in integers alone (the same bits in",
        "// every build), rather than every build carrying the table (8 KB the page's download would hold).",
        f"constexpr std::uint64_t kExpStep[2] = {{0x{step >> 64:016x}u, 0x{step % (1 << 64):016x}u}};",
    ]
    out += ["", f"// bits of 2^(j/{EXP_N}) less j << {52 - EXP_BITS}: what Pow's own table must hold (its test).", f"alignas(64) constexpr std::uint64_t kExp[{EXP_N}] = {{"]
    words = [
        f"0x{(bits_of_double(to_double(mp.power(2, mp.mpf(j) / EXP_N))) - (j << (52 - EXP_BITS))) % (1 << 64):016x}u"
        for j in range(EXP_N)
    ]
    out += ["    " + ", ".join(words[i : i + 5]) + "," for i in range(0, EXP_N, 5)]
    out += ["};", "", f"// 2^(s/{EXP_N}) = 1 + s (C0 + C1 s + ...)."]
    out += ["constexpr double kExpPoly[] = {", "    " + ", ".join(to_double(c).hex() for c in exp_coeffs) + ",", "};"]
    out += ["", "}  // namespace engine::maths::pow_tables"]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pow_tables.h")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")
    subprocess.run(["clang-format", "-i", path], check=True)


if __name__ == "__main__":
    main()
