#pragma once

#include "game/scene/aquarium/IFishTankPanel.h"
#include "game/scene/tower/AffordableLook.h"
#include "game/scene/tower/FloorPanel.h"
#include "game/scene/tower/GeneratorUpgradeTooltipController.h"
#include "game/scene/tower/TowerLook.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "toolkit/behaviours/Behaviours.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Economy::Generators {
class Generator;
}

namespace Economy::Expansions {
class GeneratorExpansionsController;
}

namespace Platform {
class SceneLayout;
}

namespace Platform::UI {
class Button;
class Canvas;
class EventTrigger;
class Image;
class Label;
class Slider;
} // namespace Platform::UI

namespace Game {

class GeneratorPanel;
class GeneratorsView;
class TicketsOfficer;
class TouchFishEffect;
class WalkerCharactersSpawner;

/// The panel of an owned floor, laid over its tank: name, icon, level and milestone bar, the
/// income of a batch and the countdown to the next, collecting by a tap on the tank, upgrading by
/// the HUD toggle's amount, the milestone upgrade and the expansion button. Fields: "_canvas",
/// "_collectCanvas" (the collect bar's own world canvas, drawn under the floor's walkers),
/// "_nameText", "_iconImage", "_levelSlider", "_levelSliderFillArea", "_levelSliderCompletedArea",
/// "_levelText", "_powerText", "_upgradeInfoText", "_upgradeCostText", "_upgradeButton",
/// "_expandButton", "_boostUpgradeInfoText", "_boostUpgradeCostText", "_boostUpgradeButton",
/// "_nextCollectSlider", "_nextCollectSliderFillArea", "_nextCollectConstantFillArea",
/// "_nextCollectText", "_collectPanel", "_facadeImage", "_topShelfImage", "_bottomShelfImage",
/// "_fishInteractor", "_levelMultiplierFlash", "_walkerCharactersSpawner", "_ticketsOfficer",
/// "_upgradeTooltip" (the milestone tooltip's place)
/// (objects of the panel's template) and "_touchEffectPrefab" (the template of one touch ripple). Main thread only.
class OpenedGeneratorPanel final : public FloorPanel, public IFishTankPanel
{
public:
    static constexpr std::string_view kCollectTerm = "Generators_Collect";
    /// The value colour of an affordable ordinary upgrade price.
    static constexpr std::string_view kAffordableValueColor = "055E00";
    static constexpr double kLevelMultiplierEffectSeconds = 2.0;
    /// How many touch ripples a panel keeps and plays at most at once.
    static constexpr size_t kTouchEffects = 5;
    /// A ripple stands this much nearer the camera than the point touched.
    static constexpr float kTouchEffectDepth = 0.1f;

    void Init(GeneratorPanel& floor) override;
    void SetSortingLayer(int32_t layer) override;

    /// A tap on the tank: collects what the generator holds, unless the pointer is dragging.
    void Collect();
    /// The ordinary upgrade button (also the milestone popup's confirmation).
    void Upgrade();
    /// The template of the popup that confirms a milestone purchase.
    static constexpr const char* kTankLevelScreen = "TankLevel";
    static constexpr const char* kGeneratorInfoScreen = "GeneratorInfo";

    /// Opens the tank-level popup for the milestone purchase (a scene without it buys at once);
    /// ignored while the popup is open.
    void BoostUpgradeShow();
    /// A tap on an upgrade button switched off for its price: the warning, and maybe a promotion.
    void RefuseUnaffordableUpgrade();
    /// Buys the milestone purchase without the popup.
    void BoostUpgrade();
    /// The expansion button.
    void Expand();
    /// The icon: opens the generator information popup (not while it is open).
    void ShowGeneratorInfo();

    void SetLevelValues();
    void SetUpgradeValues();
    void SetButtonInteractable();
    void SetCollect();

    Economy::Expansions::GeneratorExpansionsController* ExpandGenerator() const;

    Platform::UI::Button* UpgradeButton() const { return _upgradeButton.Get(); }

    Platform::UI::Button* BoostUpgradeButton() const { return _boostUpgradeButton.Get(); }

    Platform::UI::Button* ExpandButton() const { return _expandButton.Get(); }

    Platform::UI::EventTrigger* FishInteractor() const { return _fishInteractor.Get(); }

    /// Whether the milestone bar follows the rate milestones (else the power ones), its value and
    /// whether it shows the completed look, as last set.
    Platform::UI::Slider* LevelSlider() const { return _levelSlider.Get(); }

    bool LevelSliderCompleted() const;

    /// The last collected amount as text.
    const std::string& SoftCurrencyFormatted() const { return _softCurrencyFormatted; }

    bool LevelMultiplierEffectActive() const { return _levelMultiplierEffectActive; }

    /// How many milestone effects played since the panel was made.
    int LevelMultiplierEffectsPlayed() const { return _levelMultiplierEffectsPlayed; }

    /// The milestone bar for a level between the last milestone and the next: the fraction done,
    /// or a negative value when the bar reads complete (one level before the milestone).
    static float MilestoneFraction(uint32_t level, uint32_t last, uint32_t next);

