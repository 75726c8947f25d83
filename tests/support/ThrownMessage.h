#pragma once
// Tests check an error's class and its exact text in one comparison.

#include <functional>
#include <string>

// The message of the `Error` the call throws, or "(no exception)"; an
// exception of any other class passes through and fails the test.
template <class Error> std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no exception)";
}
