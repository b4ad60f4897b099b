/*
 * Checks the notification marks on the tab bar and on the map's badges button against the state
 * behind them. Each test changes that state through a controller or the map view, lets the host
 * run, and reads the mark back from the UI tree as active or not, by sprite or by height. Badges
 * and prestige compete for the map's mark, so the tests move them one at a time to show which one
 * wins. The fixture adds only static helpers and keeps no state of its own.
 */
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesController.h"
#include "engagement/badges/BadgesModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/blocks/IReward.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/progress/MapView.h"
#include "screens/progress/ProgressTestGame.h"
#include "screens/rewards/NotifyIcon.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engagement::Badges::Badge;

constexpr const char* kTabs = "GameMenu/MenuView/Menu/Panel/Tabs/";

// Searches depth first, starting with the root itself, and returns the first match in child order.
// It doesn't look at whether an object is active, so a mark that is down is found too; null means
// the name is nowhere below the root.
Platform::GameObject* FindNamed(Platform::GameObject& root, const std::string& name)
{
    if (root.Name() == name)
    {
        return &root;
    }
    for (const Platform::Transform* child : root.GetTransform().Children())
    {
        if (Platform::GameObject* found = FindNamed(child->GetGameObject(), name))
        {
            return found;
        }
    }
    return nullptr;
}

class NotifyMarks : public Testing::ProgressTestGame
{
protected:
    static Engagement::Badges::BadgesModule& Badges() { return *Module<Engagement::Badges::BadgesModule>("Badges"); }

    static std::vector<Badge*> AllBadges() { return Badges().Settings().AllBadges(); }

    static Economy::Prestige::PrestigeController& Prestige()
    {
        return *Module<Economy::Prestige::PrestigeModule>("Prestige")->Controller();
    }

    // Fifty times the minimum puts the exchange well above the threshold. A failed assertion
    // leaves only this helper, and the calling test goes on.
    static void MakePrestigeAvailable()
    {
        Prestige().SetCurrentExchangeCurrency(Prestige().MinExchangeCurrencyNeeded() * 50.0);
        ASSERT_TRUE(Prestige().PrestigeAvailable());
    }

    // A path with no node counts as down, the same as an inactive node.
    static bool Up(const std::string& path)
    {
        const auto node = Platform::UI::UiTestHooks::Read(path);
        return node.has_value() && node->active;
    }

    static std::string MapMark() { return std::string(kTabs) + "TabMap/TabMapBadge"; }

    /// The mark on the map screen's badges button (the map open).
    static Platform::GameObject* BadgesMark()
    {
        // The view may be absent, or present without a screen instance while the map isn't open;
        // both give null.
        Game::ScreenView* view = Game::ScreenView::Find("Map");
        Game::ScreenBehaviour* map = view != nullptr ? view->ScreenInstance() : nullptr;
        return map != nullptr ? FindNamed(map->GetGameObject(), "BadgesButtonBadge") : nullptr;
    }

    static bool BadgesMarkUp()
    {
        Platform::GameObject* mark = BadgesMark();
        return mark != nullptr && mark->ActiveInHierarchy();
    }

    static bool ShineUp()
    {
        Platform::GameObject* shine = Platform::UI::UiTestHooks::Find(MapMark() + "/TabMapBadgeShine");
        return shine != nullptr && shine->ActiveInHierarchy();
    }

    static std::string MapMarkSprite()
    {
        // A missing mark gives an empty name, which equals none of the sprites the tests expect.
        const auto node = Platform::UI::UiTestHooks::Read(MapMark());
        return node.has_value() ? node->sprite : std::string();
    }
};

// A badge turned new lights the badges mark and the map's in its badges look; once seen, the map
// mark turns to the move while one is possible, and hides once nothing is left.
TEST_F(NotifyMarks, ANewBadgeLightsBothMarksAndTheMapMarkFallsBackToTheMove)
{
    const std::vector<Badge*> badges = AllBadges();
    ASSERT_GE(badges.size(), 4U) << "badges of sub-groups count too";
    OpenTab("Map");
    // Proves that the mark exists, so the false from BadgesMarkUp below means hidden and not
    // missing.
    ASSERT_NE(BadgesMark(), nullptr);
    EXPECT_FALSE(BadgesMarkUp());
    EXPECT_FALSE(Up(MapMark()));

    // The last badge sits in a sub-group of the group the settings list.
    Badge& badge = *badges.back();
    ASSERT_EQ(badge.Value(), Badge::BADGE_STATE_LOCK);
    Badges().Controller()->OwnBadge(badge, Badge::BADGE_STATE_OWNED_NEW);
    _host->RunFor(0.1);
    EXPECT_TRUE(BadgesMarkUp());
    ASSERT_TRUE(Up(MapMark()));
    EXPECT_EQ(MapMarkSprite(), "NotifyBadge");
    EXPECT_TRUE(ShineUp());

    // From here both reasons hold at once, and the sprite tells which one the mark shows.
    MakePrestigeAvailable();
    _host->RunFor(0.1);
    EXPECT_EQ(MapMarkSprite(), "NotifyBadge") << "the new badge comes first";

    // Only the badge's reason is taken away. Prestige is still available, so the map's mark stays
    // up with the other sprite and without the shine.
    Badges().Controller()->SetValue(badge, Badge::BADGE_STATE_OWNED);
    _host->RunFor(0.1);
    EXPECT_FALSE(BadgesMarkUp());
    ASSERT_TRUE(Up(MapMark()));
    EXPECT_EQ(MapMarkSprite(), "ShellsIcon");
    EXPECT_FALSE(ShineUp());

    // Takes prestige away as well, then turns the same badge new a second time.
    Prestige().SetPrestigeAvailable(false);
    Badges().Controller()->SetValue(badge, Badge::BADGE_STATE_OWNED_NEW);
    _host->RunFor(0.1);
    EXPECT_FALSE(BadgesMarkUp()) << "a seen badge is no longer watched";
}

