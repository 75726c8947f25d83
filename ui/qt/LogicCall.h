#pragma once
// Every call from a Qt handler into the window logic goes through CallLogic.
// The logic shows its own failures in the error box; an exception that still
// escapes is a fault of ours, and unwinding through Qt's event dispatch is
// undefined behaviour, so it stops here and is reported on the console.

#include <QtGlobal>

#include <exception>
#include <utility>

template <class TResult, class TCall> TResult CallLogic(TResult fallback, TCall&& call) noexcept {
    try {
        return std::forward<TCall>(call)();
    } catch (const std::exception& e) {
        qCritical("unhandled failure in the window logic: %s", e.what());
    } catch (...) {
        qCritical("unhandled failure in the window logic");
    }
    return fallback;
}

template <class TCall> void CallLogic(TCall&& call) noexcept {
    CallLogic(true, [&] {
        std::forward<TCall>(call)();
        return true;
    });
}
