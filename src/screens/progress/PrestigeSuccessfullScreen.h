#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/scene/ComponentRef.h"

namespace Platform::UI {
class LocalizedText;
}

namespace Screens::Progress {

/// The welcome-back popup after a prestige: the keeper greets the player in the location the
/// tower now stands in, with the income bonus the shells give; the first prestige in a new
/// location says so. Fields: "_infoText". Main thread only.
class PrestigeSuccessfullScreen final : public Game::Popup
{
public:
    static constexpr const char* kInfoTerm = "Prestige_Successfull_Info";
    static constexpr const char* kWelcomeTerm = "Prestige_Successfull_Welcome";

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;

private:
    Platform::ComponentRef<Platform::UI::LocalizedText> _infoText;
};

} // namespace Screens::Progress
