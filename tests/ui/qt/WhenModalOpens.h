#pragma once
// The one way a test meets a real modal box or dialog: it is inspected and
// closed from inside its own event loop, so no test blocks on it.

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
