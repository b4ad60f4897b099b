/*
 * Keeps the player's acceptance as a preference flag and hands it to the first-time flow as a
 * step, whichever of the two is ready last. Closing the visible popup stores the flag and tries
 * the step at once. If the flow does not stand at `Load_OK` then, that try does nothing, and the
 * gate tries again from its own start or when `Load_OK` is registered.
 */
#include "screens/events/TermsOfUse.h"

#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateModule.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/Preferences.h"
#include "platform/scene/GameObject.h"

namespace Screens::Events {

namespace {
using EStep = Game::FtueStateController::EFirstTimeFlowStep;

/// Takes the step when the flow stands just before it (the controller refuses any other).
void RegisterStep(std::string_view gameStateKey)
{
    auto* gameState = dynamic_cast<Game::GameStateModule*>(Framework::ModulesManager::Get(gameStateKey));
    if (gameState == nullptr || gameState->FtueState() == nullptr)
    {
        return;
    }
    // At any other step the call does nothing, so callers may try early or more than once.
    if (Game::FtueStateController::CurrentFirstTimeFlowStep() == EStep::Load_OK)
    {
        gameState->FtueState()->RegisterFirstTimeFlowStep(EStep::AcceptTermsOfUse, true);
    }
}
} // namespace

bool TermsOfUse::IsAccepted()
{
    return Platform::Engine::Current().GetPreferences().GetInt(kAcceptedKey, 0) != 0;
}

void TermsOfUse::Accept(std::string_view gameStateKey)
{
    auto& preferences = Platform::Engine::Current().GetPreferences();
    // The flag is stored before the step is tried, because the gate relies on it to make up for a
    // try that came too early, even in a later session.
    preferences.SetInt(kAcceptedKey, 1);
    (void)preferences.Save();
    RegisterStep(gameStateKey);
}

void TermsOfUse::Hide()
{
    // Hiding a popup that is not showing is no answer and must not store an acceptance.
    if (IsVisible())
    {
        Accept(_gameState);
    }
    Popup::Hide();
}

void TermsOfUse::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    fields.Read("_gameState", _gameState);
}

void TermsOfUseGate::Start()
{
    if (!TermsOfUse::IsAccepted())
    {
        if (auto* view = GetGameObject().GetComponent<Game::ScreenView>())
        {
            view->Show();
        }
        else
        {
            Framework::Log::Error("TermsOfUseGate", "Its object has no screen view to open");
        }
    }
    _stepRegister = Game::FtueStateController::OnFirstTimeFlowStepRegister().Subscribe([this](EStep step) {
        if (step == EStep::Load_OK && TermsOfUse::IsAccepted())
        {
            // Not from inside the flow's own event.
            Platform::Engine::Current().GetScheduler().NextFrame([key = _gameState]() { RegisterStep(key); }, this);
        }
    });
    // A `Load_OK` registered before this start never reaches the listener above, so the step is
    // also tried directly.
    if (TermsOfUse::IsAccepted())
    {
        RegisterStep(_gameState);
    }
}

void TermsOfUseGate::OnDestroy()
{
    _stepRegister.Reset();
}

void TermsOfUseGate::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_gameState", _gameState);
}

} // namespace Screens::Events