// A locked badge owned straight as seen counts nothing; a badge new at the start counts at once.
TEST_F(NotifyMarks, ABadgeOwnedAsSeenCountsNothingAndOneNewBeforeTheMarkStartsCounts)
{
    const std::vector<Badge*> badges = AllBadges();
    ASSERT_GE(badges.size(), 2U);
    Badges().Controller()->OwnBadge(*badges[0], Badge::BADGE_STATE_OWNED);
    // Both badges change before the map tab opens, so the mark has to find the new one when it
    // starts, without a change to react to.
    Badges().Controller()->OwnBadge(*badges[1], Badge::BADGE_STATE_OWNED_NEW);
    OpenTab("Map");
    EXPECT_TRUE(BadgesMarkUp());
    // The only new badge is now seen. If the first badge had been counted as well, one would be
    // left and the mark would still be up.
    Badges().Controller()->SetValue(*badges[1], Badge::BADGE_STATE_OWNED);
    _host->RunFor(0.1);
    EXPECT_FALSE(BadgesMarkUp());
    EXPECT_FALSE(Up(MapMark()));
}

// While the prestige tutorial holds the map back, its mark stays down whatever waits behind it.
TEST_F(NotifyMarks, TheMapMarkStaysDownWhileTheMapIsHeldBack)
{
    Screens::Progress::MapView* map = Screens::Progress::MapView::Current();
    ASSERT_NE(map, nullptr);
    map->SetEnabled(false);
    // Two reasons for the mark now wait behind the disabled map, so a mark that ignored the hold
    // would be up at the first check.
    MakePrestigeAvailable();
    Badges().Controller()->OwnBadge(*AllBadges().front(), Badge::BADGE_STATE_OWNED_NEW);
    OpenTab("Shop");
    EXPECT_FALSE(Up(MapMark()));
    // Nothing but the hold changes here, so the mark has to come up without a fresh badge or
    // prestige event.
    map->SetEnabled(true);
    _host->RunFor(0.1);
    EXPECT_TRUE(Up(MapMark()));
    EXPECT_EQ(MapMarkSprite(), "NotifyBadge");
}

// The shop's mark is up while the free pearls can be taken and goes once they are.
TEST_F(NotifyMarks, TheShopMarkFollowsTheFreePack)
{
    auto* pack = Module<Engagement::RewardedActions::TimerActionRewardedModule>("FreePearlPack");
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(pack->Controller()->CanTakeReward());
    OpenTab("Map");
    const std::string mark = std::string(kTabs) + "TabShop/TabShopBadge";
    EXPECT_TRUE(Up(mark));
    auto reward = pack->Controller()->TakeReward(false, 1.0f);
    ASSERT_NE(reward, nullptr);
    _host->RunFor(0.1);
    EXPECT_FALSE(pack->Controller()->CanTakeReward());
    EXPECT_FALSE(Up(mark));
}

// A mark taken down mid-hop is back at its resting height.
TEST_F(NotifyMarks, AMarkTakenDownMidHopRestsWhereItStarted)
{
    OpenTab("Map");
    const std::string mark = std::string(kTabs) + "TabShop/TabShopBadge";
    Platform::GameObject* object = Platform::UI::UiTestHooks::Find(mark);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->ActiveInHierarchy());
    auto* rect = dynamic_cast<Platform::RectTransform*>(&object->GetTransform());
    ASSERT_NE(rect, nullptr);
    // Taken as the resting height; both the hop and the return are measured from it.
    const float rest = rect->AnchoredPosition().y;
    // Steps single frames until the mark is more than 10 units up. The limit of 240 frames ends
    // the loop if it never hops, and the assertion below then fails.
    for (int frame = 0; frame < 240 && rect->AnchoredPosition().y < rest + 10.0f; frame++)
    {
        _host->Step();
    }
    ASSERT_GT(rect->AnchoredPosition().y, rest + 10.0f) << "mid-hop";
    // No frame is stepped before the height is read, so the reset has to happen within the
    // deactivation itself.
    object->SetActive(false);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, rest);
}

} // namespace
