/*
 * Links a floor's panel to its floor and refreshes it only when the purchase counter gives a
 * different answer. `AttachTo` must succeed first, since the generator and the tower are both
 * reached through the stored floor. From then on the subscriptions merely set a flag and wake the
 * panel; `Update` compares the counter with what `NoteCounter` last stored and calls
 * `OnCounterChange` on a difference. A subclass's refresh has to call `NoteCounter`, or later
 * comparisons run against old values.
 */
#include "game/scene/tower/FloorPanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/prestige/Location.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/PurchaseCounter.h"
#include "platform/app/Engine.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

#include <string>

namespace Game {

FloorPanel::FloorPanel()
{
    WantUpdates(Platform::kUpdateEveryFrame);
}

Economy::Generators::Generator* FloorPanel::Generator() const
{
    GeneratorPanel* floor = _generatorPanel.Get();
    return floor != nullptr ? floor->Generator() : nullptr;
}

GeneratorsView* FloorPanel::Context() const
{
    GeneratorPanel* floor = _generatorPanel.Get();
    return floor != nullptr ? floor->Context() : nullptr;
}

bool FloorPanel::AttachTo(GeneratorPanel& floor)
{
    // Stored before anything else: `Generator` and `Context` both go through this reference and
    // return null without it.
    _generatorPanel = &floor;
    GeneratorsView* context = Context();
    if (Generator() == nullptr || context == nullptr)
    {
        return false;
    }
    TowerLook::RenderThrough(_canvas.Get(), context->DraggableCamera());
    SetCanvasSortingLayer(floor.CanvasSortingLayerId());
    WatchCounter(*Generator(), context->PurchaseCurrencyView());
    return true;
}

void FloorPanel::WatchCounter(Economy::Generators::Generator& generator, PurchaseCounter& counter)
{
    // Attaching again drops the earlier subscriptions, so one change is not reported twice; the
    // flag makes the first update look at the counter even if nothing has moved yet.
    _counterWatch.clear();
    _counterMayHaveChanged = true;
    WakeUpdates();
    auto mark = [this]() {
        _counterMayHaveChanged = true;
        // Asleep between changes: the panel has nothing to do in the frames between them.
        WakeUpdates();
    };
    if (Economy::CurrencyController* currency = counter.Currency())
    {
        _counterWatch.push_back(currency->OnChange().Subscribe([mark](double) { mark(); }));
        _counterWatch.push_back(currency->OnDisplayChange().Subscribe(mark));
    }
    // The price moves with the level, the levels bought at once and the price factors.
    _counterWatch.push_back(generator.OnLevelChange().Subscribe([mark](uint32_t) { mark(); }));
    _counterWatch.push_back(generator.OnNextUpgradeLevelsChange().Subscribe(mark));
    _counterWatch.push_back(generator.OnUpgradeCostMultiplierChange().Subscribe(mark));
}

void FloorPanel::TintWithLocation(
    Platform::UI::Image* facade, std::initializer_list<Platform::UI::Image*> shelves) const
{
    GeneratorsView* context = Context();
    Economy::Prestige::Location* location = context != nullptr ? context->CurrentLocation() : nullptr;
    if (location == nullptr)
    {
        return;
    }
    TowerLook::Tint(facade, location->FacadeColor());
    for (Platform::UI::Image* shelf : shelves)
    {
        TowerLook::Tint(shelf, location->ShelfColor());
    }
}

void FloorPanel::NoteCounter(const PurchaseCounter& counter, bool affordable)
{
    _shownCounter = counter.CurrencyValue();
    _shownAffordable = affordable;
}

void FloorPanel::Update()
{
    // The counter's answer can change with its shown value and with the currency under it; both
    // report their changes, and the look is settled here, at the panel's place in the frame.
    if (!_counterMayHaveChanged)
    {
        SleepUpdates();
        return;
    }
    // Cleared before the refresh, so a change reported while `OnCounterChange` runs sets it again
    // and gets its own look in the next update.
    _counterMayHaveChanged = false;
    Economy::Generators::Generator* generator = Generator();
    GeneratorsView* context = Context();
    if (generator == nullptr || context == nullptr)
    {
        return;
    }
    PurchaseCounter& counter = context->PurchaseCurrencyView();
    // Either difference is enough: with 50 shown and the price falling from 60 to 40 the value
    // stays, yet the answer turns from false to true. The empty `_shownAffordable` differs from
    // both answers, so a panel that has noted nothing yet is refreshed.
    if (counter.CurrencyValue() != _shownCounter || counter.CanSpend(generator->UpgradeCost()) != _shownAffordable)
    {
        OnCounterChange();
    }
}

void FloorPanel::SetCanvasSortingLayer(int32_t layer)
{
    if (Platform::UI::Canvas* canvas = _canvas.Get())
    {
        canvas->SetSortingLayerName(std::string(Platform::Render::RenderPipeline::CurrentLayers().NameOf(layer)));
    }
}

void FloorPanel::Destroy()
{
    Platform::Engine::Current().Destroy(GetGameObject());
}

} // namespace Game
