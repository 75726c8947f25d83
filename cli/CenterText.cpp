#include "CenterText.h"

#include "AngleText.h"
#include "InputError.h"
#include "NumberText.h"
#include "TGeoMath.h"

#include <array>
#include <cmath>

namespace {

constexpr std::string_view Utf8DegreeMark = "\xC2\xB0";
// The prime and double prime that typesetting and word processors put where
// a keyboard gives an apostrophe and a quote.
constexpr std::string_view Utf8Prime = "\xE2\x80\xB2";
constexpr std::string_view Utf8DoublePrime = "\xE2\x80\xB3";
constexpr char TokenSeparator = '|';
constexpr int DecimalFieldPrecision = 15;
constexpr int DecimalFieldDecimals = 8;
// Degrees, minutes and seconds: what follows the third mark is no part of the angle.
constexpr std::size_t AngleParts = 3;
constexpr std::array<char, AngleParts> MarkOrder = {DegreeMark, MinuteMark, SecondMark};
// A minute holds fewer than 60 seconds; 60.00 is let through because the
// corner texts themselves round 59.995 and more up to it ("N0\xB0" "41'60.00\"").
constexpr Extended MinutesLimit = MinutesPerDegree;
constexpr Extended SecondsLimit = SecondsPerMinute;

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsHemisphereLetter(char c) {
    const char upper = Upper(c);
    return upper == 'N' || upper == 'S' || upper == 'E' || upper == 'W';
}

void ReplaceAll(std::string& text, std::string_view from, char to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
        text.replace(at, from.size(), 1, to);
}

// The mark replaced, or 0 when the text has none of that kind.
char ReplaceFirst(std::string& text, std::string_view mark, char kind) {
    const auto at = text.find(mark);
    if (at == std::string::npos)
        return 0;
    text.replace(at, mark.size(), 1, TokenSeparator);
    return kind;
}

// The marks in the order they stand in `text`, each as its ASCII form (the
// degree mark as DegreeMark).
std::string MarksInOrder(std::string_view text) {
    std::string marks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == MinuteMark || text[i] == SecondMark)
            marks += text[i];
        else if (text.substr(i, Utf8DegreeMark.size()) == Utf8DegreeMark)
            marks += DegreeMark;
    }
    return marks;
}

std::size_t SeparatorCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += c == TokenSeparator ? 1 : 0;
    return count;
}

// What stands after the third separator; empty when there are fewer.
std::string_view AfterAngle(std::string_view text) {
    std::size_t at = 0;
    for (std::size_t part = 0; part < AngleParts; ++part) {
        at = text.find(TokenSeparator, at);
        if (at == std::string_view::npos)
            return {};
        ++at;
    }
    return text.substr(at);
}

enum class TPartSign { None, Plus, Minus };

TPartSign SignOf(std::string_view part) {
    const auto at = part.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return TPartSign::None;
    if (part[at] == '-')
        return TPartSign::Minus;
    return part[at] == '+' ? TPartSign::Plus : TPartSign::None;
}

struct TPart {
    Extended Value;
    TPartSign Sign;
};

// True when the angle is negative; throws for signs that say two things.
// A minus on the first part, or on the first part that is not zero, negates
// the whole angle; the parts after it carry either no sign or, as the window
// writes them, a minus each where they are not zero: "-33\xB0" "52'7.68\""
// and "-33\xB0" "-52'-7.68\"" both read -33.8688, "0\xB0" "-30'0\"" -0.5.
bool NegativeAngle(const std::array<TPart, AngleParts>& parts, std::string_view field) {
    std::size_t first = 0;
    if (parts[0].Sign != TPartSign::Minus) {
        while (first < parts.size() &&
               !(parts[first].Sign == TPartSign::Minus && parts[first].Value != 0))
            ++first;
        if (first == parts.size())
            return false;
        for (std::size_t i = 0; i < first; ++i) {
            if (parts[i].Value != 0)
                throw MixedSigns(field);
        }
    }
    bool minusAfter = false, noSignAfter = false;
    for (std::size_t i = first + 1; i < parts.size(); ++i) {
        if (parts[i].Value == 0)
            continue;
        if (parts[i].Sign == TPartSign::Plus)
            throw MixedSigns(field);
        (parts[i].Sign == TPartSign::Minus ? minusAfter : noSignAfter) = true;
    }
    if (minusAfter && noSignAfter)
        throw MixedSigns(field);
    return true;
}

} // namespace

