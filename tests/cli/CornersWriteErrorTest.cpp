// selrect-corners fed without end into an output that cannot take it: it
// must stop at the first failed write, not run until killed.

#include "FileBytes.h"
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

// POSIX leaves this declaration to the program. The spawned tool is handed this environment
// unchanged.
extern char** environ;

namespace {

struct TEndlessRun {
    // True only when the tool ended by itself and was collected by waitpid. It stays false when
    // the pipe or the spawn failed, and when the watchdog had to kill the tool; ExitCode and
    // Signal then keep their defaults.
    bool Ended = false;
    int ExitCode = -1;
    int Signal = 0;
    std::string Err;
};

// Starts the tool with `output` as its standard output and feeds it valid
// lines through a pipe that is never closed, until it ends or the watchdog
// fires. SIGPIPE is ignored in the tool when `ignorePipeSignal` is set.
TEndlessRun FeedWithoutEnd(int output, bool ignorePipeSignal, const std::string& format) {
    TEndlessRun run;
    const TTempFolder folder;
    const std::string errPath = folder.Path("err");
    int input[2];
    if (pipe(input) != 0)
        return run;
    // With a blocking write end, a tool that stopped reading would hang the test inside write, and
    // the watchdog below would not get its turn.
    fcntl(input[1], F_SETFL, O_NONBLOCK);

    // The actions run in the child in the order they are added, so both dup2 calls come before the
    // close.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    // An ignored signal stays ignored across exec; a default one is reset here.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    if (!ignorePipeSignal) {
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    std::string path = SELRECT_CORNERS_PATH;
    std::string formatOption = "--format=" + format;
    char* argv[] = {path.data(), formatOption.data(), nullptr};
    pid_t child = 0;
    // A failed spawn returns a nonzero error number, and the loop below is then skipped. That
    // matters because child would still be 0, which kill and waitpid take as the caller's own
    // process group.
    const int spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The test must not stay a reader of this pipe: once the tool is gone, writes should fail
    // rather than fill the buffer.
    close(input[0]);

    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "55.75 37.62 200 200 name\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(WatchdogSeconds);
    int status = 0;
    while (spawned == 0) {
        // WNOHANG returns 0 while the tool runs, so the loop goes on to the deadline check and the
        // next write.
        if (waitpid(child, &status, WNOHANG) == child) {
            run.Ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // This wait may block, as SIGKILL cannot be caught. It collects the killed process,
            // and Ended stays false.
            waitpid(child, &status, 0);
            break;
        }
        // A full pipe and a tool that has just ended both give -1 here, the latter because SIGPIPE
        // is ignored in the test. Either way the loop pauses briefly and asks waitpid again.
        if (write(input[1], lines.data(), lines.size()) < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(input[1]);
    std::signal(SIGPIPE, previous);
    if (run.Ended && WIFEXITED(status))
        run.ExitCode = WEXITSTATUS(status);
    if (run.Ended && WIFSIGNALED(status))
        run.Signal = WTERMSIG(status);
    run.Err = ReadFileBytes(errPath);
    return run;
}

const char* const Formats[] = {"tsv", "csv", "geojson", "kml", "wkt"};

TEST(SelrectCornersWriteError, StopsAtAFullDevice) {
    // Writes to this device fail with ENOSPC, the error whose text the test expects.
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full on this machine";
    for (const std::string format : Formats) {
        SCOPED_TRACE(format);
        const TEndlessRun run = FeedWithoutEnd(full, false, format);
        EXPECT_TRUE(run.Ended) << "still running after " << WatchdogSeconds << " s";
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, "selrect-corners: cannot write the output: No space left on device\n");
    }
    close(full);
}

TEST(SelrectCornersWriteError, StopsAtAClosedPipeWithTheSignalIgnored) {
    for (const std::string format : Formats) {
        SCOPED_TRACE(format);
        int output[2];
        ASSERT_EQ(pipe(output), 0);
        // With the read end closed before the tool starts, its first write to the pipe already
        // fails.
        close(output[0]);
        const TEndlessRun run = FeedWithoutEnd(output[1], true, format);
        close(output[1]);
        EXPECT_TRUE(run.Ended) << "still running after " << WatchdogSeconds << " s";
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, "selrect-corners: cannot write the output: Broken pipe\n");
    }
}

TEST(SelrectCornersWriteError, EndsByTheSignalAtAClosedPipeByDefault) {
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    close(output[0]);
    const TEndlessRun run = FeedWithoutEnd(output[1], false, "tsv");
    close(output[1]);
    EXPECT_TRUE(run.Ended);
    // The default action ends the tool inside the write, before it can report anything, hence the
    // empty error text.
    EXPECT_EQ(run.Signal, SIGPIPE);
    EXPECT_EQ(run.Err, "");
}

} // namespace
