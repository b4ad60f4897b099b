#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySaveData.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSaveData.h"
#include "economy/generators/GeneratorsSettings.h"
#include "framework/modules/ModulesManager.h"
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "platform/core/LogSink.h"
#include "support/HeadlessGame.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

using Economy::Generators::GeneratorsModule;

namespace {

/// The game on the shipped assets: the tower as a new player finds it.
class GeneratorsHeadless : public testing::Test, protected Testing::HeadlessGame
{
protected:
    static GeneratorsModule& Tower()
    {
        return *dynamic_cast<GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    }

    static Economy::CurrencyController& Coins() { return *Tower().Settings().CollectCurrency(); }

    static Economy::Generators::Generator& Guppies() { return *Tower().Controller()->GetGenerator(0); }

    /// With plenty of coins, buys the first floor, then `more` levels of it at once.
    static void BuyGuppies(uint32_t more)
    {
        Coins().Set(1e6);
        ASSERT_EQ(Guppies().Upgrade(), Economy::EPurchaseResult::Bought);
        Guppies().SetNextUpgradeLevels(more);
        ASSERT_EQ(Guppies().Upgrade(), Economy::EPurchaseResult::Bought);
    }

    /// A tower whose first floor collects by itself, quit normally.
    void PlayAnAutoCollectingTower()
    {
        auto host = Boot();
        ASSERT_NO_FATAL_FAILURE(BuyGuppies(9));
        ASSERT_TRUE(Guppies().AutoCollect());
        host->RunFor(2.0);
        Quit(*host);
    }

    void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        for (const auto& entry : std::filesystem::directory_iterator(to))
        {
            std::filesystem::remove_all(entry.path());
        }
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    }

    /// Runs `play` in a child process that is killed the moment the `killAt`-th write of the
    /// coins' or the tower's file is in place; `coinsAtKill` then holds the coins the child had.
    /// Answers whether the child died so.
    bool KilledWhileSaving(int killAt, const std::function<void(const std::function<void()>& arm)>& play)
    {
        void* shared = ::mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
        {
            return false;
        }
        auto* coins = static_cast<double*>(shared);
        *coins = -1.0;
        const pid_t child = ::fork();
        if (child == 0)
        {
            SilentSink silent;
            Platform::SetLogSink(&silent);
            int writes = 0;
            const std::function<void()> arm = [&writes, killAt, coins]() {
                Framework::MsgPackPersistenceProvider::SetWrittenHook(
                    [&writes, killAt, coins](const std::filesystem::path& file) {
                        const auto name = file.filename();
                        if ((name == "Economy_2.gd" || name == "Generators_2.gd") && ++writes == killAt)
                        {
                            *coins = Coins().FrameCurrencyValue();
                            ::raise(SIGKILL);
                        }
                    });
            };
            play(arm);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        coinsAtKill = *coins;
        ::munmap(shared, sizeof(double));
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    /// Drops the child's log lines.
    class SilentSink final : public Platform::ILogSink
    {
    public:
        void Write(Platform::ELogSeverity, std::string_view) override { }
    };

    double coinsAtKill = 0.0;
};

TEST_F(GeneratorsHeadless, AnHourAloneOwnsTheStartingStateAndLeavesBothSaveFiles)
{
    // Nobody plays: the hour goes by in half-second frames.
    SetFrameStep(0.5);
    auto host = Boot();
    host->RunFor(3600.0);
    EXPECT_GE(host->GetEngine().GetTime().RealtimeSinceStartup(), 3600.0);
    GeneratorsModule& tower = Tower();
    ASSERT_NE(tower.Controller(), nullptr);
    ASSERT_GE(tower.Controller()->Generators().size(), 10u);
    for (const auto& floor : tower.Controller()->Generators())
    {
        EXPECT_EQ(floor->Level(), 0u) << floor->Model().Key();
    }
    EXPECT_EQ(Coins().Value(), 10.0);
    EXPECT_EQ(tower.Controller()->GetGenerator(0)->UpgradeCost(), 10.0) << "the starting coins buy the first floor";
    Quit(*host);
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "Generators_2.gd"));
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "Economy_2.gd"));
}

