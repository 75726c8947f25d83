#include "StartupGuard.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

struct THeld {
    QtMsgType Type;
    QString Category;
    QString Text;
};

// What the handler needs while a guard lives. Qt's threads (the X event
// reader, D-Bus) may log at the same time as the main thread: every access
// holds the lock.
struct TGuardState {
    std::mutex Lock;
    std::string ProgramName;
    std::vector<THeld> Held;
};

TGuardState& State() {
    // Never destroyed: a thread may still log while the program exits.
    static auto* state = new TGuardState;
    return *state;
}

std::vector<QString> Warnings(const std::vector<THeld>& held) {
    std::vector<QString> said;
    for (const THeld& message : held)
        if (message.Type == QtWarningMsg || message.Type == QtCriticalMsg)
            said.push_back(message.Text);
    return said;
}

void PrintLine(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

TStartupGuard::TStartupGuard(std::string programName) {
    {
        TGuardState& state = State();
        const std::lock_guard lock(state.Lock);
        state.ProgramName = std::move(programName);
        state.Held.clear();
    }
    m_previous = qInstallMessageHandler(&TStartupGuard::Handle);
}

TStartupGuard::~TStartupGuard() {
    qInstallMessageHandler(m_previous);
    std::vector<THeld> held;
    {
        TGuardState& state = State();
        const std::lock_guard lock(state.Lock);
        held.swap(state.Held);
        state.ProgramName.clear();
    }
    const QMessageLogContext context;
    for (const THeld& message : held) {
        const QString text = message.Category.isEmpty() || message.Category == "default"
                                 ? message.Text
                                 : message.Category + ": " + message.Text;
        if (m_previous)
            m_previous(message.Type, context, text);
        else
            PrintLine(text);
    }
}

void TStartupGuard::Fail(const QString& fallbackCause) {
    TGuardState& state = State();
    std::unique_lock lock(state.Lock);
    const QString line = FailureLine(state.ProgramName, Warnings(state.Held), fallbackCause);
    lock.unlock();
    PrintLine(line);
    // As after a fatal message: a platform plugin that started half is not
    // torn down (linuxfb without a screen does not free its input handlers).
    std::_Exit(EXIT_FAILURE);
}

QString TStartupGuard::FailureLine(const std::string& programName, const std::vector<QString>& said,
                                   const QString& fatal) {
    // What Qt said on the way names the causes ("could not connect to display
    // :77", a plugin it could not find); its closing message only says that
    // no platform could start.
    QStringList causes;
    for (const QString& text : said) {
        const QString firstLine = text.section('\n', 0, 0).trimmed();
        if (!firstLine.isEmpty() && !causes.contains(firstLine))
            causes.append(firstLine);
    }
    QString cause = causes.isEmpty() ? fatal.section('\n', 0, 0).trimmed() : causes.join("; ");
    if (cause.isEmpty())
        cause = QStringLiteral("no platform plugin could be initialized");
    return QStringLiteral("%1: cannot open the window: %2")
        .arg(QString::fromLocal8Bit(programName.c_str()), cause);
}

void TStartupGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    TGuardState& state = State();
    std::unique_lock lock(state.Lock);
    if (type != QtFatalMsg) {
        state.Held.push_back(
            {type, QString::fromUtf8(context.category ? context.category : ""), text});
        return;
    }
    const QString line = FailureLine(state.ProgramName, Warnings(state.Held), text);
    lock.unlock();
    PrintLine(line);
    // Qt would abort once this handler returns.
    std::_Exit(EXIT_FAILURE);
}
