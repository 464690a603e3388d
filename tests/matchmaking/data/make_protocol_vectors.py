#!/usr/bin/env python3
"""Writes protocol_vectors.txt: a second, independent implementation of the
validation scramble and the list decipher's keystream, so the C++ code is
checked against more than its own earlier output.

Lines: "scramble KEY DATA OUT", "keystream KEY BYTES" and
"keystream-at KEY OFFSET BYTES", hex but for the offset ("-" is empty).
"""
import random

M32 = 0xFFFFFFFF


def scramble(key, data):
    if not key:
        key = b"\0"
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 255
        s[i], s[j] = s[j], s[i]
    x = y = 0
    out = bytearray()
    for b in data:
        x = (x + b + 1) & 255
        y = (y + s[x]) & 255
        s[x], s[y] = s[y], s[x]
        out.append(b ^ s[(s[x] + s[y]) & 255])
    return bytes(out)


def rotl(v, n):
    return ((v << n) | (v >> (32 - n))) & M32


def rotr(v, n):
    return ((v >> n) | (v << (32 - n))) & M32


class Cipher:
    def __init__(self, key):
        t = [0] * 256
        for start in (0x5B, 0x13, 0xC7, 0x8E):
            t = [((v << 8) + i) & M32 for i, v in enumerate(t)]
            j = start
            for _ in range(2):
                for i in range(256):
                    j = (j + key[i % len(key)] + t[i]) & 255
                    t[i], t[j] = t[j], t[i]
        self.t = [v ^ i for i, v in enumerate(t)]
        # A fixed stack with a depth, as the context keeps it: popping an
        # empty stack reads entry 0 again.
        self.stack = [(0, 0, 0)] * 16
        self.depth = 0
        self.a, self.b, self.c = 0x7C3A91E5, 0x1D872B41, 1
        for bit in range(15, -1, -1):
            self.mix()
            if 0xB36D >> bit & 1:
                self.one()
                self.c = 2 * self.c + 1
            else:
                self.push()
                self.zero()
                self.c = 2 * self.c

    def push(self):
        if self.depth < 16:
            self.stack[self.depth] = (self.a, self.b, self.c)
            self.depth += 1

    def mix(self):
        self.a = (self.a + self.c) & M32
        self.b = (self.b + self.a) & M32
        self.a = (self.a + self.b) & M32

    def zero(self):
        self.a = rotl(self.a, 8) ^ self.t[self.a & 255]
        self.b = rotr(self.b, 8) ^ self.t[self.b & 255]

    def one(self):
        self.a = rotr(self.a, 8) ^ self.t[self.a & 255]
        self.b = ~(rotl(self.b, 8) ^ self.t[self.b & 255]) & M32

    def word(self):
        while self.c < 65536:
            self.mix()
            self.push()
            self.zero()
            self.c *= 2
        out = self.a ^ self.b
        self.depth = max(self.depth - 1, 0)
        self.a, self.b, c = self.stack[self.depth]
        self.one()
        self.c = 2 * c + 1
        return out

    def keystream(self, n):
        out = bytearray()
        while len(out) < n:
            block = b"".join(self.word().to_bytes(4, "little") for _ in range(16))
            out += block[:63]
        return bytes(out[:n])


def main():
    rng = random.Random(20261214)
    lines = []
    scramble_cases = [(b"k3Stal", b"abc"), (b"k3Stal", b"ABCDEF"), (b"x", b""), (b"", b"\0\0\0\0"),
                      (b"k3Stal", bytes(range(128)))]
    for _ in range(4):
        key = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 12)))
        data = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 129)))
        scramble_cases.append((key, data))
    for key, data in scramble_cases:
        lines.append("scramble %s %s %s" % (key.hex() or "-", data.hex() or "-", scramble(key, data).hex() or "-"))
    cipher_keys = [b"\x01", b"header", bytes(range(20))]
    for _ in range(2):
        cipher_keys.append(bytes(rng.randrange(256) for _ in range(rng.randrange(1, 40))))
    for key in cipher_keys:
        lines.append("keystream %s %s" % (key.hex(), Cipher(key).keystream(300).hex()))
    # Far enough to walk the generator's whole tree and empty its stack.
    far = 1 << 20
    lines.append("keystream-at %s %d %s" % (b"header".hex(), far, Cipher(b"header").keystream(far + 64)[far:].hex()))
    with open("protocol_vectors.txt", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
