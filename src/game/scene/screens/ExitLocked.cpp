/*
 * Polls the back key each frame and answers a press with the warning sound once loading is over.
 * BackKey stands down as soon as it finds this component, ready or not, so a press during loading
 * is silent.
 */
#include "game/scene/screens/ExitLocked.h"

#include "framework/modules/ModulesManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/audio/GameAudioController.h"

namespace Game {

ExitLocked::ExitLocked()
{
    WantUpdates(Platform::kUpdateEveryFrame);
}

void ExitLocked::Start()
{
    Framework::ModulesManager* manager = _modulesManager.Get();
    // Having no manager counts as loaded.
    if (manager == nullptr || manager->IsLoaded())
    {
        Init();
        return;
    }
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        // Loading is awaited once; later raises are not listened to.
        _loadComplete.Reset();
        Init();
    });
}

void ExitLocked::Update()
{
    if (!_ready || !Platform::Engine::Current().GetInput().KeyPressed(Platform::Input::EKey::Back))
    {
        return;
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayWarningSound();
    }
}

void ExitLocked::OnDestroy()
{
    // The handler captures this component and must not outlive it.
    _loadComplete.Reset();
}

void ExitLocked::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Framework::ModulesManager* manager = nullptr;
    if (fields.ReadAsset("_modulesManager", manager))
    {
        _modulesManager = manager;
    }
}

} // namespace Game
