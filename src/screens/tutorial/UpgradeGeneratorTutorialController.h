#pragma once

#include "screens/tutorial/TutorialController.h"

namespace Game {
class CurrencyView;
class OpenedGeneratorPanel;
} // namespace Game

namespace Screens::Tutorial {

/// Closes the opening of the tower: once the player can afford the first tank's next level it
/// points at that floor's upgrade button; when the tank reaches level 2 a short story follows,
/// after which the overlay goes, the camera is free and every piece of the overlay is destroyed
/// (steps 14 and 15, which let the missions begin). Main thread only.
class UpgradeGeneratorTutorialController final : public TutorialController
{
protected:
    void Begin() override;
    void Unsubscribe() override;

private:
    void Point();
    void OnLevelChange(uint32_t level);
    void Upgraded();

    Platform::Ref<Game::OpenedGeneratorPanel> _generator0Panel;
    Platform::Ref<Game::CurrencyView> _generatorPurchaseCurrency;
    Platform::Subscription _currencyChange;
    Platform::Subscription _levelChange;
    Platform::Subscription _towerInitialize;
    Platform::Subscription _floorInit;
    bool _upgraded = false;
};

} // namespace Screens::Tutorial
