#pragma once

#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/ui/UiTestHooks.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "support/HeadlessGame.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace Testing {

/// The whole game on the local store, which answers at once with the outcome of `store.json`.
class ShopTestGame
{
public:
    explicit ShopTestGame(const std::string& storeSettings = R"({"answerDelay": 0, "initializeDelay": 0})")
    {
        SetStore(storeSettings);
    }

    void SetStore(const std::string& storeSettings) const
    {
        std::ofstream(game.DataDir() / "store.json") << storeSettings;
    }

    /// Boots and runs until the store has connected.
    std::unique_ptr<App::GameHost> Boot()
    {
        auto host = game.Boot();
        for (int i = 0; i < 600 && !Purchases().Controller().IsConnected(); i++)
        {
            host->Step();
        }
        EXPECT_TRUE(Purchases().Controller().IsConnected());
        host->RunFor(0.5);
        return host;
    }

    /// A first start in 2093, as the deals' calendar counts it.
    static constexpr double kFirstStart = 3'900'000'000.0 - 2'208'988'800.0;

    /// A player who first played five days ago comes back, with the starter and the weekend deal
    /// on sale: that first session, then today's host.
    std::unique_ptr<App::GameHost> BootFiveDaysAfterTheFirstStart()
    {
        game.Wall().Set(kFirstStart);
        auto host = Boot();
        HeadlessGame::Quit(*host);
        host.reset();
        game.Wall().Set(game.Wall().UtcNowUnixSeconds() + 5.0 * 86400.0);
        return Boot();
    }

    static Services::Purchases::InAppPurchasesModule& Purchases()
    {
        auto* module =
            dynamic_cast<Services::Purchases::InAppPurchasesModule*>(Framework::ModulesManager::Get("InAppPurchases"));
        EXPECT_NE(module, nullptr);
        return *module;
    }

    static Economy::CurrencyController& Currency(const char* key)
    {
        auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
        EXPECT_NE(economy, nullptr);
        return *economy->GetCurrency(key);
    }

    static double Pearls() { return Currency("Pearls").Value(); }

    static bool IsOpen(const char* assetKey)
    {
        Game::ScreenView* view = Game::ScreenView::Find(assetKey);
        return view != nullptr && view->IsVisible();
    }

    /// Clicks a node of the screens list ("NoHardCurrencyView/NoHardCurrency/Panel/Buy").
    static Platform::UI::EClickResult Click(const std::string& path)
    {
        return Platform::UI::UiTestHooks::Click("Screens/" + path);
    }

    /// A tap that reached its control, which may have switched itself off (a buy button does
    /// while its purchase waits for the store).
    static bool Tap(const std::string& path)
    {
        const auto result = Click(path);
        return result == Platform::UI::EClickResult::Clicked || result == Platform::UI::EClickResult::Disabled;
    }

    static std::optional<Platform::UI::NodeState> Read(const std::string& path)
    {
        return Platform::UI::UiTestHooks::Read("Screens/" + path);
    }

    HeadlessGame game;
};

} // namespace Testing
