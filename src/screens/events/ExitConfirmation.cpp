/*
 * Quits the current engine's application when the player confirms the popup.
 */
#include "screens/events/ExitConfirmation.h"

#include "platform/app/Engine.h"

namespace Screens::Events {

void ExitConfirmation::Confirm()
{
    Platform::Engine::Current().GetApplication().Quit();
}

} // namespace Screens::Events
