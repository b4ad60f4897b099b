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
/// end. The buy-all button buys the longest run from the head that the coins cover. Below, the
/// weekly special-fish offers. While a purchase's tiles still move, taps on tiles are ignored.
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
    static constexpr double kReorderMoveDuration = 0.1;
    static constexpr double kReorderStagger = 0.03;
    static constexpr double kReorderPulseDuration = 0.05;
    static constexpr float kReorderPulseScale = 0.8f;
    static constexpr const char* kEnabledSuffixColor = "#57231E";

    FishesScreen();
    ~FishesScreen() override;
    FishesScreen(const FishesScreen&) = delete;
    FishesScreen& operator=(const FishesScreen&) = delete;

    /// Where the tile of list position `index` sits in the grid.
    static Platform::Vector2 GetFishPanelAnchorPos(int index);
    /// The grid's content height for `count` tiles.
    static float ContentHeight(int count);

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
    void BuildNext(int index, int rows);
    void AddPanel(Economy::Improvements::Improvement& improvement, int position);
    void ImprovementApplied(Economy::Improvements::Improvement& bought, Economy::Improvements::Improvement& appended);
    void ReorderList(int from);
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
