#pragma once
// What every fuzz target shares: a reader over the raw input, the one way a
// broken property stops the run, and the sorting of a failure into the
// program's own exceptions versus anything else.

#include "Errors.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised instead of aborting while the regression suite replays inputs, so
// that one broken input fails its test and not the whole executable.
class TPropertyBroken : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Under the fuzzer a broken property must look like a crash, so that the
// input is kept; the regression suite switches this to throwing.
void SetPropertyFailureThrows(bool throws);
[[noreturn]] void FailProperty(std::string_view what, std::string_view detail);

// Texts in a failure report: bytes outside printable ASCII as \xNN.
std::string Printable(std::string_view text);

// The leading bytes of an input choose options; what remains is the text.
class TFuzzInput {
public:
    TFuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t TakeByte() { return m_at < m_size ? m_data[m_at++] : 0; }
    char TakeSeparator() { return (TakeByte() & 1) != 0 ? ',' : '.'; }

    // Bytes are reused in order; a short input is filled up with zeros, so
    // that every input gives a value.
    template <class T> T TakeRaw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes)
            b = TakeByte();
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // A text up to the next 0xFF byte (or the end), so one input holds several texts.
    std::string TakeText() {
        std::string text;
        while (m_at < m_size && m_data[m_at] != 0xFF)
            text += static_cast<char>(m_data[m_at++]);
        if (m_at < m_size)
            ++m_at;
        return text;
    }

    std::string TakeRest() {
        std::string rest(reinterpret_cast<const char*>(m_data) + m_at, m_size - m_at);
        m_at = m_size;
        return rest;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

enum class TFailureKind { Convert, InvalidOp, Overflow, ZeroDivide, Other };

struct TFailure {
    TFailureKind Kind;
    std::string Message;
};

TFailureKind KindOf(const EAppError& error);

// Runs the call and gives the program's exception it raised, if any; any
// other exception is a broken property.
template <class Call> std::optional<TFailure> Attempt(Call&& call) {
    try {
        call();
    } catch (const TPropertyBroken&) {
        throw;
    } catch (const EAppError& e) {
        return TFailure{KindOf(e), e.Message()};
    } catch (const std::exception& e) {
        FailProperty("an exception outside the program's own", e.what());
    } catch (...) {
        FailProperty("an exception that is no std::exception", "");
    }
    return std::nullopt;
}

// "'<text>' is not a valid floating point value"
std::string ConvertMessage(std::string_view text);

// The message an unconvertible text makes, or a broken property.
void ExpectConvertFailure(const std::optional<TFailure>& failure, std::string_view text);

// The text with "." and "," exchanged: the same text under the other separator.
std::string SwapSeparators(std::string_view text);
