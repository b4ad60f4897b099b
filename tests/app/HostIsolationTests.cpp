#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

using Game::GameStateManager;

void EarnCoins(App::GameHost& host, double amount)
{
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    ASSERT_NE(economy, nullptr);
    Economy::CurrencyController* coins = economy->GetCurrency("Coins");
    ASSERT_NE(coins, nullptr);
    coins->Add(amount);
    host.RunFor(0.5);
}

} // namespace

// The game keeps the player's state and lifetime statistics process-wide (a relaunch is a new
// process). Tests boot many hosts in one process, so each host must start from its own saves
// alone, whatever the hosts before it did.
TEST(HostIsolation, EachHostStartsFromItsOwnSavesAlone)
{
    Testing::HeadlessGame returning;
    {
        auto host = returning.Boot();
        EarnCoins(*host, 5000.0);
        ASSERT_GE(GameStateManager::TotalSoftCurrencyEarned(), 5000.0);
        Testing::HeadlessGame::Quit(*host);
    }

    // A new player after it: nothing earned, a first start, the first-time flow at its beginning.
    {
        Testing::HeadlessGame newPlayer(false);
        auto host = newPlayer.Boot();
        EXPECT_LT(GameStateManager::TotalSoftCurrencyEarned(), 1.0);
        EXPECT_LT(GameStateManager::MaxSoftCurrency(), 5000.0);
        EXPECT_TRUE(GameStateManager::FirstTime());
        EXPECT_LE(static_cast<int>(Game::FtueStateController::CurrentFirstTimeFlowStep()), 3);
        EarnCoins(*host, 300.0);
        Testing::HeadlessGame::Quit(*host);
    }

    // The first player again: what it saved, not what the new player left behind, and no longer
    // a first start.
    auto host = returning.Boot();
    EXPECT_GE(GameStateManager::TotalSoftCurrencyEarned(), 5000.0);
    EXPECT_LT(GameStateManager::TotalSoftCurrencyEarned(), 5300.0);
    EXPECT_FALSE(GameStateManager::FirstTime());
}
