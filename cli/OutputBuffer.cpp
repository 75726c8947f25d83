#include "OutputBuffer.h"

#include "ProgramIo.h"

#include <unistd.h>

#include <cerrno>

namespace {

// Large enough that the system calls cost nothing next to the computation,
// small enough to keep memory flat.
constexpr std::size_t BlockBytes = std::size_t{1} << 16;

} // namespace

TOutputBuffer::TOutputBuffer(int descriptor) : m_descriptor(descriptor) {
    m_text.reserve(2 * BlockBytes);
}

bool TOutputBuffer::Pass() {
    return m_text.size() < BlockBytes ? m_error == 0 : Flush();
}

bool TOutputBuffer::Flush() {
    std::size_t done = 0;
    while (m_error == 0 && done < m_text.size()) {
        const ssize_t wrote = write(m_descriptor, m_text.data() + done, m_text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            m_error = LastWriteError(m_descriptor);
        else if (wrote == 0)
            m_error = EIO;
        else
            done += static_cast<std::size_t>(wrote);
    }
    m_text.clear();
    return m_error == 0;
}
