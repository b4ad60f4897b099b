/*
 * Tests the badges popup in a booted game: how groups and badges are laid out, and how looking at
 * a new badge pays a reward. The tests mark two tower badges as new, open the popup, step from a
 * group panel into its badges and from there into a badge's info. They then compare the badge's
 * state, the pearl balance and the group's dot. Pearls are set to zero beforehand, so the balance
 * can be compared with the reward directly.
 */
#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesController.h"
#include "engagement/badges/BadgesGroup.h"
#include "engagement/badges/BadgesModule.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/progress/BadgesScreen.h"
#include "screens/progress/ProgressTestGame.h"
#include "support/HeadlessGame.h"

#include <string>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Progress::BadgesScreen;

TEST(BadgeGroups, AreFollowedByComingSoonPanelsToFullRows)
{
    // The panels fill up to twelve, but at least one is added: 12 - 5 = 7, while 12 and 20 groups
    // would give 0 and -8 and get 1.
    EXPECT_EQ(BadgesScreen::ComingSoonPanels(5), 7);
    EXPECT_EQ(BadgesScreen::ComingSoonPanels(3), 9);
    EXPECT_EQ(BadgesScreen::ComingSoonPanels(11), 1);
    EXPECT_EQ(BadgesScreen::ComingSoonPanels(12), 1);
    EXPECT_EQ(BadgesScreen::ComingSoonPanels(20), 1);
}

class BadgeScreen : public Testing::ProgressTestGame
{
protected:
    static Engagement::Badges::BadgesModule& Badges() { return *Module<Engagement::Badges::BadgesModule>("Badges"); }

    /// The tower group, with its first two badges owned and new.
    static Engagement::Badges::BadgesGroup& TowerWithTwoNew()
    {
        Engagement::Badges::BadgesGroup* tower = nullptr;
        for (auto* top : Badges().Settings().Groups())
        {
            for (auto* group : top->Groups())
            {
                tower = group->Key() == "TowerBadges" ? group : tower;
            }
        }
        EXPECT_NE(tower, nullptr);
        for (size_t i = 0; i < 2; i++)
        {
            Badges().Controller()->OwnBadge(*tower->Badges()[i], Engagement::Badges::Badge::BADGE_STATE_OWNED_NEW);
        }
        return *tower;
    }

    // Shows the popup directly instead of through the HUD and gives it a second to open.
    BadgesScreen* Open()
    {
        Game::ScreenView* view = Game::ScreenView::Find("BadgesPopup");
        EXPECT_NE(view, nullptr);
        view->Show();
        _host->RunFor(1.0);
        return view->ScreenAs<BadgesScreen>();
    }

    static Screens::Progress::BadgesGroupPanel* PanelOf(BadgesScreen& screen, const Engagement::Badges::BadgesGroup&)
    {
        for (auto* panel : screen.GroupPanels())
        {
            // Recognises the tower's panel by the term of its name label, not by the text shown.
            // The result is null when no panel carries that term.
            if (UiTestHooks::Read(UiTestHooks::PathOf(panel->GetGameObject()) + "/Name")->term
                == "BadgesGroup_TowerBadges_Name")
            {
                return panel;
            }
        }
        return nullptr;
    }
};

