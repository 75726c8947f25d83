#pragma once
// A request to terminate (SIGTERM, as a session's end or `kill` sends it)
// ends the program as closing its window does: the event loops return and
// the program exits with status 0, instead of dying by the signal.

class QCoreApplication;

void QuitOnTermination(QCoreApplication& app);
