/*
 * Turns a broken property into either a thrown TPropertyBroken or a report on stderr followed by
 * an abort, depending on one process-wide flag. KindOf, ConvertMessage and ExpectConvertFailure
 * put what Attempt caught into a form that can be compared by kind and by exact text.
 * SwapSeparators makes the mirrored text for a second run under the other separator.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool g_throws = false;

constexpr char HexDigits[] = "0123456789ABCDEF";

} // namespace

void SetPropertyFailureThrows(bool throws) {
    g_throws = throws;
}

void FailProperty(std::string_view what, std::string_view detail) {
    std::string report =
        "property broken: " + std::string(what) + "\n  " + Printable(detail) + "\n";
    if (g_throws)
        throw TPropertyBroken(report);
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::abort();
}

std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // A signed char would make a byte such as 0xB0 negative and index before HexDigits;
        // unsigned, it gives B and 0. The backslash is escaped as well, so a literal \x41 in the
        // input prints as \x5Cx41.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += HexDigits[b >> 4];
            out += HexDigits[b & 15];
        }
    }
    return out;
}

TFailureKind KindOf(const EAppError& error) {
    if (dynamic_cast<const EConvertError*>(&error))
        return TFailureKind::Convert;
    if (dynamic_cast<const EInvalidOp*>(&error))
        return TFailureKind::InvalidOp;
    if (dynamic_cast<const EOverflow*>(&error))
        return TFailureKind::Overflow;
    if (dynamic_cast<const EZeroDivide*>(&error))
        return TFailureKind::ZeroDivide;
    return TFailureKind::Other;
}

std::string ConvertMessage(std::string_view text) {
    return "'" + std::string(text) + std::string(EConvertError::MessageTail);
}

void ExpectConvertFailure(const std::optional<TFailure>& failure, std::string_view text) {
    // FailProperty does not return, so the failure is dereferenced below only when there is one.
    if (!failure)
        FailProperty("accepted a text it must reject", text);
    if (failure->Kind != TFailureKind::Convert)
        FailProperty("a failure other than EConvertError", failure->Message);
    // The whole text is quoted, a NUL byte in it included.
    const std::string expected = ConvertMessage(text);
    if (failure->Message != expected)
        FailProperty("EConvertError quotes another text",
                     failure->Message + " | expected " + expected);
}

std::string SwapSeparators(std::string_view text) {
    std::string swapped(text);
    for (char& c : swapped) {
        if (c == '.')
            c = ',';
        else if (c == ',')
            c = '.';
    }
    return swapped;
}
