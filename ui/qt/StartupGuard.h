#pragma once
// Qt ends a start-up it cannot complete (no display, no platform plugin)
// with several lines and an abort. While the guard lives, such a failure
// ends the program with one line naming the cause and exit status 1, and
// what Qt says on the way is held back; Qt's own threads may say it too.
// One guard at a time.

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

class TStartupGuard {
public:
    explicit TStartupGuard(std::string programName);
    // Passes on, as Qt would have shown them, the messages still held back.
    ~TStartupGuard();
    TStartupGuard(const TStartupGuard&) = delete;
    TStartupGuard& operator=(const TStartupGuard&) = delete;

    // For a start-up that went through but gave nothing to show a window on
    // (the linuxfb platform without a framebuffer starts with no screen):
    // ends the program as a failed start-up does, with the line naming the
    // cause from the warnings held so far, or `fallbackCause` where Qt said
    // nothing.
    [[noreturn]] void Fail(const QString& fallbackCause);

    // The line printed for a failed start-up, given what Qt said first.
    static QString FailureLine(const std::string& programName, const std::vector<QString>& said,
                               const QString& fatal);

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler m_previous;
};
