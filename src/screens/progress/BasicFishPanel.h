#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

namespace Economy::Improvements {
class Improvement;
}

namespace Economy::Generators {
class FishModel;
}

namespace Platform::UI {
class Button;
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Progress {

class FishesScreen;

/// One tile of the fishes tab: the fish a general improvement brings to its floor (or the
/// improvement of every floor with its factor), an info button and a buy button with the price,
/// green while it can be paid. A bought tile leaves the grid and destroys itself. Fields:
/// "_nameText", "_iconImage", "_iconContainerImage", "_globalImproveMultiplierText",
/// "_generatorIconImage", "_infoButton", "_infoButtonPanel", "_purchaseButton", "_priceText".
/// The buy button binds "BasicFishPanel.Purchase" (also as its disabled press, for the
/// warning), the info button "BasicFishPanel.ShowFishInfo". Main thread only.
class BasicFishPanel final : public Platform::Component
{
public:
    static constexpr const char* kAffordableColor = "#055E00";
    static constexpr const char* kGlobalImproveIcon = "GlobalImproveIcon";
    static constexpr const char* kBuySprite = "ButtonBuy";
    static constexpr const char* kDisabledSprite = "ButtonDisabled";

    void Setup(FishesScreen& screen, Economy::Improvements::Improvement& improvement);

    /// The buy button: buys the improvement when the screen is idle and the coins cover it;
    /// otherwise the warning and a promotion for the missing coins.
    void Purchase();

    /// The info button: the fish popup (or the improvement's, for every floor).
    void ShowFishInfo();

    /// The improvement shown, or null once bought.
    Economy::Improvements::Improvement* Improvement() const { return _improvement; }

    Platform::UI::Button* PurchaseButton() const { return _purchaseButton.Get(); }

    Platform::UI::Image* IconContainerImage() const { return _iconContainerImage.Get(); }

    void RefreshButtons();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void ImprovementApplied(int listIndex);
    void Warning();

    Platform::ComponentRef<Platform::UI::LocalizedText> _nameText;
    Platform::ComponentRef<Platform::UI::Image> _iconImage;
    Platform::ComponentRef<Platform::UI::Image> _iconContainerImage;
    Platform::ComponentRef<Platform::UI::Label> _globalImproveMultiplierText;
    Platform::ComponentRef<Platform::UI::Image> _generatorIconImage;
    Platform::ComponentRef<Platform::UI::Button> _infoButton;
    Platform::ComponentRef<Platform::Transform> _infoButtonPanel;
    Platform::ComponentRef<Platform::UI::Button> _purchaseButton;
    Platform::ComponentRef<Platform::UI::Label> _priceText;
    Platform::Ref<FishesScreen> _screen;
    Economy::Improvements::Improvement* _improvement = nullptr;
    Economy::Generators::FishModel* _fish = nullptr;
    Platform::Subscription _applied;
    Platform::Subscription _counterChange;
    Platform::Subscription _enableChange;
};

} // namespace Screens::Progress
