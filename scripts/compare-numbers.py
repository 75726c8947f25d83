#!/usr/bin/env python3
"""Compares two outputs of selrect-corners line by line: the text between
the numbers must be the same, and each number within a tolerance of its
counterpart. For runs whose numbers come from another system's C library
(GeographicLib's and PROJ's trigonometry under Windows), where the last bit
of a double may differ while every text rounded from it stays the same.

    compare-numbers.py FIRST SECOND TOLERANCE

Prints the largest difference; exit status 1 on the first line that
differs otherwise, or by more."""

import re
import sys

NUMBER = re.compile(r"[-+]?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")


def main():
    first_path, second_path, tolerance = sys.argv[1], sys.argv[2], float(sys.argv[3])
    with open(first_path, "rb") as first, open(second_path, "rb") as second:
        first_lines = first.read().decode("utf-8", "replace").split("\n")
        second_lines = second.read().decode("utf-8", "replace").split("\n")
    if len(first_lines) != len(second_lines):
        print(f"{len(first_lines)} lines against {len(second_lines)}")
        return 1
    largest = 0.0
    for number, (a, b) in enumerate(zip(first_lines, second_lines), 1):
        if a == b:
            continue
        if NUMBER.split(a) != NUMBER.split(b):
            print(f"line {number} differs in more than its numbers:\n{a}\n{b}")
            return 1
        for x, y in zip(NUMBER.findall(a), NUMBER.findall(b)):
            difference = abs(float(x) - float(y))
            largest = max(largest, difference)
            if difference > tolerance:
                print(f"line {number}: {x} against {y}")
                return 1
    print(f"largest difference {largest:g}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
