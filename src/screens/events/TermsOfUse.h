#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>

namespace Screens::Events {

/// "Terms of use": the popup a new player answers before anything else. Closing it in any way
/// (its button or the back key) accepts the terms: the answer is kept under the preference
/// "TermsOfUseAccepted" and the first-time flow takes its step `AcceptTermsOfUse`, which every
/// tutorial after it waits for. Field: "_gameState" (module key, "GameState"). Template:
/// `assets/screens/TermsOfUse.json`.
class TermsOfUse final : public Game::Popup
{
public:
    static constexpr const char* kAcceptedKey = "TermsOfUseAccepted";

    /// The player accepted the terms in this or an earlier session.
    static bool IsAccepted();

    /// Keeps the acceptance and registers its step of the first-time flow (when the flow is
    /// there: a flow that has not finished loading takes it from `TermsOfUseGate` later).
    static void Accept(std::string_view gameStateKey);

    /// The button: accepts and closes.
    void Accept() { Hide(); }

    /// Every way of closing it accepts the terms.
    void Hide() override;

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    std::string _gameState = "GameState";
};

/// Sits on the popup's view in the main scene: opens the popup at every start until the terms are
/// accepted, and registers the first-time-flow step of an acceptance the flow missed (the popup
/// was answered before the game had finished loading, or the process ended in between), once the
/// flow reaches the step before it. Field: "_gameState" (module key, "GameState"). Main thread only.
class TermsOfUseGate final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::string _gameState = "GameState";
    Platform::Subscription _stepRegister;
};

} // namespace Screens::Events
