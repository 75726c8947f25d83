/*
 * Starts a program with its three standard streams tied to files, polls until it ends or the
 * watchdog expires, then reads the output files back. The input file must be written before the
 * start, and the outputs are read after the child has been waited for.
 */
#include "ProgramRun.h"

#include "FileBytes.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

TProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& input) {
    TProgramRun run;
    // Without a program name there is no argv[0] to start; the default result keeps ExitCode at
    // -1.
    if (arguments.empty())
        return run;
    // Files rather than pipes: a program that writes much to both streams
    // cannot block on one while the test waits for the other.
    const TTempFolder folder;
    const std::string in = folder.Path("in"), out = folder.Path("out"), err = folder.Path("err");
    WriteFileBytes(in, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // These pointers lead into the strings of arguments, which stay unchanged until the spawn; the
    // list must end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.Err = "cannot start " + arguments[0];
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(WatchdogSeconds);
    int status = 0;
    // With WNOHANG a return of 0 means that the child is still running.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            run.TimedOut = true;
            kill(child, SIGKILL);
            // The killed child still has to be collected, and this wait fills status, so Signal
            // normally becomes SIGKILL on a timeout.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!run.TimedOut && WIFEXITED(status))
        run.ExitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.Signal = WTERMSIG(status);
    run.Out = ReadFileBytes(out);
    run.Err = ReadFileBytes(err);
    return run;
}
