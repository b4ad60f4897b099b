/*
 * Runs the built game as real processes to check that a second start passes its deep link to the
 * one already running. Process starts an executable with its output going to a file, and the tests
 * learn what happened from that file and from the exit code. The first game stays up for the whole
 * test, while each link gets a short-lived second process on the same data folder. The link may be
 * sent only after the first game has reported its main scene active.
 */
#include "support/TestEngine.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

/// A process started with its output in a file; ended (SIGTERM, then SIGKILL) when it goes.
class Process
{
public:
    // Takes the arguments by value because argv needs writable pointers into them, and they must
    // live until the spawn call returns. There is no PATH search, so the first argument has to be
    // a path to the executable.
    Process(std::vector<std::string> args, const std::filesystem::path& output)
        : _output(output)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Comes after the open of descriptor 1, so that stderr joins the same file.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (auto& arg : args)
        {
            argv.push_back(arg.data());
        }
        // The spawn call finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Process() { Stop(); }

    bool Started() const { return _pid > 0; }

    /// Ends the process; answers its exit code (-1 when it had to be killed).
    int Stop()
    {
        if (_pid > 0)
        {
            ::kill(_pid, SIGTERM);
        }
        return Wait(5.0);
    }

    /// Waits up to `seconds` for the process to end by itself, then kills it.
    int Wait(double seconds)
    {
        // Already ended or never started: answers the kept status, so the destructor's Stop()
        // after an explicit Stop() or Wait() does nothing more.
        if (_pid <= 0)
        {
            return _status;
        }
        // Polls a hundred times a second: 5.0 seconds give 500 tries, 10 ms apart.
        for (int i = 0; i < static_cast<int>(seconds * 100); i++)
        {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid)
            {
                // Once reaped, the process id may be given to another process, so it is forgotten
                // here and never signalled again.
                _pid = -1;
                _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return _status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
        return -1;
    }

    /// Waits up to `seconds` for the output to hold `text`.
    bool WaitForOutput(const std::string& text, double seconds) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            if (Output().find(text) != std::string::npos)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string Output() const
    {
        // Reads the whole file afresh on each call, since the process may still be writing to it.
        std::ifstream in(_output);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path _output;
    pid_t _pid = -1;
    int _status = -1;
};

TEST(DeepLinkHandOver, ASecondStartHandsItsLinkToTheRunningGameAndExits)
{
    Testing::TempDir data;
    Testing::TempDir logs;
    const std::string exe = TIDEMOOR_EXECUTABLE;
    // Has no --run-for, so it keeps running until Stop() ends it.
    Process game(
        {exe, "--headless", "--data-dir", data.Path().string(), "--assets", TIDEMOOR_ASSETS_DIR},
        logs.Path() / "game.txt");
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitForOutput("Scene Main is active", 30.0)) << game.Output();

    const auto link = [&](const std::string& url, const char* name) {
        Process second({exe, "--headless", "--data-dir", data.Path().string(), "--deep-link", url}, logs.Path() / name);
        // Waits before reading, so the output is complete.
        const int exitCode = second.Wait(10.0);
        return std::make_pair(exitCode, second.Output());
    };
    auto [code, output] = link("tidemoor-idle://sales", "second.txt");
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("went to the game already running"), std::string::npos) << output;
    EXPECT_TRUE(game.WaitForOutput("[EVENT][DeepLinkManager] Deep link received => tidemoor-idle://sales", 10.0))
        << game.Output();

    // A link of another scheme reaches nothing.
    auto [badCode, badOutput] = link("https://example.com/sales", "third.txt");
    EXPECT_EQ(badCode, 0) << badOutput;
    EXPECT_NE(badOutput.find("warning"), std::string::npos) << badOutput;
    EXPECT_EQ(game.Output().find("example.com"), std::string::npos);

    // A zero shows that the game handled SIGTERM and left by itself; a kill after five seconds
    // would give -1.
    EXPECT_EQ(game.Stop(), 0) << game.Output();
}

} // namespace
