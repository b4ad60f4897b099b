#pragma once

#include "game/scene/tower/AffordableLook.h"
#include "game/scene/tower/FloorPanel.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"

#include <optional>
#include <string_view>

namespace Economy::Generators {
class Generator;
}

namespace Platform::UI {
class Button;
class Canvas;
class Image;
class Label;
} // namespace Platform::UI

namespace Game {

class GeneratorPanel;
class GeneratorsView;

/// The panel of a floor whose generator is not owned yet: its name, icon and price and the buy
/// button. Fields: "_canvas", "_purchaseNameText", "_purchaseIconImage", "_purchaseButton",
/// "_purchaseCostText", "_facadeImage", "_shelfImage" (objects of the panel's template). Main
/// thread only.
class ClosedGeneratorPanel final : public FloorPanel
{
public:
    /// The suffix colour of an affordable price.
    static constexpr std::string_view kAffordableSuffixColor = "DBFF00";

    void Init(GeneratorPanel& floor) override;
    void SetSortingLayer(int32_t layer) override;

    /// The buy button's action: buys level 1 when the counter shows enough, else warns.
    void Purchase();
    /// Refreshes the buy button and, when affordability changed, the price label.
    void SetLevelValues();

    Platform::UI::Button* PurchaseButton() const { return _purchaseButton.Get(); }

    Platform::UI::Label* PurchaseCostText() const { return _purchaseCostText.Get(); }

    /// How many times the price label was written (it changes only with affordability).
    int PriceWrites() const { return _priceWrites; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnCounterChange() override { SetLevelValues(); }

    void OnDestroy() override;

private:
    void SetName();

    Platform::ComponentRef<Platform::UI::Label> _purchaseNameText;
    Platform::ComponentRef<Platform::UI::Image> _purchaseIconImage;
    Platform::ComponentRef<Platform::UI::Button> _purchaseButton;
    AffordableLook _purchaseLook;
    Platform::ComponentRef<Platform::UI::Label> _purchaseCostText;
    Platform::ComponentRef<Platform::UI::Image> _facadeImage;
    Platform::ComponentRef<Platform::UI::Image> _shelfImage;
    std::optional<bool> _affordable;
    int _priceWrites = 0;
    Platform::Subscription _languageChange;
};

} // namespace Game
