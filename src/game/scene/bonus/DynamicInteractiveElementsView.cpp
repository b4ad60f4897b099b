/*
 * Connects a scene component to the bonus module: Start waits for the module to be initialized if
 * need be, and Listen then passes this view to each model the controller invokes. Both
 * subscriptions capture this, so OnDestroy must reset them.
 */
#include "game/scene/bonus/DynamicInteractiveElementsView.h"

#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsController.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"
#include "platform/io/FieldReader.h"

namespace Game {

void DynamicInteractiveElementsView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Engagement::DynamicInteractiveElements::DynamicInteractiveElementsModule* module = nullptr;
    // A field that cannot be read leaves a module given through SetModule in place.
    if (fields.ReadAsset("_dynamicInteractiveElementsModule", module))
    {
        _module = module;
    }
}

void DynamicInteractiveElementsView::Start()
{
    if (_module == nullptr)
    {
        return;
    }
    // A module initialized before this scene started is listened to at once, without waiting for
    // its notice.
    if (_module->IsInitialized())
    {
        Listen();
        return;
    }
    _initialized = _module->OnInitialize().Subscribe([this]() {
        _initialized.Reset();
        Listen();
    });
}

void DynamicInteractiveElementsView::Listen()
{
    if (_module == nullptr || _module->Controller() == nullptr)
    {
        return;
    }
    _invoke = _module->Controller()->OnInvoke().Subscribe(
        [this](Engagement::DynamicInteractiveElements::DynamicInteractiveElementModel& model) {
            model.InvokePrefab(*this);
        });
}

void DynamicInteractiveElementsView::OnDestroy()
{
    _initialized.Reset();
    _invoke.Reset();
}

} // namespace Game
