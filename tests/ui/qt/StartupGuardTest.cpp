// The start-up guard holds back what Qt says while it starts, from every
// thread that says it, and passes each message on once when it ends.

#include "StartupGuard.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// Qt calls a message handler on the thread that logs, so appends need the lock. The test reads the
// list without it once the threads are joined.
std::mutex g_passedOnLock;
QStringList g_passedOn;

void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
    const std::lock_guard lock(g_passedOnLock);
    g_passedOn.append(text);
}

TEST(StartupGuard, HoldsWhatSeveralThreadsSayAndPassesEachOnOnce) {
    constexpr int Threads = 4;
    constexpr int Messages = 2000;
    g_passedOn.clear();
    // Installed before the guard exists, so that messages the guard passes on at its end arrive in
    // Record.
    const QtMessageHandler before = qInstallMessageHandler(Record);
    {
        TStartupGuard guard("selrect");
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([t] {
                for (int m = 0; m < Messages; ++m)
                    qWarning("thread %d message %d", t, m);
            });
        for (std::thread& thread : threads)
            thread.join();
        // Still inside the guard's scope: all 8000 messages have been sent, and none may have come
        // through yet.
        EXPECT_TRUE(g_passedOn.isEmpty());
    }
    qInstallMessageHandler(before);
    ASSERT_EQ(g_passedOn.size(), Threads * Messages);
    // Thread and message number make each text unique, so a loss hidden by a repeat shows up here.
    g_passedOn.removeDuplicates();
    EXPECT_EQ(g_passedOn.size(), Threads * Messages);
}

TEST(StartupGuard, FailureLineNamesEveryCauseOnceOrElseTheFatalMessage) {
    // The repeated cause appears once, "another\nmore" is cut at its line break, and the fatal
    // message is left out because causes exist.
    EXPECT_EQ(TStartupGuard::FailureLine("selrect",
                                         {"could not connect to display :77", "another\nmore",
                                          "could not connect to display :77"},
                                         "This application failed to start"),
              "selrect: cannot open the window: could not connect to display :77; another");
    EXPECT_EQ(TStartupGuard::FailureLine("selrect", {}, "no plugin\nhelp text"),
              "selrect: cannot open the window: no plugin");
}

} // namespace
