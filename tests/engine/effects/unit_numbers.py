#!/usr/bin/env python3
# Independent model of the engine generator: writes the first 1000 unit
# numbers from seed 1973272912 as exact fractions n / 2^24.
M = 2147483647
s = 1973272912
out = []
for _ in range(1000):
    s = s * 24112 % M
    s = s * 26143 % M
    out.append(2 * (s >> 8) + 2)
print("// Made by unit_numbers.py: numerators over 2^24.")
print("static const unsigned c_unitNumerators[1000] = {")
for i in range(0, 1000, 8):
    print("    " + ", ".join(str(v) for v in out[i:i + 8]) + ",")
print("};")
