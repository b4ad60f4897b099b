#pragma once

#include "screens/tutorial/TutorialController.h"

namespace Game {
class GeneratorPanel;
}

namespace Screens::Tutorial {

/// Follows the purchase tutorial: once the tower is built and the first tank holds coins, it
/// points at the tank until the player collects them. The overlay, the camera hold and the
/// lifted floor stay for the upgrade tutorial. Main thread only.
class CollectTutorialController final : public TutorialController
{
protected:
    void Begin() override;
    void Unsubscribe() override;

private:
    void TowerReady();
    void PanelReady();
    void PointAtTank();

    Platform::Ref<Game::GeneratorPanel> _generator0Panel;
    Platform::Subscription _towerInitialize;
    Platform::Subscription _panelCreate;
    Platform::Subscription _currencyStore;
    Platform::Subscription _currencyCollect;
};

} // namespace Screens::Tutorial
