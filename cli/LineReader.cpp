#include "LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t ChunkBytes = std::size_t{1} << 16;

// Room for a whole line of the largest size and as much again: a line is
// moved to the front at most once per MaxLineBytes read, so moving costs
// no more than reading.
constexpr std::size_t BufferBytes = 2 * MaxLineBytes + ChunkBytes;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

TLineReader::TLineReader(int descriptor) : m_descriptor(descriptor), m_buffer(BufferBytes) {}

bool TLineReader::Fill() {
    if (m_end + ChunkBytes > m_buffer.size()) {
        const std::size_t kept = m_end - m_begin;
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, kept);
        m_scanned -= m_begin;
        m_begin = 0;
        m_end = kept;
    }
    for (;;) {
        const ssize_t got = read(m_descriptor, m_buffer.data() + m_end, ChunkBytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            m_error = errno;
        if (got <= 0) {
            m_atEnd = true;
            return false;
        }
        std::size_t start = m_end;
        m_end += static_cast<std::size_t>(got);
        if (m_skipLineFeed && m_buffer[start] == '\n') {
            ++start;
            ++m_begin;
            ++m_scanned;
        }
        m_skipLineFeed = false;
        return true;
    }
}

bool TLineReader::Next(TInputLine& line) {
    if (!NextLine(line))
        return false;
    const bool first = m_first;
    m_first = false;
    if (first && line.Text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        line.Text.remove_prefix(ByteOrderMark.size());
        // A mark and nothing else is how editors save an empty file; before
        // the first line's end has been seen, the input ended with the mark.
        if (line.Text.empty() && m_atEnd)
            return false;
    }
    return true;
}

bool TLineReader::NextLine(TInputLine& line) {
    for (;;) {
        std::size_t at = m_scanned;
        while (at < m_end && !IsLineEnd(m_buffer[at]))
            ++at;
        m_scanned = at;
        if (at < m_end) {
            const std::size_t length = at - m_begin;
            line.TooLong = m_discarding || length > MaxLineBytes;
            line.Text = line.TooLong ? std::string_view()
                                     : std::string_view(m_buffer.data() + m_begin, length);
            m_discarding = false;
            std::size_t next = at + 1;
            if (m_buffer[at] == '\r') {
                if (next < m_end && m_buffer[next] == '\n')
                    ++next;
                else if (next == m_end)
                    m_skipLineFeed = true;
            }
            m_begin = m_scanned = next;
            return true;
        }
        if (m_end - m_begin > MaxLineBytes) {
            // The rest of this line is dropped as it comes; only its end matters.
            m_discarding = true;
            m_begin = m_scanned = m_end;
        }
        if (m_atEnd || !Fill()) {
            if (m_begin == m_end && !m_discarding)
                return false;
            line.TooLong = m_discarding;
            line.Text = m_discarding ? std::string_view()
                                     : std::string_view(m_buffer.data() + m_begin, m_end - m_begin);
            m_discarding = false;
            m_begin = m_scanned = m_end;
            return true;
        }
    }
}
