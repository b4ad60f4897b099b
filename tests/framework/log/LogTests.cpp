/*
 * Checks the text of log lines and the placeholder formatter behind them. A capturing sink created
 * at the start of a test collects what the static Log functions write, and the test then compares
 * the collected lines. The last test writes from two threads at once.
 */
#include "framework/log/Log.h"
#include "support/TestEngine.h"

#include <thread>

#include <gtest/gtest.h>

using Framework::Log;
using Testing::CapturingLogSink;

TEST(Log, LinesCarryTheirLevelAndClass)
{
    CapturingLogSink log;
    Log::Notice("ModulesManager", "1: Setup Economy");
    Log::Warn("PauseManager", "late");
    // An empty class name is written as NoClass.
    Log::Error("", "broken");
    Log::Event("Analytics", "level_up {0}", 3);
    EXPECT_EQ(
        log.Lines(),
        (std::vector<std::string>{
            "[NOTICE][ModulesManager] 1: Setup Economy",
            "[WARN][PauseManager] late",
            "[ERROR][NoClass] broken",
            "[EVENT][Analytics] level_up 3"}));
}

TEST(Log, FormattedLineFillsTheCallersPlaceholders)
{
    CapturingLogSink log;
    Log::Notice("MsgPackPersistenceProvider", "Loading data from {0}", std::string("/tmp/Economy_2.gd"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "[NOTICE][MsgPackPersistenceProvider] Loading data from /tmp/Economy_2.gd");
}

TEST(Log, ExceptionIsLoggedWithoutPrefix)
{
    CapturingLogSink log;
    Log::Exception("std::runtime_error: disk full");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"std::runtime_error: disk full"}));
}

// Doubled braces stand for literal ones, so "{{0}}" yields "{0}". A placeholder with no matching
// argument, or with a name for an index, stays as written.
TEST(Log, FormatHandlesBracesAndMissingArguments)
{
    EXPECT_EQ(Log::Format("{0} and {1}", {"a", "b"}), "a and b");
    EXPECT_EQ(Log::Format("{{0}} {0}", {"x"}), "{0} x");
    EXPECT_EQ(Log::Format("{2} stays", {"x"}), "{2} stays");
    EXPECT_EQ(Log::Format("{name}", {"x"}), "{name}");
}

TEST(Log, AcceptsLinesFromOtherThreads)
{
    CapturingLogSink log;
    std::thread worker([] {
        for (int i = 0; i < 100; i++)
        {
            Log::Notice("Worker", "line");
        }
    });
    for (int i = 0; i < 100; i++)
    {
        Log::Notice("Main", "line");
    }
    // Joining first makes sure the worker's 100 lines are in before the count; with the 100 from
    // this thread that gives 200.
    worker.join();
    EXPECT_EQ(log.Lines().size(), 200u);
}
