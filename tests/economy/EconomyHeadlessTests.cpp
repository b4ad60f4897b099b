/*
 * Plays a whole headless game through a prestige, shuts it down, and checks that a second boot
 * from the same data folder has the same income and prestige count. Play drives the host frame by
 * frame, with purchases made between steps, and counts what it bought in the fixture's fields. The
 * helpers above the fixture look modules up again on each call, so they need a booted host but
 * hold no pointer across a scene reload or a restart. Between the two hosts the save files are
 * read directly from disk.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementsController.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "economy/specialimprovements/SpecialImprovementsSettings.h"
#include "framework/modules/ModulesManager.h"
#include "framework/persistence/MsgPack.h"
#include "framework/scenes/ScenesManager.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPlayer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

template <typename T>
T& ModuleOf(const char* key)
{
    // The cast result is dereferenced unchecked, so the module must be registered under this key
    // with type T before any helper is called.
    return *dynamic_cast<T*>(Framework::ModulesManager::Get(key));
}

Economy::Generators::GeneratorsController& Tower()
{
    return *ModuleOf<Economy::Generators::GeneratorsModule>("Generators").Controller();
}

Economy::Prestige::PrestigeController& Prestige()
{
    return *ModuleOf<Economy::Prestige::PrestigeModule>("Prestige").Controller();
}

Economy::CurrencyController& Coins()
{
    return *ModuleOf<Economy::Generators::GeneratorsModule>("Generators").Settings().PurchaseCurrency();
}

class EconomyHeadless : public testing::Test, protected Testing::HeadlessGame
{
protected:
    /// A player who taps every waiting batch, buys the cheapest affordable level, and every
    /// minute buys what general improvements the coins allow and one special improvement with
    /// pearls.
    template <typename TDone>
    void Play(App::GameHost& host, double seconds, TDone done)
    {
        const double step = host.HeadlessStep();
        // Adding 0.5 before the cast rounds to the nearest frame, so a step such as 0.05, which
        // has no exact binary form, doesn't lose one. At that step two hours are 144000 frames and
        // a minute is 1200.
        const int frames = static_cast<int>(seconds / step + 0.5);
        const int minute = static_cast<int>(60.0 / step + 0.5);
        for (int frame = 0; frame < frames && !done(); frame++)
        {
            (void)Testing::PlayTowerFrame(Tower(), Coins());
            // General improvements come half-way through a minute and special ones at three
            // quarters, so the two never share a frame. With 1200 frames a minute they fall on
            // frames 600 and 900, then 1800 and 2100.
            if (frame % minute == minute / 2)
            {
                int count = 0;
                auto& improvements =
                    *ModuleOf<Economy::Improvements::GeneralImprovementsModule>("GeneralImprovements").Controller();
                improvements.PurchaseAllAffordableImprovements(Coins().FrameCurrencyValue() * 0.25, count);
                generalBought += count;
            }
            if (frame % minute == minute * 3 / 4)
            {
                BuyASpecialImprovement();
            }
            host.Step();
        }
    }

    void BuyASpecialImprovement()
    {
        auto& module = ModuleOf<Economy::SpecialImprovements::SpecialImprovementsModule>("SpecialImprovements");
        Economy::CurrencyController* pearls = module.Settings().UpgradeCurrency();
        ASSERT_NE(pearls, nullptr);
        for (const auto& improvement : module.Controller()->SpecialImprovements())
        {
            const double price = improvement->NextLevelUpgradeCost();
            // A price that is infinite or not a number can't be met by adding pearls, and adding
            // it would spoil the balance, so the next improvement is tried.
            if (!std::isfinite(price))
            {
                continue;
            }
            // The player buys the pearls in the store.
            pearls->Add(price);
            pearls->SyncSilent();
            // The first purchase that succeeds ends the search, which limits a call to one level.
            // A refused one leaves its pearls in the balance and the loop goes on.
            if (improvement->Upgrade() == Economy::EPurchaseResult::Bought)
            {
                specialBought++;
                return;
            }
        }
    }

    int generalBought = 0;
    int specialBought = 0;
};

/// Whether a file holds exactly one complete MessagePack value.
bool Decodes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Framework::MsgPackReader reader(bytes);
    // Skip moves past one value, so comparing the position with the size rejects trailing bytes as
    // well as a truncated record. An empty file fails first.
    return !bytes.empty() && reader.Skip() && reader.Ok() && reader.Position() == bytes.size();
}

} // namespace

TEST_F(EconomyHeadless, APlayedGameWithAPrestigeRestartsWithTheSameIncomeAndReadableSaves)
{
    // Hours of play at twenty frames a second: the player still buys whenever the coins allow.
    SetFrameStep(0.05);
    double incomeBefore = 0.0;
    {
        // This host lives in an inner block and is destroyed at its end, so the later boot has to
        // take its state from the files.
        auto host = Boot();
        Play(*host, 2.0 * 3600.0, [] { return Prestige().PrestigeAvailable(); });
        // Play also returns when its two hours run out, so this tells an available prestige from a
        // timeout.
        ASSERT_TRUE(Prestige().PrestigeAvailable());
        EXPECT_GT(generalBought, 0);
        EXPECT_GT(specialBought, 0);

        ASSERT_EQ(Prestige().Prestige(true), Economy::Prestige::EPrestigeResult::Prestiged);
        Framework::ScenesManager::ReloadScene();
        ASSERT_TRUE(WaitUntilLoaded(*host, true));
        EXPECT_EQ(Prestige().PrestigesCount(), 1);

        Play(*host, 20.0 * 60.0, [] { return false; });
        // Both income readings follow a single extra step, here and after the restart, so they are
        // taken at the same point of the frame.
        host->Step();
        incomeBefore = Tower().TotalPowerPerSecond();
        EXPECT_GT(incomeBefore, 0.0);
        Quit(*host);
    }

    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
    {
        // A file set aside as corrupt fails the test even when a good save stands beside it.
        EXPECT_NE(entry.path().extension(), ".corrupt") << entry.path();
        if (entry.path().extension() == ".gd")
        {
            files++;
            EXPECT_TRUE(Decodes(entry.path())) << entry.path();
        }
    }
    EXPECT_GE(files, 5u);
    for (const char* name :
         {"Economy_2.gd", "Generators_2.gd", "Prestige_2.gd", "GeneralImprovements_2.gd", "SpecialImprovements_2.gd"})
    {
        EXPECT_TRUE(std::filesystem::exists(DataDir() / name)) << name;
    }

    auto host = Boot();
    host->Step();
    EXPECT_EQ(Prestige().PrestigesCount(), 1);
    EXPECT_DOUBLE_EQ(Tower().TotalPowerPerSecond(), incomeBefore);
}
