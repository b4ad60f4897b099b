/*
 * Crashes a forked child on purpose and reads the report it leaves behind, so the test process
 * itself survives.
 */
#include "platform/core/CrashReporter.h"
#include "support/TestEngine.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(CrashReporter, FatalSignalLeavesAReportWithTheMetadata)
{
    Testing::TempDir folder;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        Platform::CrashReporter::Install(folder.Path());
        Platform::CrashReporter::SetMetadata({{"active_scene", "Main"}});
        std::raise(SIGABRT);
        // Reached only if the signal did not end the child. WIFSIGNALED then fails in the parent,
        // and _exit keeps the child from running the rest of the tests.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    std::ifstream in(folder.Path() / "crash-report.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("SIGABRT"), std::string::npos);
    EXPECT_NE(text.str().find("active_scene: Main"), std::string::npos);
}