TEST_F(GeneratorsHeadless, ASecondRunLaterGrowsTheCoinsByTheCappedOfflineIncome)
{
    double coinsAtQuit = 0.0;
    float maxOffline = 0.0f;
    {
        auto host = Boot();
        // Ten levels of the first floor hire its auto-collect.
        ASSERT_NO_FATAL_FAILURE(BuyGuppies(9));
        auto& guppies = Guppies();
        ASSERT_NE(guppies.Model().AutoCollectCondition(), nullptr);
        ASSERT_EQ(guppies.Level(), 10u);
        ASSERT_TRUE(guppies.AutoCollect());
        host->RunFor(2.0);
        maxOffline = Tower().Settings().MaxOfflineTime();
        Quit(*host);
        coinsAtQuit = Coins().Value();
    }
    std::ifstream file(DataDir() / "Generators_2.gd", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Economy::Generators::GeneratorsSaveData saved;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), saved));
    ASSERT_EQ((*saved._list)[0]._level, 10u);
    const double countdown = (*saved._list)[0]._nextGenerationTimeLeft;

    Wall().Advance(3.0 * maxOffline);
    auto host = Boot();
    // Level 10 pays (1 + 10) × 2 every second: the first batch when the saved countdown runs
    // out, then one a second up to the cap.
    const double batches = std::floor((maxOffline - countdown) / 1.0) + 1.0;
    EXPECT_NEAR(Coins().FrameCurrencyValue() - coinsAtQuit, batches * 22.0, 2 * 22.0);
    EXPECT_GT(batches, 7000.0);
}

// The offline payment and the timestamp it is measured from reach the disk together: a kill
// between the two files, at start or at quit, neither loses nor pays twice any income.
TEST_F(GeneratorsHeadless, AKillBetweenTheCoinsAndTheTowerNeitherLosesNorDoublesIncome)
{
    PlayAnAutoCollectingTower();
    Testing::TempDir saved;
    CopyFolder(DataDir(), saved.Path());

    // At start after an hour away: what a run that is not killed finds.
    Wall().Advance(3600.0);
    double paidRun = 0.0;
    {
        auto host = Boot();
        paidRun = Coins().FrameCurrencyValue();
    }
    for (int round = 0; round < 4; round++)
    {
        SCOPED_TRACE("start, round " + std::to_string(round));
        CopyFolder(saved.Path(), DataDir());
        ASSERT_TRUE(KilledWhileSaving(1 + round % 2, [this](const std::function<void()>& arm) {
            arm();
            auto host = Boot();
        }));
        auto host = Boot();
        EXPECT_NEAR(Coins().FrameCurrencyValue(), paidRun, 50.0) << "a lost payment is about 79,000";
    }

    // At quit, ten minutes (of the wall clock) after the start payment.
    for (int round = 0; round < 4; round++)
    {
        SCOPED_TRACE("quit, round " + std::to_string(round));
        CopyFolder(saved.Path(), DataDir());
        const double wall = Wall().UtcNowUnixSeconds();
        ASSERT_TRUE(KilledWhileSaving(1 + round % 2, [this](const std::function<void()>& arm) {
            auto host = Boot();
            host->RunFor(60.0);
            Wall().Advance(600.0);
            arm();
            Quit(*host);
        }));
        ASSERT_GT(coinsAtKill, 0.0);
        Wall().Set(wall + 600.0);
        auto host = Boot();
        EXPECT_NEAR(Coins().FrameCurrencyValue(), coinsAtKill, 50.0)
            << "ten minutes paid twice are about 13,000; a lost session about 1,300";
        host.reset();
        Wall().Set(wall);
    }
}

// A countdown far longer than any cycle would keep the floor waiting for ever.
TEST_F(GeneratorsHeadless, ASavedCountdownLongerThanTheCycleStartsAtTheCycle)
{
    PlayAnAutoCollectingTower();
    const auto file = DataDir() / "Generators_2.gd";
    Economy::Generators::GeneratorsSaveData saved;
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), saved));
    }
    (*saved._list)[0]._nextGenerationTimeLeft = 3.4e38f;
    {
        const std::vector<uint8_t> bytes = Framework::MsgPackEncode(saved);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Wall().Advance(60.0);
    auto host = Boot();
    auto& guppies = Guppies();
    EXPECT_LE(guppies.NextGenerationTimeLeft(), 1.0f);
    const double before = Coins().FrameCurrencyValue();
    host->RunFor(3.0);
    EXPECT_GT(Coins().FrameCurrencyValue(), before) << "the floor produces again";
}

// Coins collected by hand are saved within about a second, with no other reason to save.
TEST_F(GeneratorsHeadless, HandCollectedCoinsReachTheDiskWithinSeconds)
{
    auto host = Boot();
    ASSERT_NO_FATAL_FAILURE(BuyGuppies(8));
    auto& guppies = Guppies();
    ASSERT_FALSE(guppies.AutoCollect());
    for (int frame = 0; frame < 20 * 60; frame++)
    {
        if (guppies.CurrencyStored() != 0.0)
        {
            guppies.Collect();
        }
        host->Step();
    }
    std::ifstream in(DataDir() / "Economy_2.gd", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Economy::EconomySaveData saved;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), saved));
    const Economy::CurrencyData* coins = saved.GetCurrencyDataByKey(Coins().Key());
    ASSERT_NE(coins, nullptr);
    // Level 9 pays 20 coins a second by hand: the file lags by at most a few batches.
    EXPECT_GT(coins->Ammount(), Coins().FrameCurrencyValue() - 3 * 20.0);
}

} // namespace
