#include "StartupGuard.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

struct THeld {
    QtMsgType Type;
    QString Category;
    QString Text;
};

const char* g_programName = "";
QtMessageHandler g_previous = nullptr;
std::vector<THeld> g_held;

} // namespace

TStartupGuard::TStartupGuard(const char* programName) {
    g_programName = programName;
    g_held.clear();
    m_previous = qInstallMessageHandler(&TStartupGuard::Handle);
    g_previous = m_previous;
}

TStartupGuard::~TStartupGuard() {
    qInstallMessageHandler(m_previous);
    const QMessageLogContext context;
    for (const THeld& held : g_held) {
        const QString text = held.Category.isEmpty() || held.Category == "default"
                                 ? held.Text
                                 : held.Category + ": " + held.Text;
        if (m_previous)
            m_previous(held.Type, context, text);
        else
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    g_held.clear();
}

QString TStartupGuard::FailureLine(const char* programName, const std::vector<QString>& said,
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
        .arg(QString::fromLocal8Bit(programName), cause);
}

void TStartupGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_held.push_back({type, QString::fromUtf8(context.category ? context.category : ""), text});
        return;
    }
    std::vector<QString> said;
    for (const THeld& held : g_held)
        if (held.Type == QtWarningMsg || held.Type == QtCriticalMsg)
            said.push_back(held.Text);
    const QString line = FailureLine(g_programName, said, text);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}
