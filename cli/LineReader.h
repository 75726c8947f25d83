#pragma once
// Lines of the standard input, read in chunks and scanned once each.

#include <cstddef>
#include <string_view>
#include <vector>

// A line of more than this many bytes is refused without being kept.
constexpr std::size_t MaxLineBytes = std::size_t{1} << 20;

struct TInputLine {
    std::string_view Text; // without its line end; empty when TooLong
    bool TooLong = false;
};

// Splits a byte stream at LF, CR LF and a lone CR. Memory stays within about
// twice MaxLineBytes whatever the input, and every byte is looked at once.
// A UTF-8 byte order mark at the very start of the input is no part of the
// first line: Windows editors and spreadsheets' "CSV UTF-8" write one.
class TLineReader {
public:
    explicit TLineReader(int descriptor);

    // The next line; false at the end of the input or on a read error. Text
    // stays valid until the next call.
    bool Next(TInputLine& line);

    // errno of the read that failed, 0 if none did.
    int Error() const { return m_error; }

private:
    bool Fill();
    bool NextLine(TInputLine& line);

    int m_descriptor;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;   // start of the line being read
    std::size_t m_scanned = 0; // bytes before this hold no line end
    std::size_t m_end = 0;     // end of the bytes read
    bool m_atEnd = false;
    bool m_skipLineFeed = false; // the last line ended in a CR at a chunk's end
    bool m_discarding = false;   // the line being read is already too long
    bool m_first = true;         // no line given yet
    int m_error = 0;
};
