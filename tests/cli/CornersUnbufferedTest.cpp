// Interactive use: a line typed or piped in gives its output while the input
// stays open, with --unbuffered and by default on a terminal.

#include "CornersRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Only a hung program meets it; the output normally comes at once.
constexpr int WatchdogMilliseconds = 30000;
const std::string MoscowInput = "55.75 37.62 200 200\n";

struct TLiveRun {
    pid_t Pid = -1;
    int In = -1;  // the program's standard input, kept open
    int Out = -1; // its standard output: a pipe, or a terminal's master side
};

// Starts the tool with its input on a pipe and its output on a pipe or, with
// `terminal`, on a pseudo-terminal.
TLiveRun StartCorners(const std::vector<std::string>& arguments, bool terminal) {
    int in[2];
    EXPECT_EQ(pipe(in), 0);
    int outRead = -1, outWrite = -1;
    if (terminal) {
        outRead = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(outRead, 0);
        EXPECT_EQ(grantpt(outRead), 0);
        EXPECT_EQ(unlockpt(outRead), 0);
        outWrite = open(ptsname(outRead), O_RDWR | O_NOCTTY);
    } else {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        outRead = out[0];
        outWrite = out[1];
    }
    EXPECT_GE(outWrite, 0);
    std::vector<std::string> command = {SELRECT_CORNERS_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(outWrite, STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(outRead);
        close(outWrite);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(outWrite);
    return {pid, in[1], outRead};
}

// What the program writes until `text` has come, or the watchdog fires.
std::string ReadUntil(int descriptor, const std::string& text) {
    std::string got;
    while (got.find(text) == std::string::npos) {
        pollfd ready = {descriptor, POLLIN, 0};
        if (poll(&ready, 1, WatchdogMilliseconds) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = read(descriptor, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            if (buffer[i] != '\r') // a terminal ends its lines in CR LF
                got += buffer[i];
    }
    return got;
}

int Finish(TLiveRun& run) {
    close(run.In);
    int status = 0;
    waitpid(run.Pid, &status, 0);
    close(run.Out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct TLiveCase {
    std::string Name;
    std::vector<std::string> Arguments;
    bool Terminal;
};

void PrintTo(const TLiveCase& row, std::ostream* os) {
    *os << row.Name;
}

class SelrectCornersLive : public testing::TestWithParam<TLiveCase> {};

TEST_P(SelrectCornersLive, AnswersEachLineWhileTheInputStaysOpen) {
    const TLiveCase& row = GetParam();
    const std::string expected = RunCorners(MoscowInput, row.Arguments).Out;
    ASSERT_FALSE(expected.empty());
    // The first line's output, without what a format writes at its end.
    const bool tsv = row.Arguments.size() < 2;
    const std::string firstLine = tsv ? expected : "\"line\":1";

    TLiveRun run = StartCorners(row.Arguments, row.Terminal);
    ASSERT_EQ(write(run.In, MoscowInput.data(), MoscowInput.size()),
              static_cast<ssize_t>(MoscowInput.size()));
    const std::string got = ReadUntil(run.Out, firstLine);
    EXPECT_NE(got.find(firstLine), std::string::npos) << got;
    if (tsv) {
        EXPECT_EQ(got, expected);
    }
    // The input is still open: the program is waiting for the next line.
    EXPECT_EQ(waitpid(run.Pid, nullptr, WNOHANG), 0);
    EXPECT_EQ(Finish(run), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelrectCornersLive,
                         testing::Values(TLiveCase{"UnbufferedTsvOnAPipe", {"--unbuffered"}, false},
                                         TLiveCase{"UnbufferedGeoJsonOnAPipe",
                                                   {"--unbuffered", "--format", "geojson"},
                                                   false},
                                         TLiveCase{"TsvOnATerminal", {}, true}),
                         [](const testing::TestParamInfo<TLiveCase>& info) {
                             return info.param.Name;
                         });

} // namespace