bool IsDMSCenterText(std::string_view field) {
    return field.find_first_of("'\"") != std::string_view::npos ||
           field.find(Utf8DegreeMark) != std::string_view::npos ||
           field.find(Utf8Prime) != std::string_view::npos ||
           field.find(Utf8DoublePrime) != std::string_view::npos;
}

std::string DMSCenterToDecimal(std::string_view field, const TCenterAxis& axis,
                               char decimalSeparator) {
    std::string text(field);
    ReplaceAll(text, Utf8Prime, MinuteMark);
    ReplaceAll(text, Utf8DoublePrime, SecondMark);

    // A first letter other than the capital positive one is taken off here;
    // that one stays for the window's own rule below, so every text the
    // window reads with its signs agreeing reads the same.
    char hemisphere = 0;
    const bool positiveFirst = !text.empty() && text.front() == axis.Positive;
    if (!text.empty() && IsHemisphereLetter(text.front()) && !positiveFirst) {
        hemisphere = text.front();
        text.erase(0, 1);
    }
    if (text.size() > 1 && IsHemisphereLetter(text.back())) {
        if (hemisphere != 0 || positiveFirst)
            throw TwoHemispheres(field);
        hemisphere = text.back();
        text.pop_back();
    }
    const char upperHemisphere = Upper(hemisphere);
    if (hemisphere != 0 && upperHemisphere != axis.Positive && upperHemisphere != axis.Negative)
        throw WrongHemisphere(field, hemisphere, axis.Name);

    // Each mark is replaced once, the first of its kind, as the window does:
    // a second mark of the same kind stays in its part and fails there.
    const std::string marks = MarksInOrder(text);
    ReplaceFirst(text, std::string_view(&MinuteMark, 1), MinuteMark);
    ReplaceFirst(text, std::string_view(&SecondMark, 1), SecondMark);
    ReplaceFirst(text, Utf8DegreeMark, DegreeMark);
    // The window drops whatever follows the third mark; a reader of the tool
    // means something by it, so it is an error.
    if (!AfterAngle(text).empty())
        throw TextAfterLastMark(field);

    // Three parts are read in the window's way, each mark a separator
    // wherever it stands. Fewer are the tool's own: degrees alone or degrees
    // and minutes, which say which part they are by their marks, in order.
    const std::size_t separators = SeparatorCount(text);
    const bool lastClosed = !text.empty() && text.back() == TokenSeparator;
    const std::size_t partCount = separators + (lastClosed ? 0 : 1);
    if (partCount < AngleParts) {
        const std::string_view inOrder(MarkOrder.data(), separators);
        if (std::string_view(marks).substr(0, separators) != inOrder)
            throw MarksOutOfOrder(field);
    }

    std::array<std::string, AngleParts> texts;
    for (std::size_t i = 0; i < AngleParts; ++i)
        texts[i] = ExtractToken(text, TokenSeparator, static_cast<std::uint8_t>(i + 1));
    if (const auto at = texts[0].find(axis.Positive); at != std::string::npos)
        texts[0].erase(at, 1);

    std::array<TPart, AngleParts> parts{};
    for (std::size_t i = 0; i < AngleParts; ++i) {
        // In this order, so the message quotes the first part that fails.
        parts[i].Value = i < partCount ? ParseNumber(texts[i], decimalSeparator) : 0;
        parts[i].Sign = SignOf(texts[i]);
    }
    const bool negative = NegativeAngle(parts, field);
    if (negative && upperHemisphere == axis.Negative)
        throw SignAndHemisphere(field, hemisphere);
    if (std::fabs(parts[1].Value) >= MinutesLimit)
        throw PartOutOfRange(field, "minutes", "less than 60", texts[1]);
    if (std::fabs(parts[2].Value) > SecondsLimit)
        throw PartOutOfRange(field, "seconds", "at most 60", texts[2]);

    const Extended x = (std::fabs(parts[0].Value) + std::fabs(parts[1].Value) / MinutesPerDegree) +
                       std::fabs(parts[2].Value) / SecondsPerDegree;
    if (!std::isfinite(x))
        throw NumberTooLarge(axis.Name, field);
    const bool southOrWest = upperHemisphere == axis.Negative;
    return FormatFixed(negative || southOrWest ? -x : x, DecimalFieldPrecision,
                       DecimalFieldDecimals, decimalSeparator);
}
