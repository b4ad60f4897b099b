#pragma once

#include "framework/modules/Module.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace Economy {
class CurrencyController;

namespace Generators {
class GeneratorsModule;
}

namespace Improvements {
class GeneralImprovementsModule;
}

namespace Prestige {
class PrestigeModule;
}

namespace Boost {
class TemporaryBoostModule;
}
} // namespace Economy

namespace Engagement {
namespace Missions {
class MissionsModule;
}

namespace Deals {
class DealsModule;
}

namespace TimedEvents {
class TimerEventsModule;
}
} // namespace Engagement

namespace Services::Purchases {
class InAppPurchasesModule;
}

namespace Game {

class FtueStateController;
class GameStateManager;
class GameStatePersistenceManager;
class GameStateSettings;
class IGameStatePurchases;

/// Keeps the game state: builds its manager, its first-time-flow controller and its save file
/// at set-up, follows the other features from initialisation, and saves at every pause and at
/// stop. Fields: "_settings" (required), then the optional module references "_generators",
/// "_improveGenerators", "_prestige", "_temporaryBoost", "_missions", "_deals",
/// "_inAppPurchasesModule" (payer detection and the no-adverts repair) and "_specialEvents" (the
/// special events, whose scenes make `IsSpecialEvent` true); an empty one only turns off what
/// needs it. Main thread only.
class GameStateModule : public Framework::Module
{
public:
    GameStateModule();
    ~GameStateModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    GameStateSettings* Settings() const { return _settings.Get(); }

    Economy::Generators::GeneratorsModule* Generators() const { return _generators.Get(); }

    Economy::Improvements::GeneralImprovementsModule* ImproveGenerators() const { return _improveGenerators.Get(); }

    Economy::Prestige::PrestigeModule* Prestige() const { return _prestige.Get(); }

    Economy::Boost::TemporaryBoostModule* TemporaryBoost() const { return _temporaryBoost.Get(); }

    Engagement::Missions::MissionsModule* Missions() const { return _missions.Get(); }

    Engagement::Deals::DealsModule* Deals() const { return _deals.Get(); }

    Engagement::TimedEvents::TimerEventsModule* SpecialEvents() const { return _specialEvents.Get(); }

    /// The in-app purchases as the game state sees them; null when the game has none.
    IGameStatePurchases* InAppPurchases() const { return _inAppPurchases; }

    /// The generators' collect currency (the soft currency the tower produces); null without one.
    Economy::CurrencyController* GeneratorsIncomeCurrency() const;

    /// Exist from set-up until stop.
    GameStateManager* Manager() const { return _manager.get(); }

    FtueStateController* FtueState() const { return _ftueStateController.get(); }

    GameStatePersistenceManager* Persistence() const { return _persistence.get(); }

    Framework::ICondition* InitCondition() const override;
    std::string PersistenceKey() const override;
    void Stop() override;
    void Deserialize(const Platform::FieldReader& fields) override;

    /// For modules made in code (tests) and for the purchases feature, which hands in its view.
    void SetSettings(GameStateSettings* settings);

    void SetGenerators(Economy::Generators::GeneratorsModule* generators);
    void SetImproveGenerators(Economy::Improvements::GeneralImprovementsModule* improvements);
    void SetTemporaryBoost(Economy::Boost::TemporaryBoostModule* boost);
    void SetMissions(Engagement::Missions::MissionsModule* missions);
    void SetDeals(Engagement::Deals::DealsModule* deals);
    void SetSpecialEvents(Engagement::TimedEvents::TimerEventsModule* events);

    /// Observed, not owned: the purchases outlive the module or are handed in again as null.
    void SetInAppPurchases(IGameStatePurchases* purchases) { _inAppPurchases = purchases; }

protected:
    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    Platform::Ref<GameStateSettings> _settings;
    Platform::Ref<Economy::Generators::GeneratorsModule> _generators;
    Platform::Ref<Economy::Improvements::GeneralImprovementsModule> _improveGenerators;
    Platform::Ref<Economy::Prestige::PrestigeModule> _prestige;
    Platform::Ref<Economy::Boost::TemporaryBoostModule> _temporaryBoost;
    Platform::Ref<Engagement::Missions::MissionsModule> _missions;
    Platform::Ref<Engagement::Deals::DealsModule> _deals;
    Platform::Ref<Engagement::TimedEvents::TimerEventsModule> _specialEvents;
    IGameStatePurchases* _inAppPurchases = nullptr;
    Platform::Ref<Services::Purchases::InAppPurchasesModule> _inAppPurchasesModule;
    std::unique_ptr<IGameStatePurchases> _ownedPurchases;

    std::unique_ptr<GameStatePersistenceManager> _persistence;
    std::unique_ptr<GameStateManager> _manager;
    std::unique_ptr<FtueStateController> _ftueStateController;
};

} // namespace Game
