#pragma once
// Modal dialogs block in their own event loop: a test reaches them through
// a timer that fires inside that loop.

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs `inspect` on the next modal widget of its kind once it is open;
// `inspect` closes it.
template <class TModal> void WhenModalOpens(std::function<void(TModal&)> inspect) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, inspect] {
        if (auto* modal = qobject_cast<TModal*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            inspect(*modal);
        }
    });
    poll->start(0);
}
