/*
 * Compares drawn progression screens with stored pictures. Each table row pairs a picture name
 * with a function that brings a newly booted game to the wanted state; the single parameterised
 * test runs that function, draws one frame and compares it. The functions give currencies or set
 * state first and open the screen after, then let the host run so that opening animations are over
 * before the drawing.
 */
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesController.h"
#include "engagement/badges/BadgesGroup.h"
#include "engagement/badges/BadgesModule.h"
#include "engagement/badges/BadgesSettings.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "screens/menu/MenuView.h"
#include "screens/progress/BadgesScreen.h"
#include "screens/progress/SpecialImprovementPanel.h"
#include "screens/progress/SpecialImprovementsScreen.h"
#include "support/PictureCheck.h"
#include "support/PictureGame.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

/// The whole game with its sprites rasterised, drawn on the software surface: a player past the
/// tutorials with coins and pearls to spend, on one of the progression screens.
class ProgressPictureGame
{
public:
    ProgressPictureGame()
    {
        // Comes before the boot, so that the start-up already runs under it. The comparison needs
        // the same frame on every run.
        Testing::PictureGame::MakeRepeatable(20261227);
        _game.SkipFirstStart();
        // A constructor cannot use the ASSERT macros, because they return from the function, so a
        // failed boot is recorded with EXPECT.
        EXPECT_TRUE(_game.Boot());
        Host().RunFor(1.0);
    }

    void Give(const char* key, double amount)
    {
        auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
        ASSERT_NE(economy, nullptr);
        Economy::CurrencyController* currency = economy->GetCurrency(key);
        ASSERT_NE(currency, nullptr);
        // The balance and the counter on screen hold separate values, so both get the amount;
        // otherwise the drawn number would not match what can be spent. A currency without a
        // counter changes only its balance.
        currency->Add(amount);
        if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency))
        {
            counter->Add(amount);
        }
        Host().RunFor(0.1);
    }

    void OpenTab(const char* tab)
    {
        auto* menu = Screens::Menu::MenuView::Current();
        ASSERT_NE(menu, nullptr);
        menu->ShowTab(tab);
        // Leaves time for the tab to open and for a grid that is built over several frames to
        // fill.
        Host().RunFor(1.5);
    }

    Platform::Render::PixelBuffer Draw() { return _game.Draw(); }

    App::GameHost& Host() { return _game.Host(); }

private:
    Testing::PictureGame _game;
};

struct ProgressPictureRow
{
    const char* picture;
    // A plain function pointer, so a show function can keep no state of its own and works only
    // through the game it is given.
    void (*show)(ProgressPictureGame&);
};

// GoogleTest finds this function through the type's namespace and uses it to print the parameter.
// Without it the output would show the row's raw bytes.
void PrintTo(const ProgressPictureRow& row, std::ostream* os)
{
    *os << row.picture;
}

/// The grid with the first two improvements affordable.
void ShowFishesTab(ProgressPictureGame& game)
{
    game.Give("Coins", 700.0);
    game.OpenTab("Fishes");
}

/// The tower's figures and the first rows, one of them bought once.
void ShowSpecialImprovementsTab(ProgressPictureGame& game)
{
    game.Give("Pearls", 100.0);
    game.OpenTab("SpecialImprovements");
    auto* screen =
        Game::ScreenView::Find("SpecialImprovementsTab")->ScreenAs<Screens::Progress::SpecialImprovementsScreen>();
    ASSERT_NE(screen, nullptr);
    // Guards the index below: an empty list would have no first panel to buy from.
    ASSERT_FALSE(screen->Panels().empty());
    // Buys through the panel itself, as the player would; the half second after it lets the panel
    // show its new level.
    screen->Panels()[0]->Upgrade();
    game.Host().RunFor(0.5);
}

void MakePrestigeAvailable()
{
    auto* module = dynamic_cast<Economy::Prestige::PrestigeModule*>(Framework::ModulesManager::Get("Prestige"));
    ASSERT_NE(module, nullptr);
    // Fifty times the minimum puts the figure well past the threshold without playing up to it.
    module->Controller()->SetCurrentExchangeCurrency(module->Controller()->MinExchangeCurrencyNeeded() * 50.0);
}

/// The first location with a move on offer.
void ShowMap(ProgressPictureGame& game)
{
    // Done before the tab opens, so the map already finds the prestige on offer when it is shown.
    MakePrestigeAvailable();
    game.OpenTab("Map");
}

/// The confirmation over the map.
void ShowPrestigeConfirmation(ProgressPictureGame& game)
{
    ShowMap(game);
    Game::ScreenView* view = Game::ScreenView::Find("PrestigeConfirmation");
    ASSERT_NE(view, nullptr);
    // Opens the popup directly instead of through the map's own method; the map stays behind it
    // because ShowMap ran first.
    view->Show();
    game.Host().RunFor(1.0);
}

/// The tower's group open, its first badge seen, the second new, the third locked.
void ShowBadgeGroup(ProgressPictureGame& game)
{
    auto* badges = dynamic_cast<Engagement::Badges::BadgesModule*>(Framework::ModulesManager::Get("Badges"));
    ASSERT_NE(badges, nullptr);
    Engagement::Badges::BadgesGroup* tower = badges->Settings().Groups().at(0)->Groups().at(0);
    // Both states are set before the popup opens, so it is built with them. The third badge is
    // left untouched and so appears locked.
    badges->Controller()->OwnBadge(*tower->Badges().at(0), Engagement::Badges::Badge::BADGE_STATE_OWNED);
    badges->Controller()->OwnBadge(*tower->Badges().at(1), Engagement::Badges::Badge::BADGE_STATE_OWNED_NEW);
    Game::ScreenView* view = Game::ScreenView::Find("BadgesPopup");
    ASSERT_NE(view, nullptr);
    view->Show();
    game.Host().RunFor(1.0);
    auto* screen = view->ScreenAs<Screens::Progress::BadgesScreen>();
    ASSERT_NE(screen, nullptr);
    // The first panel is used next, so the popup must have built at least one by now.
    ASSERT_FALSE(screen->GroupPanels().empty());
    screen->GroupPanels().front()->ShowGroup();
    game.Host().RunFor(1.0);
}

class ProgressPicture : public ::testing::TestWithParam<ProgressPictureRow>
{ };

TEST_P(ProgressPicture, LooksAsStored)
{
    // A new game for every row, so coins, purchases and open screens of one picture cannot show up
    // in another.
    ProgressPictureGame game;
    GetParam().show(game);
    // The row's name is also the key of the stored picture, so renaming a row means renaming its
    // picture.
    EXPECT_TRUE(
        Testing::MatchesStoredPicture(game.Draw(), Testing::ScreenFixture::StoredPictures(), GetParam().picture));
}

// A further screen needs a show function, a row here and a stored picture under the same name.
INSTANTIATE_TEST_SUITE_P(
    Progress, ProgressPicture,
    ::testing::Values(
        ProgressPictureRow{"FishesTab", &ShowFishesTab},
        ProgressPictureRow{"SpecialImprovementsTab", &ShowSpecialImprovementsTab},
        ProgressPictureRow{"PrestigeMap", &ShowMap},
        ProgressPictureRow{"PrestigeConfirmation", &ShowPrestigeConfirmation},
        ProgressPictureRow{"BadgeGroup", &ShowBadgeGroup}));

} // namespace
