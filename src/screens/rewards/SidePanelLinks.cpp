#include "screens/rewards/SidePanelLinks.h"

#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace Screens::Rewards {

SidePanelLink::~SidePanelLink() = default;

void SidePanelLink::Start()
{
    Refresh();
    Framework::Module* module = _module.Get();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        StartUnlock();
        return;
    }
    _moduleInitialize = module->OnInitialize().Subscribe([this]() {
        _moduleInitialize.Reset();
        StartUnlock();
    });
}

void SidePanelLink::StartUnlock()
{
    OnModuleReady();
    if (_unlockCondition == nullptr)
    {
        Unlock();
        return;
    }
    _unlockController = _unlockCondition->GetController();
    if (_unlockController == nullptr)
    {
        Unlock();
        return;
    }
    _unlockComplete = _unlockController->OnComplete().Subscribe([this](Framework::IConditionController&) { Unlock(); });
    if (_unlockController->Start())
    {
        Unlock();
        return;
    }
    Refresh();
}

void SidePanelLink::Unlock()
{
    if (_unlocked)
    {
        return;
    }
    _unlocked = true;
    _unlockComplete.Reset();
    if (_unlockController != nullptr)
    {
        _unlockController->Stop();
    }
    Refresh();
    _onUnlock.Raise(true);
}

void SidePanelLink::Refresh()
{
    if (Platform::Transform* panel = _panel.Get())
    {
        panel->GetGameObject().SetActive(_unlocked && WantsToShow());
    }
}

void SidePanelLink::OnDestroy()
{
    _moduleInitialize.Reset();
    _unlockComplete.Reset();
    if (_unlockController != nullptr)
    {
        _unlockController->Dispose();
        _unlockController.reset();
    }
}

void SidePanelLink::Deserialize(const Platform::FieldReader& fields)
{
    Framework::Module* module = nullptr;
    if (fields.Has("_module") && fields.ReadAsset("_module", module))
    {
        _module = module;
    }
    _panel.Read(fields, "_panel");
    if (fields.Has("_unlockCondition"))
    {
        _unlockCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_unlockCondition"));
    }
}

void SpinWheelSidePanelLink::ShowSpinWheel()
{
    s_onInteract.Raise();
    Game::ScreenView* view = Game::ScreenView::Find(_view);
    if (view == nullptr)
    {
        Framework::Log::Error("SpinWheelSidePanelLink", "No view of '{0}' in the scene", _view);
        return;
    }
    view->Show();
}

void SpinWheelSidePanelLink::Deserialize(const Platform::FieldReader& fields)
{
    SidePanelLink::Deserialize(fields);
    fields.Read("_view", _view);
}

} // namespace Screens::Rewards
