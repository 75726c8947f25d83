#pragma once
// A piece of a test that must run in a process of its own: one that is
// killed, takes on another user, lowers a limit or enters a namespace.

#include <functional>
#include <string>

// Runs body in a forked child and returns the text body returned there; the
// child's wait status goes to *status when asked.
std::string RunInChild(const std::function<std::string()>& body, int* status = nullptr);
