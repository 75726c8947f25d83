#pragma once
// Conversions between 8-bit code pages, UTF-16 and the UTF encodings, on top
// of the system's converters. Code pages are numbered: 0 is the program's
// 8-bit code page, 65000 is UTF-7, 65001 is UTF-8. On POSIX systems, which
// have no such numbers, the C library's iconv converts: code page 0 is
// Windows-1251 (Cyrillic, degree mark at 0xB0) and any other number n names
// its "CPn" (1252 is "CP1252"). On Windows the system converts: code page 0
// is its ANSI code page (1251 on a Russian system), UTF-7 is decoded the
// lenient way even when asked to be strict, and a stateful code page
// (ISO-2022) cannot convert out of UTF-16 strictly.
//
// All functions are thread-safe and never throw, except std::bad_alloc from
// the convenience functions.

#include <string>
#include <string_view>

constexpr unsigned CodePageAnsi = 0;
constexpr unsigned CodePageUtf7 = 65000;
constexpr unsigned CodePageUtf8 = 65001;

// Conversion flag: fail (return 0) on an invalid input sequence or an
// unmappable character instead of substituting U+FFFD or "?". With flags 0
// an invalid input sequence becomes U+FFFD and a character the target cannot
// hold becomes "?". Any other flag bit makes the call fail.
constexpr unsigned ConvertFailOnInvalid = 0x8;

// src/srcLen: the input; srcLen < 0 takes src as NUL-terminated, the NUL
// included in the conversion. dst null or dstCapacity 0: returns the number
// of UTF-16 code units needed, writes nothing. Otherwise writes the result
// and returns its length. Returns 0 on failure: an unknown code page, an
// empty input, a buffer too small, a strict conversion meeting bad input.
// ("\xE0", 1) on code page 0 gives u"\u0430"; ("\xFF", 1) on 65001 gives u"\uFFFD".
int CodePageToUtf16(unsigned codePage, unsigned flags, const char* src, int srcLen, char16_t* dst,
                    int dstCapacity);

// The reverse: UTF-16 to bytes of the code page, same conventions. A
// character the code page cannot hold becomes "?"; a lone surrogate becomes
// U+FFFD where the target holds it, else "?".
// u"\u00B0" on code page 0 gives "\xB0", on 65001 gives "\xC2\xB0".
int Utf16ToCodePage(unsigned codePage, unsigned flags, const char16_t* src, int srcLen, char* dst,
                    int dstCapacity);

// The largest number of bytes one character takes in the code page: 1 for
// Windows-1251, 4 for UTF-8, 5 for UTF-7. False for a code page the system
// cannot convert.
bool CodePageMaxCharSize(unsigned codePage, int& maxCharSize);

// The program's 8-bit texts to and from UTF-16 and UTF-8. Every byte maps to
// one UTF-16 code unit and back, so a text survives the round trip. Invalid
// UTF-8 input and characters without a byte become "?"; these never fail.
std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view utf16);
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
