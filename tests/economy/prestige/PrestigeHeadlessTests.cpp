/*
 * Plays the real game without a display, to check prestige together with the tower, the
 * currencies, the locations and the save files. A test boots a host, earns and spends coins until
 * a prestige is available, then prestiges and steps frames until the scene has been loaded again.
 * Quitting and booting a second time shows what the files kept. Modules are reached through the
 * static ModulesManager, so the helpers work after a host has booted.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeLocationsManager.h"
#include "economy/prestige/PrestigeLocationsModule.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPlayer.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

using Economy::Generators::Generator;
using Economy::Generators::GeneratorsModule;
using Economy::Prestige::PrestigeController;
using Economy::Prestige::PrestigeLocationsModule;
using Economy::Prestige::PrestigeModule;

namespace {

/// The game on the real assets, with the prestige module's handles.
class PrestigeHeadless : public testing::Test, protected Testing::HeadlessGame
{
protected:
    // The module and controller helpers look their object up at each call. A controller grants one
    // prestige, so repeated prestiges need the new controller that a reload brings, and a kept
    // reference would point at the old one.
    static GeneratorsModule& Tower()
    {
        return *dynamic_cast<GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    }

    static PrestigeModule& Prestige()
    {
        return *dynamic_cast<PrestigeModule*>(Framework::ModulesManager::Get("Prestige"));
    }

    static PrestigeController& Controller() { return *Prestige().Controller(); }

    static PrestigeLocationsModule& Locations()
    {
        return *dynamic_cast<PrestigeLocationsModule*>(Framework::ModulesManager::Get("PrestigeLocations"));
    }

    // Floors are bought with the same currency whose spending counts towards the next prestige.
    static Economy::CurrencyController& Coins() { return *Tower().Settings().PurchaseCurrency(); }

    static Economy::CurrencyController& Shells() { return *Prestige().PrestigeCurrency(); }

    /// A player who taps every waiting batch and buys the cheapest affordable level, frame by
    /// frame, for `seconds` of game time or until `done` holds.
    template <typename TDone>
    static double Play(App::GameHost& host, double seconds, TDone done)
    {
        // Adding 0.5 rounds to the nearest frame: 7200 seconds at a step of 0.1 are 72000 frames,
        // even if the division lands just below.
        const int frames = static_cast<int>(seconds / host.HeadlessStep() + 0.5);
        int frame = 0;
        for (; frame < frames && !done(); frame++)
        {
            (void)Testing::PlayTowerFrame(*Tower().Controller(), Coins());
            host.Step();
        }
        // The game time really played, which is shorter than asked for when the condition ends the
        // loop early, and 0 if it holds at the start.
        return frame * host.HeadlessStep();
    }
};

/// Prestiges and runs frames until the scene has been left and loaded again.
void PrestigeAndWaitForReload(App::GameHost& host, bool reset = true)
{
    // Right after the reload is requested the old scene can still be active with its modules
    // loaded. Without this flag the loop could return at once and the caller would check the old
    // state. The subscription comes before the prestige so that the departure is not missed.
    bool left = false;
    auto subscription = Framework::ScenesManager::OnStateChange().Subscribe(
        [&] { left = left || !Framework::ScenesManager::IsActive(); });
    // A failed assertion leaves just this helper; the calling test goes on.
    ASSERT_EQ(
        dynamic_cast<PrestigeModule*>(Framework::ModulesManager::Get("Prestige"))->Controller()->Prestige(reset),
        Economy::Prestige::EPrestigeResult::Prestiged);
    Framework::ScenesManager::ReloadScene();
    for (int i = 0; i < 2000; i++)
    {
        auto* manager = host.GetEngine().GetResources().Load<Framework::ModulesManager>("MainModules");
        if (left && manager->IsLoaded() && Framework::ScenesManager::IsActive())
        {
            return;
        }
        host.Step();
    }
    FAIL() << "the scene did not reload after the prestige";
}

TEST_F(PrestigeHeadless, APlayedPrestigeResetsTheTowerMultipliesIncomeAndSurvivesARestart)
{
    // Hours of play at ten frames a second: the player still buys whenever the coins allow.
    SetFrameStep(0.1);
    double shellsAfter = 0.0;
    double multiplier = 0.0;
    {
        auto host = Boot();
        EXPECT_EQ(Controller().PrestigesCount(), 0);
        EXPECT_DOUBLE_EQ(Shells().Value(), 100.0) << "a new game holds 1 / factor";
        EXPECT_DOUBLE_EQ(Controller().CurrentPrestigeMultiplier(), 1.0);
        EXPECT_EQ(Locations().Manager()->CurrentLocation()->Key(), "Reef");

        const double played = Play(*host, 2.0 * 3600.0, [] { return Controller().PrestigeAvailable(); });
        ASSERT_TRUE(Controller().PrestigeAvailable());
        EXPECT_GT(played, 30.0 * 60.0) << "the first prestige takes a while";
        EXPECT_LT(played, 90.0 * 60.0) << "and comes within about an hour";
        // Read before the prestige, which sets the spending behind this amount back to zero.
        const double grant = Controller().CurrentPrestigeCurrency();
        // A new game holds 100 shells for a multiplier of 1, so 100 more give 200 × 0.01 = 2.
        EXPECT_GE(grant, 100.0) << "the first prestige at least doubles the income";

        PrestigeAndWaitForReload(*host);

        EXPECT_EQ(Controller().PrestigesCount(), 1);
        EXPECT_DOUBLE_EQ(Shells().Value(), 100.0 + grant);
        EXPECT_DOUBLE_EQ(Coins().Value(), 10.0) << "the coins are reset";
        for (const auto& floor : Tower().Controller()->Generators())
        {
            EXPECT_EQ(floor->Level(), 0u) << floor->Model().Key();
        }
        // Shells times the income factor: a grant of 150, for example, gives 250 × 0.01 = 2.5.
        multiplier = (100.0 + grant) * 0.01;
        EXPECT_DOUBLE_EQ(Controller().CurrentPrestigeMultiplier(), multiplier);
        Generator& first = *Tower().Controller()->GetGenerator(0);
        EXPECT_DOUBLE_EQ(first.PowerMultiplier(), multiplier);
        // Bought for the income check below, and also to leave level 1 and 10 spent coins for the
        // restarted game to restore.
        ASSERT_EQ(first.Upgrade(), Economy::EPurchaseResult::Bought);
        const double income = first.PowerPerSecond();
        // The rate is the seconds one batch takes, so dividing by it gives the income per second.
        EXPECT_NEAR(income, first.Power() / first.ActualRate(), 1e-9);
        EXPECT_NEAR(first.Power(), multiplier * 1.0 * 2.0, 1e-9) << "the level-1 batch of 2 coins, multiplied";
        shellsAfter = Shells().Value();
        // Quits before the block's end destroys the host, so the second boot has to restore its
        // state from the saved data.
        Quit(*host);
    }
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "Prestige_2.gd"));

    auto host = Boot();
    EXPECT_EQ(Controller().PrestigesCount(), 1);
    EXPECT_DOUBLE_EQ(Shells().Value(), shellsAfter);
    EXPECT_DOUBLE_EQ(Controller().CurrentPrestigeMultiplier(), multiplier);
    EXPECT_EQ(Tower().Controller()->GetGenerator(0)->Level(), 1u);
    EXPECT_EQ(Tower().Controller()->GetGenerator(1)->Level(), 0u);
    EXPECT_DOUBLE_EQ(Tower().Controller()->GetGenerator(0)->PowerMultiplier(), multiplier);
    EXPECT_EQ(Controller().CurrentExchangeCurrency(), 10.0) << "the first floor bought after the prestige";
}

TEST_F(PrestigeHeadless, TheTowerMovesOnAfterTheFirstLocationsPrestiges)
{
    auto host = Boot();
    auto& manager = *Locations().Manager();
    // Taken from the asset, so the loop follows the location's own number of prestiges.
    const int needed = manager.CurrentLocation()->PrestigesToComplete();
    ASSERT_EQ(manager.CurrentLocation()->Key(), "Reef");
    int announced = -1;
    std::string next;
    for (int prestige = 0; prestige < needed; prestige++)
    {
        // Fetched again for each round, because the previous round ended with a reload.
        auto& locations = *Locations().Manager();
        EXPECT_EQ(locations.CurrentLocationIndex(), 0);
        EXPECT_EQ(locations.CurrentLocationPrestiges(), prestige);
        auto subscription =
            locations.OnBeforeLocationChange().Subscribe([&](int index, Economy::Prestige::Location& l) {
                announced = index;
                next = l.Key();
            });
        // Earn and spend what the prestige asks for.
        Coins().Add(Controller().MinExchangeCurrencyNeeded() + 1.0);
        host->Step();
        // Earning alone does not count, so the same amount is spent again a frame later; the extra
        // coin puts it just above the need.
        Coins().Substract(Controller().MinExchangeCurrencyNeeded() + 1.0);
        host->Step();
        ASSERT_TRUE(Controller().PrestigeAvailable());
        PrestigeAndWaitForReload(*host);
        // If the location needs three prestiges, the value is still -1 after the first two and
        // becomes 1, the index of the next location, with the third.
        EXPECT_EQ(announced, prestige + 1 == needed ? 1 : -1);
    }
    EXPECT_EQ(next, "Lagoon");
    EXPECT_EQ(Locations().Manager()->CurrentLocationIndex(), 1);
    // The count within the location starts again at 0, while the controller's total keeps rising,
    // as the check after the restart shows.
    EXPECT_EQ(Locations().Manager()->CurrentLocationPrestiges(), 0);
    Quit(*host);
    // Destroys the first host before another one boots on the same data.
    host.reset();

    auto again = Boot();
    EXPECT_EQ(Controller().PrestigesCount(), needed);
    EXPECT_EQ(Locations().Manager()->CurrentLocation()->Key(), "Lagoon");
}

} // namespace
