#pragma once

#include "game/scene/tower/IGeneratorPanel.h"
#include "game/scene/tower/TowerLook.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "toolkit/behaviours/Behaviours.h"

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
class ClosedGeneratorPanel final : public Toolkit::WorldBehaviour, public IGeneratorPanel
{
public:
    /// The suffix colour of an affordable price.
    static constexpr std::string_view kAffordableSuffixColor = "DBFF00";

    ClosedGeneratorPanel();

    Platform::UI::Canvas* Canvas() const override { return _canvas.Get(); }

    void Init(GeneratorPanel& floor) override;
    void SetSortingLayer(int32_t layer) override;
    void SetCanvasSortingLayer(int32_t layer) override;
    void Destroy() override;

    /// The buy button's action: buys level 1 when the counter shows enough, else warns.
    void Purchase();
    /// Refreshes the buy button and, when affordability changed, the price label.
    void SetLevelValues();

    Platform::UI::Button* PurchaseButton() const { return _purchaseButton.Get(); }

    Platform::UI::Label* PurchaseCostText() const { return _purchaseCostText.Get(); }

    GeneratorPanel* GetGeneratorPanel() const { return _generatorPanel.Get(); }

    Economy::Generators::Generator* Generator() const;
    GeneratorsView* Context() const;

    /// How many times the price label was written (it changes only with affordability).
    int PriceWrites() const { return _priceWrites; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetName();

    Platform::Ref<Platform::UI::Canvas> _canvas;
    Platform::Ref<Platform::UI::Label> _purchaseNameText;
    Platform::Ref<Platform::UI::Image> _purchaseIconImage;
    Platform::Ref<Platform::UI::Button> _purchaseButton;
    Platform::Ref<Platform::UI::Label> _purchaseCostText;
    Platform::Ref<Platform::UI::Image> _facadeImage;
    Platform::Ref<Platform::UI::Image> _shelfImage;
    Platform::Ref<GeneratorPanel> _generatorPanel;
    TowerLook::LateRefs _refs;
    std::optional<bool> _affordable;
    double _shownCounter = -1.0;
    int _priceWrites = 0;
    Platform::Subscription _languageChange;
};

} // namespace Game
