#include "Termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe the signal handler writes to; the handler may call nothing but
// async-signal-safe functions, so the quitting is done in the event loop
// that reads the other end. A byte written before the loop runs waits in
// the pipe.
int g_requests = -1;
int g_signalled = -1;

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalled, &byte, 1);
}

} // namespace

void CatchTermination() {
    if (g_signalled >= 0)
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_requests = ends[0];
    g_signalled = ends[1];
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

void QuitOnTermination(QCoreApplication& app) {
    CatchTermination();
    if (g_requests < 0)
        return;
    auto* notifier = new QSocketNotifier(g_requests, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte;
        while (::read(static_cast<int>(notifier->socket()), &byte, 1) > 0) {
        }
        // Ends every event loop, a modal box's as well.
        QCoreApplication::quit();
    });
}
