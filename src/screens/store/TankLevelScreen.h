#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "game/scene/tower/IMilestoneConfirmation.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <string>

namespace Platform::UI {
class Button;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Store {

/// The tank-level popup: confirms a floor's milestone upgrade and tells what it brings (the
/// income or the speed multiplier; a milestone that raises both by the same factor shows the
/// speed). Confirming lets a due interstitial ("int_UpgradeTank") play first, then buys exactly
/// one upgrade through the floor's panel and closes; a second confirm while the advert plays is
/// ignored, and a popup closed during the advert buys nothing. The tap area around the panel
/// ("_hideTrigger") closes it, but only from 1.5 s after the popup has opened, so that a tap meant
/// for the floor cannot dismiss it by accident. Fields: those of `Game::Popup`, "_hideTrigger",
/// "_title" (parameters "NAME", "LEVEL") and "_upgradesText" (term switched between
/// "TankLevel/IncomeMultiplier" and "TankLevel/SpeedMultiplier", parameter "MULTIPLIER").
/// Template: `assets/screens/TankLevel.json`.
class TankLevelScreen final : public Game::Popup, public Game::IMilestoneConfirmation
{
public:
    static constexpr double kAllowCloseDelay = 1.5;
    static constexpr const char* kInterstitialKey = "int_UpgradeTank";
    static constexpr const char* kIncomeTerm = "TankLevel/IncomeMultiplier";
    static constexpr const char* kSpeedTerm = "TankLevel/SpeedMultiplier";

    void SetPanel(Game::OpenedGeneratorPanel& panel) override;

    /// The panel being confirmed (null while closed).
    Game::OpenedGeneratorPanel* Panel() const { return _panel.Get(); }

    /// The confirm button.
    void Upgrade();

    void Hide() override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    void EndUpgrade(uint64_t opening);
    void FillTexts();
    void SetCloseAllowed(bool allowed);

    Game::ComponentLink<Platform::UI::Button> _hideTrigger;
    Game::ComponentLink<Platform::UI::LocalizedText> _title;
    Game::ComponentLink<Platform::UI::LocalizedText> _upgradesText;
    Platform::Ref<Game::OpenedGeneratorPanel> _panel;
    /// Counts the closings: an advert's end that belongs to an earlier opening buys nothing.
    uint64_t _closings = 0;
    bool _confirming = false;
    Platform::Tween::Sequence _closeDelay;
};

} // namespace Screens::Store
