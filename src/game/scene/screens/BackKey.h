#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiAction.h"

namespace Game {

/// Answers the device's back key (Escape on a desktop): the screen stack goes back one screen
/// (`ViewManager::Back`); with no screen open, the template's "_onNothingOpen" bindings run (the
/// main scene asks whether to quit). While an `ExitLocked` is active the key does nothing here.
/// Main thread only.
class BackKey final : public Platform::Component
{
public:
    BackKey();

    /// What one press does (the frame's key read, or a test).
    void Press();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Update() override;

private:
    Platform::UI::UiAction _onNothingOpen;
};

} // namespace Game
