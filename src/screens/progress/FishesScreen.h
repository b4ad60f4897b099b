#pragma once

#include "game/scene/screens/ScreenBehaviour.h"
#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

#include <string>
#include <vector>

namespace Economy::Improvements {
class GeneralImprovementsController;
class Improvement;
} // namespace Economy::Improvements

namespace Game {
class PickedFish;
}

namespace Platform {
class RectTransform;
}

namespace Platform::UI {
class Button;
class Label;
class ScrollView;
} // namespace Platform::UI

namespace Screens::Progress {

class BasicFishPanel;
class FishesView;
class SpecialFishesWidget;

/// The fishes tab of the bottom menu: the general improvements on offer as a grid of tiles,
/// three to a row, built one tile a frame when the tab opens; a bought tile leaves, the tiles
/// behind it slide into the free places and the newly offered improvement's tile joins at the
/// end. The buy-all button buys the longest run from the head that the coins cover. The weekly
/// special-fish offers scroll with the grid, between its first rows and the rest, so the panel
/// keeps two full rows of tiles in view. While a purchase's tiles still move, taps on tiles are
/// ignored.
/// Fields: "_fishesPanel", "_purchaseAllButton" (binds "FishesScreen.ImproveAll"),
/// "_purchaseAllPriceText", "_fishesScrollRect", "_fishesContainer", "_backgroundRowsContainer",
/// "_fishPanelTemplate", "_backgroundRowTemplate" (template keys), "_specialFishesWidget"
/// (optional). Template: `assets/screens/progress/Fishes.json`. Main thread only.
class FishesScreen final : public Game::Screen
{
public:
    static constexpr float kImprovesStartX = -360.0f;
    static constexpr float kImprovesStartY = -475.0f;
    static constexpr float kImprovePanelWidth = 360.0f;
    static constexpr float kImprovePanelHeight = 520.0f;
    static constexpr float kImprovesPadding = 30.0f;
    static constexpr int kImprovesRowSize = 3;
    /// A row's background sits this far above its tiles' anchor.
    static constexpr float kRowBackgroundOffset = 460.0f;
    /// The special-fish offers sit below this many rows of tiles (or below all of them when fewer).
    static constexpr int kRowsAboveOffers = 2;
    /// The rows below the offers move down by this much: the offers' height and one gap between rows.
    static constexpr float kOffersSpace = 400.0f;
    static constexpr double kReorderMoveDuration = 0.1;
    static constexpr double kReorderStagger = 0.03;
    static constexpr double kReorderPulseDuration = 0.05;
    static constexpr float kReorderPulseScale = 0.8f;
    static constexpr const char* kEnabledSuffixColor = "#57231E";

    FishesScreen();
    ~FishesScreen() override;
    FishesScreen(const FishesScreen&) = delete;
    FishesScreen& operator=(const FishesScreen&) = delete;

    /// Where the tile of list position `index` sits in the grid; `withOffers` leaves the offers'
    /// space below the first rows.
    static Platform::Vector2 GetFishPanelAnchorPos(int index, bool withOffers);
    /// The scrolled content's height for `count` tiles (and the offers, `withOffers`).
    static float ContentHeight(int count, bool withOffers);
    /// The offers' top in the scrolled content for `count` tiles.
    static float OffersTop(int count);

    /// Where this tab puts the tile of list position `index`.
    Platform::Vector2 PanelAnchorPos(int index) const { return GetFishPanelAnchorPos(index, ShowsOffers()); }

    /// The special-fish offers are shown in this tab (the special event's tab leaves them out).
    bool ShowsOffers() const;

    /// The buy-all button.
    void ImproveAll();

    /// The tile at a grid position, or null.
    BasicFishPanel* GetImprovePanelAt(int index) const;
    /// The tiles in grid order.
    std::vector<BasicFishPanel*> Panels() const;

    /// A purchase's tiles are still moving (or about to): tiles refuse purchases.
    bool IsImproving() const { return _isImproving; }

    bool IsImprovingAll() const { return _isImprovingAll; }

    /// The grid is complete.
    bool IsBuilt() const { return _built; }

    FishesView* Context() const;
    Economy::Improvements::GeneralImprovementsController* Controller() const;

    /// A tile's purchase is about to move the grid from `listIndex` on.
    void PrepareReorderList(int listIndex);

    /// A rewarded advert of an offer was watched: counts it for the pick.
    void AdViewed(Game::PickedFish& pickedFish);

    void Hide() override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    void Setup();
    void RefreshPurchaseAll();
    void RefreshPurchaseAllPrice();
    void BuildNext(int index);
    void AddPanel(Economy::Improvements::Improvement& improvement, int position);
    void ImprovementApplied(Economy::Improvements::Improvement& bought, Economy::Improvements::Improvement& appended);
    void ReorderList(int from);
    /// Sizes the scrolled content for `count` tiles and puts the offers below their rows.
    void FitContent(int count);
    void Warning();

    Platform::ComponentRef<Platform::Transform> _fishesPanel;
    Platform::ComponentRef<Platform::UI::Button> _purchaseAllButton;
    Platform::ComponentRef<Platform::UI::Label> _purchaseAllPriceText;
    Platform::ComponentRef<Platform::UI::ScrollView> _fishesScrollRect;
    Platform::ComponentRef<Platform::RectTransform> _fishesContainer;
    Platform::ComponentRef<Platform::RectTransform> _backgroundRowsContainer;
    Platform::ObjectRef _specialFishesWidget;
    std::string _fishPanelTemplate = "FishTile";
    std::string _backgroundRowTemplate = "FishRowBackground";
    Platform::ScheduleHandle _setupRoutine;
    Platform::Tween::Sequence _reorderTween;
    int _reorderIndex = 0;
    bool _isImproving = false;
    bool _isImprovingAll = false;
    bool _built = false;
    /// The global indexes offered while a buy-all purchase runs, waiting for their tiles.
    std::vector<int> _pendantPanels;
    Platform::Subscription _applied;
    Platform::Subscription _enableChange;
    Platform::Subscription _canPurchaseChange;
    Platform::Subscription _costChange;
};

} // namespace Screens::Progress
