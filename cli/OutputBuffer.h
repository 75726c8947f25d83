#pragma once
// The standard output, written in large blocks; the first failed write ends it.

#include <string>

class TOutputBuffer {
public:
    explicit TOutputBuffer(int descriptor);

    // Append here; Pass() hands the text on once enough has gathered.
    std::string& Text() { return m_text; }

    // False once a write has failed; nothing is written after that.
    bool Pass();
    bool Flush();

    // errno of the write that failed, 0 if none did.
    int Error() const { return m_error; }

private:
    int m_descriptor;
    std::string m_text;
    int m_error = 0;
};
