#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/widgets/LinkToStore.h"
#include "platform/core/Event.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Engagement::Deals {
class DealController;
class DealsModule;
} // namespace Engagement::Deals

namespace Engagement::PiggyBank {
class PiggyBankModule;
}

namespace Engagement::RewardedActions {
class TimerActionRewardedModule;
}

namespace Game {
class CurrencyPack;
class ShopModule;
class TimeJump;
} // namespace Game

namespace Platform {
class RectTransform;
}

namespace Platform::UI {
class Image;
class LocalizedText;
class ScrollView;
} // namespace Platform::UI

namespace Screens::Shop {

class DealPanel;
class MenuGroup;

/// The shop: one long list of titled groups (deals with the piggy bank, ticket packs, pearl packs
/// with the free pack first, time jumps) built one row per frame once it opens, with a sticky
/// title naming the group at the top and a snap to a group. Pack and jump rows sit three to a
/// line; a group grows by a line as a line is started. Fields: "_storePanel", "_titlePanel",
/// "_titleText", "_storeContainer" (the list's content), "_storeScrollRect", the groups
/// "_dealsGroup", "_spinWheelTicketsPacksGroup", "_hardCurrencyPacksGroup", "_timeJumpsGroup"
/// (`MenuGroup` objects) and their containers "_dealsContainer", ... , the row templates
/// "_timeJumpPanelTemplate", "_freeHardCurrencyPackPanelTemplate", "_hardCurrencyPackPanelTemplate",
/// "_spinWheelTicketsPackPanelTemplate", "_dealPanelTemplate", "_lineTemplate" (template keys),
/// "_piggyBankPanel", "_headerContainer" (where a discount's banner goes), "_backgroundImage", and the module keys
/// "_shopModule", "_dealsModule", "_piggyBankModule",
/// "_freePackModule". Template: `assets/screens/shop/Shop.json`. Main thread only.
class ShopScreen final : public Game::Screen
{
public:
    /// Where a link asks the shop to scroll.
    using EStoreGroup = Game::EStoreGroup;

    static constexpr double kSnapDuration = 0.2;
    static constexpr double kRemoveDealDelay = 0.3;
    static constexpr double kRemoveDealDuration = 0.3;
    static constexpr int kRowsPerLine = 3;

    ShopScreen();
    ~ShopScreen() override;
    ShopScreen(const ShopScreen&) = delete;
    ShopScreen& operator=(const ShopScreen&) = delete;

    /// The group the next build ends on (set before the shop opens; back to None once used).
    EStoreGroup SnapToGroupOnShow() const { return _snapToGroupOnShow; }

    void SetSnapToGroupOnShow(EStoreGroup group) { _snapToGroupOnShow = group; }

    /// Scrolls to a group (the piggy bank's row for PiggyBank); None does nothing.
    void SnapTo(EStoreGroup group);

    /// The sticky title follows the scrolled list (the scroll view's value-changed action).
    void OnScrollRectMove();

    /// Adds a deal's row (a deal that becomes active while the shop is open).
    void AddDeal(Engagement::Deals::DealController& deal);
    /// Takes a deal's row out once its deal has ended or was bought.
    void RemoveDeal(DealPanel& panel);

    /// The build has placed every row.
    bool IsBuilt() const { return _built; }

    const std::vector<MenuGroup*>& MenuGroups() const { return _menuGroups; }

    /// The term the sticky title shows now.
    std::string TitleTerm() const;

    /// The shop's buy actions work only while it is open and its list may be used.
    bool CanBuy() const;

    /// Switches the list's scrolling and the buy actions (the tutorial locks them).
    void SetEnabled(bool enabled);

    bool Enabled() const { return _enabled; }

    Platform::Sink<bool> OnEnableChange() { return Platform::Sink<bool>(_onEnableChange); }

    Game::ShopModule* ShopModule() const;
    Engagement::Deals::DealsModule* DealsModule() const;
    Engagement::PiggyBank::PiggyBankModule* PiggyBankModule() const;
    Engagement::RewardedActions::TimerActionRewardedModule* FreePackModule() const;

    /// Raised after a time jump was bought (from a row or an offer).
    static void TimeJumpPurchase(Game::TimeJump& timeJump) { s_onTimeJumpPurchase.Raise(timeJump); }

    static Platform::Sink<Game::TimeJump&> OnTimeJumpPurchase()
    {
        return Platform::Sink<Game::TimeJump&>(s_onTimeJumpPurchase);
    }

