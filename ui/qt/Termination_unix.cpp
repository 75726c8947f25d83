#include "Termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe the signal handler writes to; the handler may
// call nothing but async-signal-safe functions, so the quitting is done in
// the event loop that reads the other end.
int g_signalled = -1;

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalled, &byte, 1);
}

} // namespace

void QuitOnTermination(QCoreApplication& app) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_signalled = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte;
        while (::read(static_cast<int>(notifier->socket()), &byte, 1) > 0) {
        }
        // Ends every event loop, a modal box's as well.
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}
