/*
 * Start decides when to evaluate the condition: at once, or after the modules have loaded, with
 * the button off meanwhile. Init then either enables the button or keeps a controller and
 * subscription that enable it on completion. SetButtonEnabled and Enabled both prefer a
 * StyledButton over the plain one, so the state is written to and read from the same component.
 */
#include "game/scene/widgets/EnableButtonCondition.h"

#include "framework/config/ConfigRecords.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "toolkit/buttons/StyledButton.h"

namespace Game {

void EnableButtonCondition::Start()
{
    if (!_autoInit)
    {
        return;
    }
    Framework::ModulesManager* manager = _modulesManager.Get();
    // Without a manager there is no load to wait for, so the condition is evaluated right away.
    if (manager == nullptr || manager->IsLoaded())
    {
        Init();
        return;
    }
    SetButtonEnabled(false);
    // The subscription captures this directly, which is why OnDestroy resets it. It ends itself
    // before Init, so loading triggers one evaluation.
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        _loadComplete.Reset();
        Init();
    });
}

void EnableButtonCondition::Init(Framework::ModulesManager* manager)
{
    _modulesManager = manager;
    Init();
}

void EnableButtonCondition::Init()
{
    // Drops the previous wait, so Init can be repeated after SetCondition or after the load event.
    Release();
    auto controller = _enableCondition != nullptr ? _enableCondition->GetController() : nullptr;
    // No condition, or one that gives no controller, means nothing holds the button back, so it is
    // switched on.
    if (controller == nullptr)
    {
        SetButtonEnabled(true);
        return;
    }
    if (controller->Start())
    {
        SetButtonEnabled(true);
        controller->Dispose();
        return;
    }
    _conditionController = std::move(controller);
    SetButtonEnabled(false);
    // The handler goes through a Ref, so a completion arriving after the widget is gone does
    // nothing.
    Platform::Ref<EnableButtonCondition> self(this);
    _complete = _conditionController->OnComplete().Subscribe([self](Framework::IConditionController&) {
        if (EnableButtonCondition* widget = self.Get())
        {
            widget->_complete.Reset();
            widget->SetButtonEnabled(true);
        }
    });
}

bool EnableButtonCondition::Enabled()
{
    if (auto* styled = GetGameObject().GetComponent<Toolkit::StyledButton>())
    {
        return styled->ButtonEnabled();
    }
    Platform::UI::Button* button = GetButton();
    return button != nullptr && button->Interactable();
}

Platform::UI::Button* EnableButtonCondition::GetButton()
{
    // The lookup is cached but repeated while the reference is empty, so a button that is added
    // later or replaced after being destroyed is still found.
    if (!_button)
    {
        _button = GetGameObject().GetComponent<Platform::UI::Button>();
    }
    return _button.Get();
}

void EnableButtonCondition::SetButtonEnabled(bool enabled)
{
    // The game's styled button when there is one, else the plain interface button.
    if (auto* styled = GetGameObject().GetComponent<Toolkit::StyledButton>())
    {
        styled->SetButtonEnabled(enabled);
        return;
    }
    if (Platform::UI::Button* button = GetButton())
    {
        button->SetInteractable(enabled);
    }
}

void EnableButtonCondition::Release()
{
    // The subscription goes before its controller, so Dispose cannot switch the button on through
    // the completion handler.
    _complete.Reset();
    if (_conditionController != nullptr)
    {
        _conditionController->Dispose();
        _conditionController.reset();
    }
}

void EnableButtonCondition::OnDestroy()
{
    _loadComplete.Reset();
    Release();
}

void EnableButtonCondition::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Framework::ModulesManager* manager = nullptr;
    // The manager is replaced only when the asset is read, so one set earlier through
    // SetModulesManager otherwise remains.
    if (fields.ReadAsset("_modulesManager", manager))
    {
        _modulesManager = manager;
    }
    if (fields.Has("_enableCondition"))
    {
        _enableCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_enableCondition"));
    }
    fields.Read("_autoInit", _autoInit);
}

} // namespace Game
