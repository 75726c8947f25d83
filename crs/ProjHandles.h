#pragma once
// Owning handles of PROJ's context and objects. A context is one thread's:
// PROJ objects made in it are used from that thread only.

#include <memory>
#include <string>

struct pj_ctx;
struct PJconsts;

// One PROJ context with its database found and its messages kept: PROJ says
// why it refuses a definition only through its log, so the last error line is
// captured and handed to the caller's message.
class TProjContext {
public:
    TProjContext();
    ~TProjContext();
    TProjContext(const TProjContext&) = delete;
    TProjContext& operator=(const TProjContext&) = delete;

    pj_ctx* Get() const { return m_context; }

    // PROJ's reason for the last failure in this context: its last logged
    // error, else the text of its error number; empty when it gave none.
    std::string LastReason() const;
    void ForgetReason();

    // Called by PROJ's log hook.
    void KeepLogLine(const char* line);

private:
    pj_ctx* m_context;
    std::string m_lastLog;
};

struct TProjDestroy {
    void operator()(PJconsts* object) const;
};
// A PROJ object (a system, an operation) freed with proj_destroy.
using TProjObject = std::unique_ptr<PJconsts, TProjDestroy>;
