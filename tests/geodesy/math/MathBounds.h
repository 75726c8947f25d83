#pragma once
// The error bounds the elementary functions promise, in ulp of their result
// (ExtendedMath.h and DoubleMath.h).

constexpr double ExtendedBoundUlp = 0.6;
constexpr double DoubleBoundUlp = 3;
constexpr int ExtendedBits = 64;
constexpr int DoubleBits = 53;
