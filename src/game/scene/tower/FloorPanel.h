#pragma once

#include "game/scene/tower/IGeneratorPanel.h"
#include "game/scene/tower/TowerLook.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "toolkit/behaviours/Behaviours.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace Economy::Generators {
class Generator;
}

namespace Platform::UI {
class Image;
}

namespace Game {

class GeneratorPanel;
class GeneratorsView;
class PurchaseCounter;

/// What the closed and the opened panel of a floor share: the floor they belong to, their world
/// canvas (drawn through the tower camera, on the floor's canvas layer), their removal, and a
/// refresh whenever the purchase counter's shown value or its answer for the floor's price
/// changes. The counter is looked at only in an update after the currency, its display or the
/// floor's price reported a change, so a frame where none moved costs nothing. Main thread only.
class FloorPanel : public Toolkit::WorldBehaviour, public IGeneratorPanel
{
public:
    FloorPanel();

    Platform::UI::Canvas* Canvas() const override { return _canvas.Get(); }

    void SetCanvasSortingLayer(int32_t layer) override;
    void Destroy() override;

    GeneratorPanel* GetGeneratorPanel() const { return _generatorPanel.Get(); }

    Economy::Generators::Generator* Generator() const;
    GeneratorsView* Context() const;

protected:
    /// The first step of a panel's set-up: stores the floor, resolves the template's references,
    /// renders the canvas through the tower camera, puts it on the floor's canvas layer and starts
    /// following the counter's and the price's changes. False when the floor has no generator or
    /// no tower, and the panel then stays blank.
    bool AttachTo(GeneratorPanel& floor);
    /// Tints the panel's facade and shelves with the current location's colours.
    void TintWithLocation(Platform::UI::Image* facade, std::initializer_list<Platform::UI::Image*> shelves) const;
    /// Remembers what the counter showed when the panel last refreshed from it.
    void NoteCounter(const PurchaseCounter& counter, bool affordable);
    /// Called on the frame the counter's shown value or its answer for the price changed.
    virtual void OnCounterChange() = 0;

    void Update() override;

    Platform::ComponentRef<Platform::UI::Canvas> _canvas;
    Platform::Ref<GeneratorPanel> _generatorPanel;

private:
    /// Follows every change that can move the counter's shown value or its answer for the price.
    void WatchCounter(Economy::Generators::Generator& generator, PurchaseCounter& counter);

    double _shownCounter = -1.0;
    std::optional<bool> _shownAffordable;
    /// Something the counter's answer depends on may have moved since the last update looked.
    bool _counterMayHaveChanged = true;
    std::vector<Platform::Subscription> _counterWatch;
};

} // namespace Game
