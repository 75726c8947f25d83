#pragma once
// A request to terminate (SIGTERM, as a session's end or `kill` sends it)
// ends the program as closing its window does: the event loops return and
// the program exits with status 0, instead of dying by the signal.

class QCoreApplication;

// Takes the signal from here on, before the application exists: starting
// the platform and loading fonts takes a while on a busy machine, and a
// request that comes meanwhile is kept until the event loop runs.
void CatchTermination();

// Quits the application's event loops on a request caught since
// CatchTermination, including one that came before this call.
void QuitOnTermination(QCoreApplication& app);
