#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/scene/ComponentRef.h"

#include <string>

namespace Platform::UI {
class LocalizedText;
}

namespace Screens::Progress {

/// Tells the player that the tower could not move: nothing changed (and the map is usable
/// again), or the move was made but could not be saved yet, with a retry that writes it again
/// and goes on to the new location once it is on disk. Fields: "_infoText", "_retryButton"
/// (binds "PrestigeFailedScreen.Retry"), "_closeButton", "_mapView". Main thread only.
class PrestigeFailedScreen final : public Game::Popup
{
public:
    void Setup(const std::string& reasonTerm, bool prestiged);

    void Retry();

    /// The back key cannot leave a move half made: it retries.
    void Back() override { Retry(); }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::ComponentRef<Platform::UI::LocalizedText> _infoText;
    Platform::ObjectRef _retryButton;
    Platform::ObjectRef _closeButton;
    std::string _mapView = "Map";
    bool _prestiged = false;
};

} // namespace Screens::Progress
