#pragma once
// Qt ends a start-up it cannot complete (no display, no platform plugin)
// with several lines and an abort. While the guard lives, such a failure
// ends the program with one line naming the cause and exit status 1.

#include <QString>
#include <QtGlobal>

#include <vector>

class TStartupGuard {
public:
    explicit TStartupGuard(const char* programName);
    // Passes on, as Qt would have shown them, what was held back.
    ~TStartupGuard();
    TStartupGuard(const TStartupGuard&) = delete;
    TStartupGuard& operator=(const TStartupGuard&) = delete;

    // The line printed for a fatal start-up message, given what Qt said first.
    static QString FailureLine(const char* programName, const std::vector<QString>& said,
                               const QString& fatal);

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler m_previous;
};