    /// Raised after a pack was granted (bought, or the free one taken).
    static void CurrencyPackPurchase(Game::CurrencyPack* pack) { s_onCurrencyPackPurchase.Raise(pack); }

    static Platform::Sink<Game::CurrencyPack*> OnCurrencyPackPurchase()
    {
        return Platform::Sink<Game::CurrencyPack*>(s_onCurrencyPackPurchase);
    }

    /// The back key and the close button: whoever hosts the shop decides (the bottom menu closes
    /// itself), else the shop closes.
    void Back() override { ScreenBehaviour::Back(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void PlayHideAnimation(std::function<void()> done) override;
    void OnDestroy() override;

private:
    using Step = std::function<void(std::function<void()> next)>;

    void StartBuild();
    void RunNextStep();
    /// Instantiates a row into a group's container, three to a line when `lined`.
    void AddRow(
        const std::string& templateKey, Platform::Transform* container, bool lined,
        std::function<void(Platform::GameObject&)> setup, std::function<void()> next);
    /// A step per item: a row of `templateKey` three to a line in `container`, its panel set up
    /// with the item.
    template <typename Panel, typename Item>
    void AddPanelSteps(
        const std::vector<Item*>& items, const std::string& templateKey,
        Game::ComponentLink<Platform::Transform>& container);
    /// Lists a group for the sticky title and the snaps once its rows are in.
    void ListGroup(const Game::ComponentLink<MenuGroup>& group);
    /// A step that lists the group.
    void AddGroupStep(const Game::ComponentLink<MenuGroup>& group);
    /// The step that adds the row of the deal of that key, when the deal still runs by then.
    Step DealRowStep(std::string key);
    void AddDealRow(Engagement::Deals::DealController& deal, std::function<void()> next);
    void MarkForRebuild();
    Platform::RectTransform* SnapTarget(EStoreGroup group) const;
    /// Dresses the shop in the running discount's skin: its colours and its banner.
    void ApplyDiscountSkin();

    Game::ComponentLink<Platform::Transform> _storePanel;
    Game::ComponentLink<Platform::RectTransform> _titlePanel;
    Game::ComponentLink<Platform::UI::LocalizedText> _titleText;
    Game::ComponentLink<Platform::RectTransform> _storeContainer;
    Game::ComponentLink<Platform::UI::ScrollView> _storeScrollRect;
    Game::ComponentLink<MenuGroup> _timeJumpsGroup;
    Game::ComponentLink<MenuGroup> _dealsGroup;
    Game::ComponentLink<MenuGroup> _hardCurrencyPacksGroup;
    Game::ComponentLink<MenuGroup> _spinWheelTicketsPacksGroup;
    Game::ComponentLink<Platform::Transform> _timeJumpsContainer;
    Game::ComponentLink<Platform::Transform> _dealsContainer;
    Game::ComponentLink<Platform::Transform> _hardCurrencyPacksContainer;
    Game::ComponentLink<Platform::Transform> _spinWheelTicketsPacksContainer;
    std::string _timeJumpPanelTemplate = "ShopTimeJumpRow";
    std::string _freeHardCurrencyPackPanelTemplate = "ShopFreePackRow";
    std::string _hardCurrencyPackPanelTemplate = "ShopPearlsPackRow";
    std::string _spinWheelTicketsPackPanelTemplate = "ShopTicketsPackRow";
    std::string _dealPanelTemplate = "ShopDealRow";
    std::string _lineTemplate = "ShopLine";
    Game::ComponentLink<Platform::Transform> _piggyBankPanel;
    Game::ComponentLink<Platform::Transform> _headerContainer;
    Game::ComponentLink<Platform::UI::Image> _backgroundImage;
    std::string _shopModule = "Shop";
    std::string _dealsModule = "Deals";
    std::string _piggyBankModule = "PiggyBank";
    std::string _freePackModule = "FreePearlPack";

    std::vector<MenuGroup*> _menuGroups;
    std::deque<Step> _steps;
    Platform::ScheduleHandle _setupRoutine;
    Platform::Subscription _dealActive;
    EStoreGroup _snapToGroupOnShow = EStoreGroup::None;
    bool _built = false;
    bool _enabled = true;
    Platform::Event<bool> _onEnableChange;
    Platform::Tween::Tween _snap;
    uint64_t _opening = 0;

    static inline Platform::Event<Game::TimeJump&> s_onTimeJumpPurchase;
    static inline Platform::Event<Game::CurrencyPack*> s_onCurrencyPackPurchase;
};

} // namespace Screens::Shop
