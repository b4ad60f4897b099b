#include "game/scene/screens/BackKey.h"

#include "game/scene/screens/ExitLocked.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/audio/GameAudioController.h"

namespace Game {

BackKey::BackKey()
{
    WantUpdates(Platform::kUpdateEveryFrame);
}

void BackKey::Press()
{
    if (Platform::Engine::Current().FindObjectOfType<ExitLocked>() != nullptr)
    {
        return;
    }
    if (ViewManager::CurrentScreens().empty() && GameStateManager::IsTutorialActive())
    {
        // A tutorial is guiding the player over the tower: what would open here would sit under
        // its overlay, so the key is refused as the screen stack refuses it.
        if (auto* audio = Services::Audio::GameAudioController::Instance())
        {
            audio->PlayWarningSound();
        }
        return;
    }
    if (!ViewManager::Back())
    {
        _onNothingOpen.Invoke();
    }
}

void BackKey::Update()
{
    if (Platform::Engine::Current().GetInput().KeyPressed(Platform::Input::EKey::Back))
    {
        Press();
    }
}

void BackKey::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _onNothingOpen.Read(*this, fields, "_onNothingOpen");
}

} // namespace Game
