#include "Termination.h"

// Windows asks a window program to end with messages, not signals: a plain
// `taskkill` sends WM_CLOSE to its windows and logging off sends
// WM_QUERYENDSESSION, both of which Qt turns into the same closing as the
// window's own close button. Nothing is left to install here.
void CatchTermination() {}

void QuitOnTermination(QCoreApplication&) {}
