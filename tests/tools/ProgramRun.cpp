/*
 * Starts a program directly with posix_spawn, its three standard streams bound to files in a
 * scratch folder, then polls until it ends or the watchdog expires. Since output goes to files and
 * not pipes, the child cannot stall on a full pipe while nobody reads. RunCorners only puts the
 * built program's path in front of the arguments.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

TScratchFolder::TScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/corners-XXXXXX";
    // mkdtemp replaces the X's in place. On failure m_path stays empty, and the destructor then
    // removes nothing.
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

TScratchFolder::~TScratchFolder() {
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The first argument must be the program's path: posix_spawn does not search PATH, and argv[0] is
// used as it stands.
TRun RunProgram(const std::vector<std::string>& arguments, const std::string& input) {
    TRun run;
    const TScratchFolder folder;
    const std::string in = folder.Entry("in"), out = folder.Entry("out"), err = folder.Entry("err");
    WriteBytes(in, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A program that could not be started leaves the defaults: ExitCode -1, Signal 0, TimedOut
    // false.
    if (spawned != 0)
        return run;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(WatchdogSeconds);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can check the
    // deadline every 5 ms.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            run.TimedOut = true;
            kill(child, SIGKILL);
            // This wait blocks until the killed child is reaped and fills in status, so a
            // timed-out run normally reports SIGKILL in Signal too.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!run.TimedOut && WIFEXITED(status))
        run.ExitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.Signal = WTERMSIG(status);
    // The files must be read here, because the scratch folder goes away when the function returns.
    run.Out = ReadBytes(out);
    run.Err = ReadBytes(err);
    return run;
}

TRun RunCorners(const std::string& input, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {SELRECT_CORNERS_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command, input);
}