TEST_F(BadgeScreen, ANewBadgePaysItsViewRewardOnceAndTheGroupsDotFollows)
{
    Engagement::Badges::BadgesGroup& tower = TowerWithTwoNew();
    SetCurrency("Pearls", 0.0);
    BadgesScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Holds as long as the groups leave room for at least one coming-soon panel within the
    // minimum.
    EXPECT_EQ(static_cast<int>(screen->GroupPanels().size()) + screen->ComingSoonCount(), BadgesScreen::kMinimumPanels);
    auto* groupPanel = PanelOf(*screen, tower);
    ASSERT_NE(groupPanel, nullptr);
    const std::string dot = UiTestHooks::PathOf(groupPanel->GetGameObject()) + "/Dot";
    EXPECT_TRUE(UiTestHooks::Read(dot)->active);

    groupPanel->ShowGroup();
    _host->RunFor(0.5);
    auto panels = screen->GroupWidget()->Panels();
    ASSERT_EQ(panels.size(), tower.Badges().size());
    const double reward = Screens::Progress::BadgesView::Current()->ViewRewardAmmount();
    // Opening the info is what counts as seeing the badge: it turns from new to owned and pays the
    // reward.
    panels[0]->ShowBadgeInfo();
    _host->RunFor(0.5);
    EXPECT_EQ(tower.Badges()[0]->Value(), Engagement::Badges::Badge::BADGE_STATE_OWNED);
    EXPECT_DOUBLE_EQ(Currency("Pearls").FrameCurrencyValue(), reward);
    EXPECT_TRUE(screen->InfoWidget()->IsVisible());
    screen->InfoWidget()->Hide();
    // The badge is no longer new, so a second look leaves the balance at one reward instead of
    // two.
    panels[0]->ShowBadgeInfo();
    _host->RunFor(0.5);
    EXPECT_DOUBLE_EQ(Currency("Pearls").FrameCurrencyValue(), reward) << "seen already: nothing more";
    screen->InfoWidget()->Hide();
    screen->GroupWidget()->Hide();
    EXPECT_TRUE(UiTestHooks::Read(dot)->active) << "one new badge is left";
    groupPanel->ShowGroup();
    _host->RunFor(0.5);
    // The list is fetched again after each ShowGroup, and panels from an earlier showing are not
    // reused.
    panels = screen->GroupWidget()->Panels();
    // No frame runs from here to the check of the dot, so the dot has to go out within these calls
    // once the last new badge is seen.
    panels[1]->ShowBadgeInfo();
    screen->InfoWidget()->Hide();
    screen->GroupWidget()->Hide();
    EXPECT_FALSE(UiTestHooks::Read(dot)->active);
    groupPanel->ShowGroup();
    _host->RunFor(0.5);
    panels = screen->GroupWidget()->Panels();
    // A locked badge is black and cannot be opened.
    ASSERT_EQ(panels.size(), tower.Badges().size());
    ASSERT_EQ(panels[2]->Badge()->Value(), Engagement::Badges::Badge::BADGE_STATE_LOCK) << panels[2]->Badge()->Key();
    const std::string locked = UiTestHooks::PathOf(panels[2]->GetGameObject());
    // Black but fully opaque, so the badge's outline can still be seen.
    EXPECT_EQ(UiTestHooks::Read(locked + "/Icon")->color, (Platform::Render::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(UiTestHooks::Read(locked)->enabled);
}

TEST_F(BadgeScreen, ABadgeSeenJustBeforeAKillKeepsItsRewardAndIsNotPaidAgain)
{
    TowerWithTwoNew();
    SetCurrency("Pearls", 0.0);
    BadgesScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* groupPanel = PanelOf(*screen, *Badges().Settings().Groups()[0]);
    ASSERT_NE(groupPanel, nullptr);
    groupPanel->ShowGroup();
    _host->RunFor(0.5);
    screen->GroupWidget()->Panels()[0]->ShowBadgeInfo();
    // Taken before the host is destroyed, because the view it comes from goes with it.
    const double reward = Screens::Progress::BadgesView::Current()->ViewRewardAmmount();
    // Killed at once: no quit, no pause, no debounced save.
    _host.reset();
    _host = _game.Boot();
    ASSERT_TRUE(_host);
    _host->RunFor(1.0);
    EXPECT_DOUBLE_EQ(Currency("Pearls").Value(), reward);
    // The badge is looked up again in the restarted game, so its state is the one that was loaded.
    Engagement::Badges::Badge* first = nullptr;
    for (auto* top : Badges().Settings().Groups())
    {
        for (auto* group : top->Groups())
        {
            first = group->Key() == "TowerBadges" ? group->Badges()[0] : first;
        }
    }
    ASSERT_NE(first, nullptr);
    // Owned and no longer new, which is what rules out a second payment.
    EXPECT_EQ(first->Value(), Engagement::Badges::Badge::BADGE_STATE_OWNED);
}

// Every group's badges, locked ones drawn as their black shape, sit inside the group's board.
TEST_F(BadgeScreen, EveryGroupsBadgesSitInsideItsBoard)
{
    BadgesScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    int groups = 0;
    for (auto* top : Badges().Settings().Groups())
    {
        for (auto* group : top->Groups())
        {
            // Names the group in each failure message of this round.
            SCOPED_TRACE(group->Key());
            screen->ShowBadgesGroup(*group);
            _host->RunFor(0.5);
            const auto board = UiTestHooks::Read(UiTestHooks::PathOf(screen->GetGameObject()) + "/Panel/Group/Board");
            ASSERT_TRUE(board.has_value() && board->active);
            const auto panels = screen->GroupWidget()->Panels();
            // Makes sure every badge has a panel, as a badge without one would otherwise escape
            // the check below.
            ASSERT_EQ(panels.size(), group->Badges().size());
            for (auto* panel : panels)
            {
                const auto icon = UiTestHooks::Read(UiTestHooks::PathOf(panel->GetGameObject()) + "/Icon");
                ASSERT_TRUE(icon.has_value());
                const Platform::Render::RectF& in = icon->rect;
                const Platform::Render::RectF& out = board->rect;
                // All four edges are compared, and an icon that just touches the board's edge
                // still counts as inside.
                EXPECT_TRUE(
                    in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h)
                    << panel->Badge()->Key() << " reaches out of the board";
            }
            // The group is closed and given time to go before the next one is shown in the same
            // widget.
            screen->GroupWidget()->Hide();
            _host->RunFor(0.5);
            groups++;
        }
    }
    // Without this count, empty settings would pass the test with nothing checked. A new group has
    // to be added to the number.
    EXPECT_EQ(groups, 3);
}

} // namespace
