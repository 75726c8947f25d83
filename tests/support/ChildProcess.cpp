/*
 * Runs a function in a forked child and brings its text back through a pipe, which is drained
 * before the wait so that a long text cannot block the child.
 */
#include "ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

std::string RunInChild(const std::function<std::string()>& body, int* status) {
    int report[2];
    if (::pipe(report) != 0)
        return "(no pipe to the child)";
    const pid_t child = ::fork();
    if (child < 0)
        return "(no child)";
    if (child == 0) {
        ::close(report[0]);
        const std::string result = body();
        const bool sent =
            ::write(report[1], result.data(), result.size()) == ssize_t(result.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(report[1]);
    std::string result;
    char buffer[4096];
    ssize_t got;
    // The parent closed its own write end above; otherwise this loop would never see the end.
    while ((got = ::read(report[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(report[0]);
    int exit = 0;
    ::waitpid(child, &exit, 0);
    if (status)
        *status = exit;
    return result;
}
