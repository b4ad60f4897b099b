/*
 * Boots the game without a window in two ways. Some tests hold a GameHost in this process, step
 * its frames and read the engine's state directly. The others start the built executable through
 * RunCommand and judge it by its exit code and printed text: 0 for a finished run, 1 for missing
 * assets, 2 for refused arguments. Data folders are temporary and made anew for each run, so no
 * run starts from another's saves.
 */
#include "app/GameHost.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "support/TestEngine.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

using Testing::CapturingLogSink;
using Testing::TempDir;

namespace {
/// Runs a command and answers its exit code with stderr (and stdout) captured.
int RunCommand(const std::string& command, std::string& output)
{
    // The command goes through the shell, which is why callers can put variables in front of it
    // and must quote their paths. The deleter closes the pipe if the function is left early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe)
    {
        return -1;
    }
    std::array<char, 4096> buffer{};
    output.clear();
    // fgets stops at a newline or a full buffer, so a line longer than 4095 characters arrives in
    // pieces and is joined again here.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr)
    {
        output += buffer.data();
    }
    // Released first, so that the deleter does not close the pipe a second time; the status is
    // only available from this close.
    int status = pclose(pipe.release());
    // A command ended by a signal has no exit code and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(HeadlessBoot, TheGameBootsToActiveOnTheRealAssets)
{
    CapturingLogSink log;
    TempDir data;
    App::HostOptions options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    options.dataDir = data.Path();
    options.inlineWorker = true;
    App::GameHost host(options);
    ASSERT_TRUE(host.Boot());
    host.RunFor(5.0);
    EXPECT_TRUE(Framework::ScenesManager::IsActive());
    EXPECT_FALSE(host.IsQuitting());
    EXPECT_EQ(Framework::ScenesManager::CurrentScene()->Key(), "Main");
}

TEST(HeadlessBoot, TheMainSceneIsActiveWithinThirtyFramesWhetherOrNotAdvertsFill)
{
    // The adverts finish their start after loading, and the app services connect while it goes
    // on: a network without adverts holds no one up.
    for (const char* services : {"{}", R"({"adFill": false})"})
    {
        CapturingLogSink log;
        TempDir data;
        // Has to be in the data folder before the host boots. The temporary stream closes at the
        // end of this statement, which flushes the text to the file.
        std::ofstream(data.Path() / "services.json") << services;
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = data.Path();
        options.inlineWorker = true;
        App::GameHost host(options);
        ASSERT_TRUE(host.Boot());
        int frames = 0;
        // Stops at the first active frame or after thirty, so a boot that hangs fails the check
        // below instead of looping forever.
        while (frames < 30 && !Framework::ScenesManager::IsActive())
        {
            host.Step();
            frames++;
        }
        EXPECT_TRUE(Framework::ScenesManager::IsActive()) << services;
        auto* manager = host.GetEngine().GetResources().Load<Framework::ModulesManager>("MainModules");
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(manager->IsLoaded()) << services;
    }
}

TEST(HeadlessBoot, ExecutableRunsForFiveSecondsAndExitsCleanly)
{
    TempDir data;
    std::string output;
    const std::string command = std::string(TIDEMOOR_EXECUTABLE) + " --headless --run-for 5 --data-dir '"
        + data.Path().string() + "' --assets '" + TIDEMOOR_ASSETS_DIR + "'";
    // The output is attached to each check because the run happens in another process, and its log
    // is the only clue to a failure.
    EXPECT_EQ(RunCommand(command, output), 0) << output;
    EXPECT_NE(output.find("activating Main"), std::string::npos) << output;
    EXPECT_NE(output.find("[NOTICE][ScenesManager] Scene Main is active"), std::string::npos) << output;
    // scripts/measure-startup.py reads this line.
    EXPECT_NE(output.find("[NOTICE][GameHost] Start-up done: Main shown after "), std::string::npos) << output;
}

TEST(HeadlessBoot, BadFlagExitsWithCodeTwo)
{
    std::string output;
    EXPECT_EQ(RunCommand(std::string(TIDEMOOR_EXECUTABLE) + " --bogus", output), 2);
    EXPECT_NE(output.find("--bogus"), std::string::npos);
}

TEST(HeadlessBoot, AVirtualClockRunWithoutADataFolderWritesNothingAndExitsWithCodeTwo)
{
    TempDir home;
    std::string output;
    // Were the run to fall back to the default data folder, it would land in this home.
    const std::string command = "HOME='" + home.Path().string() + "' XDG_DATA_HOME= " + TIDEMOOR_EXECUTABLE
        + " --headless --run-for 1 --assets '" + TIDEMOOR_ASSETS_DIR + "'";
    EXPECT_EQ(RunCommand(command, output), 2) << output;
    EXPECT_NE(output.find("--data-dir"), std::string::npos) << output;
    // An exit code alone would not show that the run was refused before it created any folder or
    // file.
    EXPECT_TRUE(std::filesystem::is_empty(home.Path()));
}

TEST(HeadlessBoot, MissingAssetsExitWithAMessage)
{
    TempDir data;
    TempDir emptyAssets;
    std::string output;
    const std::string command = std::string(TIDEMOOR_EXECUTABLE) + " --headless --run-for 1 --data-dir '"
        + data.Path().string() + "' --assets '" + emptyAssets.Path().string() + "'";
    EXPECT_EQ(RunCommand(command, output), 1);
    // The message has to name what could not be found, here in an assets folder that exists but is
    // empty.
    EXPECT_NE(output.find("BuildSettings"), std::string::npos) << output;
}

TEST(HeadlessBoot, TheInterfaceDumpIsWrittenAtQuitWithWhatWasOnScreen)
{
    TempDir data;
    App::HostOptions options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    options.dataDir = data.Path();
    options.inlineWorker = true;
    options.uiDump = data.Path() / "dump.json";
    App::GameHost host(options);
    ASSERT_TRUE(host.Boot());
    // A few frames in, the loading screen is up; quitting then writes what it shows.
    for (int i = 0; i < 3; i++)
    {
        host.Step();
    }
    // The dump is expected to be complete when this call returns: the file is read straight after,
    // with the host still alive.
    host.GetEngine().GetApplication().Quit();
    std::string text;
    std::FILE* file = std::fopen(options.uiDump.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
    {
        // Appends by the count read, as fread puts no terminating zero in the buffer and the last
        // block is usually shorter than 4096 bytes.
        text.append(buffer.data(), read);
    }
    std::fclose(file);
    // A node of the loading screen proves that the dump shows the moment of quitting, three frames
    // in, and not the main scene.
    EXPECT_NE(text.find("\"Loading/Panel/Bar\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"enabled\""), std::string::npos);
}
