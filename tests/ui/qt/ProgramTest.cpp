// The program itself, started as a user starts it.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The displays and platforms these start the program with (an X display,
// Wayland, xcb, linuxfb) and the SIGTERM it ends on are Linux's; on Windows
// the program opens Qt's windows platform, which has no such failures, and a
// window session under Wine starts it there.
#ifdef _WIN32
#define SELRECT_SKIP_LINUX_START() GTEST_SKIP() << "starts the program on Linux's platforms"
#else
#define SELRECT_SKIP_LINUX_START() static_cast<void>(0)
#endif

// Starts the program with no display of any kind but the one variable
// given, and expects one line on standard error that names `named`, nothing
// on standard output, and exit status 1.
void ExpectStartFailsInOneLine(const char* variable, const char* value, const char* named) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    if (variable)
        environment.insert(variable, value);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(SELRECT_PROGRAM, {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
    EXPECT_TRUE(errors.startsWith("selrect: ")) << errors.toStdString();
    EXPECT_TRUE(errors.contains(named)) << errors.toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

TEST(Program, WithoutADisplaySaysSoInOneLineAndFails) {
    SELRECT_SKIP_LINUX_START();
    SCOPED_TRACE("no variable");
    ExpectStartFailsInOneLine(nullptr, nullptr, "display");
    SCOPED_TRACE("xcb");
    ExpectStartFailsInOneLine("QT_QPA_PLATFORM", "xcb", "display");
}

// A display that is named but not there, or a platform that does not exist:
// one line naming what failed, exit status 1, never an abort.
TEST(Program, DisplayOrPlatformThatCannotBeOpenedEndsWithOneLineAndStatusOne) {
    SELRECT_SKIP_LINUX_START();
    struct TRow {
        const char* Name;
        const char* Variable;
        const char* Value;
        const char* Named; // what the line must name
    };
    const TRow rows[] = {
        {"absent X display", "DISPLAY", ":77", ":77"},
        {"unknown platform", "QT_QPA_PLATFORM", "bogus", "bogus"},
        {"Wayland without a compositor", "WAYLAND_DISPLAY", "wayland-77", "wayland"},
        // The plugin starts, but with no screen to open a window on.
        {"linuxfb without a framebuffer", "QT_QPA_PLATFORM", "linuxfb:fb=/nonexistent/fb0",
         "framebuffer"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        ExpectStartFailsInOneLine(row.Variable, row.Value, row.Named);
    }
}

// A platform that needs no display at all opens the window without one, and
// the program ends as cleanly as when its window is closed once it is asked
// to terminate.
TEST(Program, OffscreenWithoutADisplayStartsAndEndsCleanly) {
    SELRECT_SKIP_LINUX_START();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(SELRECT_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(30000));
    EXPECT_FALSE(program.waitForFinished(3000)) << program.readAllStandardError().toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardError().toStdString(), "");
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

// The program takes no arguments: Qt's own options change nothing, so one
// that would stop it at once is ignored and the window runs.
TEST(Program, QtCommandLineOptionsAreIgnored) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(SELRECT_PROGRAM,
                  {"-platform", "bogus", "-reverse", "-stylesheet", "/nonexistent"});
    ASSERT_TRUE(program.waitForStarted(30000));
    EXPECT_FALSE(program.waitForFinished(3000)) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(30000);
}

} // namespace
