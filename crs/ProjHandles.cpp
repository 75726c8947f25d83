/*
 * Ties PROJ contexts and objects to C++ lifetimes and keeps the last error line PROJ logged, so
 * that a failure can be explained in its words.
 */
#include "ProjHandles.h"

#include "ProjDataFolder.h"

#include <proj.h>

namespace {

void KeepLog(void* context, int level, const char* line) {
    if (level <= PJ_LOG_ERROR && line != nullptr) {
        static_cast<TProjContext*>(context)->KeepLogLine(line);
    }
}

} // namespace

TProjContext::TProjContext() : m_context(proj_context_create()) {
    // PROJ keeps this pointer for the hook, so the object must stay at its address while the
    // context lives.
    proj_log_func(m_context, this, KeepLog);
    // Only errors reach the hook; PROJ would otherwise print them itself.
    proj_log_level(m_context, PJ_LOG_ERROR);
    // Read once here: a folder set later affects only contexts made after it.
    const std::string folder = ProjDataFolder();
    if (!folder.empty()) {
        const char* paths[] = {folder.c_str()};
        proj_context_set_search_paths(m_context, 1, paths);
    }
}

TProjContext::~TProjContext() {
    proj_context_destroy(m_context);
}

std::string TProjContext::LastReason() const {
    // The logged line wins; the text for the error number is the fallback.
    if (!m_lastLog.empty()) {
        return m_lastLog;
    }
    const int error = proj_context_errno(m_context);
    if (error == 0) {
        return {};
    }
    const char* text = proj_context_errno_string(m_context, error);
    return text == nullptr ? std::string() : std::string(text);
}

void TProjContext::ForgetReason() {
    m_lastLog.clear();
}

void TProjContext::KeepLogLine(const char* line) {
    m_lastLog = line;
}

void TProjDestroy::operator()(PJconsts* object) const {
    proj_destroy(object);
}
