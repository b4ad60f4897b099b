#pragma once

#include "game/scene/screens/Popup.h"

namespace Screens::Events {

/// "Leaving?": the popup the back key opens when no screen is open. Its main button quits the
/// game through the usual quit, which saves everything first; the close button and the back key
/// close it. Template: `assets/screens/ExitConfirmation.json`.
class ExitConfirmation final : public Game::Popup
{
public:
    /// The main button: quits the game.
    void Confirm();
};

} // namespace Screens::Events
