#include "Spool.h"

#include "ScratchFile.h"

#include <cerrno>

namespace {

// As the output's own block: large enough that the file costs nothing next
// to the computation.
constexpr std::size_t PartBytes = std::size_t{1} << 16;

} // namespace

TSpool::TSpool() {
    m_pending.reserve(2 * PartBytes);
}

TSpool::~TSpool() {
    if (m_file != nullptr)
        std::fclose(m_file);
}

void TSpool::Append(std::string_view text) {
    m_pending += text;
    if (m_pending.size() >= PartBytes)
        Store();
}

void TSpool::Store() {
    if (m_error != 0) {
        m_pending.clear();
        return;
    }
    if (m_inMemory)
        return;
    if (m_file == nullptr)
        m_file = OpenScratchFile();
    // Without a place for the file (a TEMP naming a folder that is gone) the
    // rest is kept in memory: every center is still written, where a
    // document cut short would pass for a whole one.
    if (m_file == nullptr) {
        m_inMemory = true;
        return;
    }
    if (std::fwrite(m_pending.data(), 1, m_pending.size(), m_file) != m_pending.size())
        m_error = errno != 0 ? errno : EIO;
    m_pending.clear();
}

bool TSpool::ReadPart(std::string& output) {
    if (!m_reading) {
        m_reading = true;
        // What fits in one part never touches the file.
        if (m_file == nullptr) {
            output += m_pending;
            m_pending.clear();
            return false;
        }
        Store();
        if (m_error == 0 && (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0))
            m_error = errno != 0 ? errno : EIO;
    }
    if (m_error != 0 || m_file == nullptr)
        return false;
    char part[PartBytes];
    const std::size_t read = std::fread(part, 1, sizeof part, m_file);
    output.append(part, read);
    if (read < sizeof part && std::ferror(m_file))
        m_error = errno != 0 ? errno : EIO;
    return read == sizeof part && m_error == 0;
}
