#pragma once

#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/menu/MenuView.h"
#include "support/HeadlessGame.h"

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace Testing {

/// The whole game for the progression tabs: booted past the terms and the tutorials, with coins
/// and pearls given through the currency and its HUD counter as an earning would, and real taps.
class ProgressTestGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BeforeBoot();
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        _host->RunFor(1.0);
    }

    /// What a test leaves in the data folder before the game starts.
    virtual void BeforeBoot() { }

    /// A prestige record of `count` prestiges made, as an earlier session would leave it.
    void WritePrestiges(int count) const
    {
        std::ofstream out(_game.DataDir() / "Prestige_2.gd", std::ios::binary);
        // [count, spent since, last grant]: a positive fixint and two float64 zeros.
        const unsigned char bytes[] = {
            0x93, static_cast<unsigned char>(count), 0xcb, 0, 0, 0, 0, 0, 0, 0, 0, 0xcb, 0, 0, 0, 0, 0, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(bytes), sizeof(bytes));
    }

    template <typename T>
    static T* Module(const char* key)
    {
        return dynamic_cast<T*>(Framework::ModulesManager::Get(key));
    }

    static Economy::CurrencyController& Currency(const char* key)
    {
        auto* economy = Module<Economy::EconomyModule>("Economy");
        EXPECT_NE(economy, nullptr);
        return *economy->GetCurrency(key);
    }

    /// Sets the currency to `value` as the player would see it once the counter has caught up.
    void SetCurrency(const char* key, double value)
    {
        Economy::CurrencyController& currency = Currency(key);
        Game::CurrencyView* counter = Game::CurrencyView::Of(&currency);
        ASSERT_NE(counter, nullptr);
        const double delta = value - currency.FrameCurrencyValue();
        if (delta > 0.0)
        {
            currency.Add(delta);
        }
        else if (delta < 0.0)
        {
            currency.Substract(-delta);
        }
        counter->Add(value - counter->FrameCurrencyValue());
        _host->Step();
        _host->Step();
    }

    void OpenTab(const char* tab, double settle = 1.0)
    {
        auto* menu = Screens::Menu::MenuView::Current();
        ASSERT_NE(menu, nullptr);
        menu->ShowTab(tab);
        _host->RunFor(settle);
    }

    void CloseMenu(double settle = 1.0)
    {
        if (auto* menu = Screens::Menu::MenuView::Current())
        {
            menu->Hide();
        }
        _host->RunFor(settle);
    }

    /// A real tap on the centre of a node, as a player's finger.
    bool Tap(const std::string& path) { return Testing::HeadlessGame::Tap(*_host, path); }

    static bool IsOpen(const char* assetKey)
    {
        Game::ScreenView* view = Game::ScreenView::Find(assetKey);
        return view != nullptr && view->IsVisible();
    }

    HeadlessGame _game;
    std::unique_ptr<App::GameHost> _host;
};

} // namespace Testing