    // The tank's fishes swim under the floor's fishes object, on the floor's sorting.
    Platform::Transform& FishesParent() override;
    int32_t SortingLayerId() const override;
    int SortingOrder() const override;

    Platform::Sink<Platform::Vector2> OnFishTouchDown() override
    {
        return Platform::Sink<Platform::Vector2>(_onFishTouchDown);
    }

    /// Plays the oldest of the panel's ripples at a world point (restarting it when it still
    /// plays), so that at most five play at once.
    void Touch(Platform::Vector3 worldPoint) override;

    /// The ripples, the next one to play first.
    const std::deque<Platform::Ref<TouchFishEffect>>& TouchEffects() const { return _touchEffects; }

    WalkerCharactersSpawner* WalkerSpawner() const { return _walkerCharactersSpawner.Get(); }

    /// The collect bar's canvas: it sorts with the floor's world content, under the walkers.
    Platform::UI::Canvas* CollectCanvas() const { return _collectCanvas.Get(); }

    Game::TicketsOfficer* TicketsOfficer() const { return _ticketsOfficer.Get(); }

    GeneratorUpgradeTooltipController* UpgradeTooltip() const { return _upgradeTooltip.Get(); }

    const Economy::Generators::GeneratorModel* GeneratorModel() const override;
    int GeneratorIndex() const override;
    Economy::Improvements::GeneralImprovementsController* Improvements() const override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnCounterChange() override { SetButtonInteractable(); }

    void OnDestroy() override;

private:
    bool IsMilestonePurchase() const;
    void OnCurrencyStore();
    void OnCurrencyCollect(double amount);
    void OnUpgradeCostChange();
    void OnCanExpandChange(bool canExpand);
    void SetCountdown();
    void PlayLevelMultiplierEffect();
    /// The tank's centre across the panel: the collected amount rises over the tank.
    float TankCentreX() const;
    void ShowFloatingText(const std::string& text);
    void Warn();
    void SetName();
    void CreateTouchEffects(const GeneratorPanel& floor);
    void SortWorldContent(const GeneratorPanel& floor);
    void SetCollectCanvasLayer(int32_t layer);

    Platform::ComponentRef<Platform::UI::Label> _nameText;
    Platform::ComponentRef<Platform::UI::Image> _iconImage;
    Platform::ComponentRef<Platform::UI::Slider> _levelSlider;
    Platform::ObjectRef _levelSliderFillArea;
    /// The collected amount rising over the tank, while it shows.
    Platform::Ref<Platform::GameObject> _floatingAmount;
    Platform::ObjectRef _levelSliderCompletedArea;
    Platform::ComponentRef<Platform::UI::Label> _levelText;
    Platform::ComponentRef<Platform::UI::Label> _powerText;
    Platform::ComponentRef<Platform::UI::Label> _upgradeInfoText;
    Platform::ComponentRef<Platform::UI::Label> _upgradeCostText;
    Platform::ComponentRef<Platform::UI::Button> _upgradeButton;
    Platform::ComponentRef<Platform::UI::Button> _expandButton;
    Platform::ComponentRef<Platform::UI::Label> _boostUpgradeInfoText;
    Platform::ComponentRef<Platform::UI::Label> _boostUpgradeCostText;
    Platform::ComponentRef<Platform::UI::Button> _boostUpgradeButton;
    AffordableLook _upgradeLook;
    AffordableLook _boostUpgradeLook;
    Platform::ComponentRef<Platform::UI::Slider> _nextCollectSlider;
    Platform::ObjectRef _nextCollectSliderFillArea;
    Platform::ObjectRef _nextCollectConstantFillArea;
    Platform::ComponentRef<Platform::UI::Label> _nextCollectText;
    Platform::ObjectRef _collectPanel;
    Platform::ComponentRef<Platform::UI::Image> _facadeImage;
    Platform::ComponentRef<Platform::UI::Image> _topShelfImage;
    Platform::ComponentRef<Platform::UI::Image> _bottomShelfImage;
    Platform::ComponentRef<Platform::UI::EventTrigger> _fishInteractor;
    Platform::ComponentRef<Platform::UI::Image> _levelMultiplierFlash;
    Platform::ComponentRef<WalkerCharactersSpawner> _walkerCharactersSpawner;
    Platform::ComponentRef<Platform::UI::Canvas> _collectCanvas;
    Platform::ComponentRef<Game::TicketsOfficer> _ticketsOfficer;
    Platform::ComponentRef<GeneratorUpgradeTooltipController> _upgradeTooltip;
    const Platform::SceneLayout* _touchEffectPrefab = nullptr;
    std::deque<Platform::Ref<TouchFishEffect>> _touchEffects;
    double _currencyCache = -1.0;
    std::string _softCurrencyFormatted;
    Platform::Ref<Platform::UI::Button> _currentButton;
    bool _levelMultiplierEffectActive = false;
    int _levelMultiplierEffectsPlayed = 0;
    std::vector<Platform::Subscription> _subscriptions;
    /// The countdown changed since it was last written.
    bool _countdownDue = false;
    Platform::ScheduleHandle _effectEnd;
    Platform::Event<Platform::Vector2> _onFishTouchDown;
};

} // namespace Game
