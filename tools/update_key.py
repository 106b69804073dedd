"""Writes the public half of the update key as a C++ header. A key that is missing is made first."""

import argparse
import subprocess
import sys
from pathlib import Path

BITS = 2048
EXPONENT = 65537


def openssl(*arguments, data=None):
    result = subprocess.run(["openssl", *map(str, arguments)], input=data, capture_output=True)
    if result.returncode:
        sys.exit(f"error: openssl: {result.stderr.decode().strip()}")
    return result.stdout


def sign(key, data):
    return openssl("dgst", "-sha256", "-sign", key, data=data)


def make_key(path):
    openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", f"rsa_keygen_bits:{BITS}", "-out", path)


def modulus_of(key):
    text = openssl("rsa", "-in", key, "-noout", "-text", "-modulus").decode()
    modulus = bytes.fromhex(text.rpartition("Modulus=")[2])
    if len(modulus) != BITS // 8 or f"publicExponent: {EXPONENT} " not in text:
        sys.exit(f"error: {key} is not an RSA-{BITS} key with the exponent {EXPONENT}")
    return modulus


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("key", type=Path)
    parser.add_argument("header", type=Path)
    arguments = parser.parse_args()
    if not arguments.key.exists():
        make_key(arguments.key)
    numbers = {"Modulus": modulus_of(arguments.key), "Exponent": EXPONENT.to_bytes(3, "big")}
    arguments.header.write_text("#pragma once\n\n#include <cstdint>\n\n" + "".join(
        f"inline constexpr uint8_t kUpdateKey{name}[] = {{{', '.join(map(str, number))}}};\n"
        for name, number in numbers.items()))


if __name__ == "__main__":
    main()
