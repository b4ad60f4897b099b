/*
 * Boots the game headless and reads the main scene's HUD by UI path, as the player would find it.
 * It first checks that the counters are active and have a width, then follows one earning from the
 * controller through its flying coins to the label. At the end it lays the label out to compare
 * the visible characters with the tagged text behind them.
 */
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTestHooks.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

using Platform::UI::UiTestHooks;

TEST(HudHeadless, TheMainSceneShowsTheCountersAndFollowsEarnings)
{
    Testing::HeadlessGame game;
    auto host = game.Boot();
    ASSERT_NE(host, nullptr);
    host->RunFor(0.5);

    for (const char* path :
         {"HUD/TopBar/Coins/CoinsValue",
          "HUD/TopBar/Pearls/PearlsValue",
          "HUD/TopBar/Shells/ShellsValue",
          "HUD/TopBar/Coins/CoinsIcon"})
    {
        auto node = UiTestHooks::Read(path);
        ASSERT_TRUE(node.has_value()) << path;
        EXPECT_TRUE(node->active) << path;
        EXPECT_GT(node->rect.w, 0.0f) << path;
    }
    auto* economy = host->GetEngine().FindObjectOfType<Game::CurrencyView>();
    ASSERT_NE(economy, nullptr);
    Economy::CurrencyController* coins = nullptr;
    for (const char* key : {"Coins"})
    {
        coins = economy->Currency() != nullptr && economy->Currency()->Key() == key ? economy->Currency() : nullptr;
    }
    auto* coinsView = Game::CurrencyView::Of(coins);
    ASSERT_NE(coinsView, nullptr);
    EXPECT_EQ(UiTestHooks::Read("HUD/TopBar/Coins/CoinsValue")->text, coinsView->CurrencyString());

    // An earning with coins: the counter waits for them, then shows the new amount.
    const double before = coinsView->CurrencyValue();
    coins->Add(2000);
    host->Step();
    coinsView->CurrencyExplossion(2000, {0.0f, 0.0f, 0.0f});
    host->RunFor(0.5);
    // After 0.5 s the coins are still in the air and the 2000 must not show. After 1.5 s in all
    // they have landed.
    EXPECT_EQ(coinsView->CurrencyValue(), before);
    host->RunFor(1.0);
    EXPECT_EQ(coinsView->CurrencyValue(), before + 2000);
    EXPECT_EQ(UiTestHooks::Read("HUD/TopBar/Coins/CoinsValue")->text, coinsView->CurrencyString());

    // The suffix takes the currency's colour: the player reads "2.00K", never the tag.
    Platform::GameObject* value = UiTestHooks::Find("HUD/TopBar/Coins/CoinsValue");
    ASSERT_NE(value, nullptr);
    auto* label = value->GetComponent<Platform::UI::Label>();
    ASSERT_NE(label, nullptr);
    const Platform::Text::TextLayout& shown = label->LayoutFor(host->GetEngine().GetFonts(), 1.0f, 400.0f, 100.0f);
    // PlainText is what remains once the tags have been read. Together with the next check, which
    // finds the tag in the raw text, it shows that the colour is applied and not printed.
    EXPECT_EQ(shown.PlainText(), Framework::BigNumbersHelper::FormatWithSuffix(before + 2000, true));
    EXPECT_NE(label->Text().find("<color=#"), std::string::npos) << label->Text();
}
