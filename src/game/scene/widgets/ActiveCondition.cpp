/*
 * Start, or a caller of Init, asks the condition for a controller and starts it. If it is already
 * met the object is left alone; otherwise the object is deactivated and a subscription reactivates
 * it on completion. Release undoes a running wait, both before a new Init and on destruction.
 */
#include "game/scene/widgets/ActiveCondition.h"

#include "framework/config/ConfigRecords.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace Game {

void ActiveCondition::Start()
{
    if (_autoInit)
    {
        Init();
    }
}

void ActiveCondition::Init(Framework::ModulesManager* manager)
{
    _modulesManager = manager;
    Init();
}

void ActiveCondition::Init()
{
    // Ends any earlier wait first, so calling Init again never leaves two controllers or
    // subscriptions behind.
    Release();
    if (_enableCondition == nullptr)
    {
        return; // nothing to wait for
    }
    auto controller = _enableCondition->GetController();
    if (controller == nullptr)
    {
        return;
    }
    // Start returning true means the condition already holds, so the controller is disposed
    // without ever being stored.
    if (controller->Start())
    {
        controller->Dispose();
        return;
    }
    _conditionController = std::move(controller);
    GetGameObject().SetActive(false);
    Platform::Ref<ActiveCondition> self(this);
    _complete = _conditionController->OnComplete().Subscribe([self](Framework::IConditionController&) {
        ActiveCondition* widget = self.Get();
        if (widget == nullptr)
        {
            return;
        }
        // One completion is enough: the subscription ends here, while the controller stays held
        // until Release.
        widget->_complete.Reset();
        widget->GetGameObject().SetActive(true);
    });
}

void ActiveCondition::Release()
{
    // Unsubscribing comes first, so disposing the controller cannot call back into this widget.
    _complete.Reset();
    if (_conditionController != nullptr)
    {
        _conditionController->Dispose();
        _conditionController.reset();
    }
}

void ActiveCondition::OnDestroy()
{
    Release();
}

void ActiveCondition::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    if (fields.Has("_enableCondition"))
    {
        _enableCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_enableCondition"));
    }
    fields.Read("_autoInit", _autoInit);
}

} // namespace Game
