#pragma once
// The failures that reach the user. Every message is a byte string in the
// window's 8-bit code page, exactly as the error box shows it.

#include <stdexcept>
#include <string>
#include <string_view>

// Common base of every failure the program reports; handlers catch this.
class EAppError : public std::runtime_error {
public:
    explicit EAppError(const std::string& message)
        : std::runtime_error(message), m_message(message) {}

    // The whole message; what() stops at a NUL byte that a quoted text may hold.
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// A text that is not a number; the message quotes the whole text, spaces included.
class EConvertError : public EAppError {
public:
    static constexpr std::string_view MessageTail = "' is not a valid floating point value";
    explicit EConvertError(std::string_view text)
        : EAppError("'" + std::string(text) + std::string(MessageTail)) {}
};

class EInvalidOp : public EAppError {
public:
    static constexpr std::string_view Message = "Invalid floating point operation";
    EInvalidOp() : EAppError(std::string(Message)) {}
};

class EOverflow : public EAppError {
public:
    static constexpr std::string_view Message = "Floating point overflow";
    EOverflow() : EAppError(std::string(Message)) {}
};

class EZeroDivide : public EAppError {
public:
    static constexpr std::string_view Message = "Floating point division by zero";
    EZeroDivide() : EAppError(std::string(Message)) {}
};
