/*
 * Holds references to the economy, engagement and purchase modules and runs the lifetime of the
 * objects that track and save the game state. Set-up builds the persistence, then the manager and
 * the first-time-flow controller; initialisation starts the latter two, and both phases report
 * back on the next frame. Stop() saves before it takes anything down. The helpers receive this
 * module by reference and can reach the other features through its getters, so a missing feature
 * shows up as a null pointer.
 */
#include "game/state/GameStateModule.h"

#include "economy/boost/TemporaryBoostModule.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/prestige/PrestigeModule.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "framework/log/Log.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "game/state/GameStatePersistenceManager.h"
#include "game/state/GameStateSettings.h"
#include "game/state/InAppPurchasesGameState.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/purchases/InAppPurchasesModule.h"

namespace Game {

namespace {
constexpr std::string_view kLogClass = "GameStateModule";

// Leaves `out` as it was when the key is absent or the asset cannot be read. Testing Has() first
// means that ReadAsset() is never asked for a field that was not given.
template <typename T>
void ReadOptionalModule(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* module = nullptr;
    if (fields.Has(key) && fields.ReadAsset(key, module))
    {
        out = module;
    }
}
} // namespace

GameStateModule::GameStateModule() = default;

GameStateModule::~GameStateModule() = default;

// Null both without a generators module and when that module gives no collect currency, so callers
// need one test only.
Economy::CurrencyController* GameStateModule::GeneratorsIncomeCurrency() const
{
    const Economy::Generators::GeneratorsModule* generators = _generators.Get();
    return generators != nullptr ? generators->CollectCurrency() : nullptr;
}

Framework::ICondition* GameStateModule::InitCondition() const
{
    const GameStateSettings* settings = _settings.Get();
    return settings != nullptr ? settings->InitCondition() : nullptr;
}

// The settings' key replaces the module's own only when they ask for it; without settings the base
// key applies.
std::string GameStateModule::PersistenceKey() const
{
    const GameStateSettings* settings = _settings.Get();
    if (settings != nullptr && settings->OverridePersistenceKey())
    {
        return settings->PersistenceKey();
    }
    return Framework::Module::PersistenceKey();
}

// Must come before set-up to have an effect on saving, because RunSetup() builds the persistence
// from the settings it finds at that moment.
void GameStateModule::SetSettings(GameStateSettings* settings)
{
    _settings = settings;
}

// Like the setters below, this only stores the reference; a manager or controller that already
// exists is not told of the change.
void GameStateModule::SetGenerators(Economy::Generators::GeneratorsModule* generators)
{
    _generators = generators;
}

void GameStateModule::SetImproveGenerators(Economy::Improvements::GeneralImprovementsModule* improvements)
{
    _improveGenerators = improvements;
}

void GameStateModule::SetTemporaryBoost(Economy::Boost::TemporaryBoostModule* boost)
{
    _temporaryBoost = boost;
}

void GameStateModule::SetMissions(Engagement::Missions::MissionsModule* missions)
{
    _missions = missions;
}

void GameStateModule::SetDeals(Engagement::Deals::DealsModule* deals)
{
    _deals = deals;
}

void GameStateModule::SetSpecialEvents(Engagement::TimedEvents::TimerEventsModule* events)
{
    _specialEvents = events;
}

void GameStateModule::RunSetup(Framework::Callback callback)
{
    // Missing settings are logged but do not stop set-up: `_persistence` stays null while the
    // manager and controller are still built, which is why its later uses test it first.
    if (GameStateSettings* settings = _settings.Get())
    {
        _persistence = std::make_unique<GameStatePersistenceManager>(*this, *settings);
    }
    else
    {
        Framework::Log::Error(kLogClass, "{0} has no settings; the game state is not saved", Key());
    }
    // A view handed in through SetInAppPurchases() takes precedence; an own one is built only when
    // none was given and the purchases module is referenced. This happens before the manager and
    // controller are made, so they can find it through the module from the start.
    if (_inAppPurchases == nullptr && _inAppPurchasesModule)
    {
        _ownedPurchases = std::make_unique<InAppPurchasesGameState>(*_inAppPurchasesModule.Get());
        _inAppPurchases = _ownedPurchases.get();
    }
    _manager = std::make_unique<GameStateManager>(*this);
    _ftueStateController = std::make_unique<FtueStateController>(*this);
    if (_persistence)
    {
        _persistence->Clear();
    }
    // The work above is already done here, yet the callback waits for the next frame, so
    // RunSetup() returns before its caller is told. An empty callback is accepted.
    Platform::Engine::Current().GetScheduler().NextFrame(
        [callback = std::move(callback)]() {
            if (callback)
            {
                callback();
            }
        },
        this);
}

void GameStateModule::RunInit(Framework::Callback callback)
{
    if (_manager)
    {
        _manager->Init();
    }
    if (_ftueStateController)
    {
        _ftueStateController->Init();
    }
    // The controller is tested again inside the lambda because Stop() resets it, and a frame
    // passes in between.
    Platform::Engine::Current().GetScheduler().NextFrame(
        [this, callback = std::move(callback)]() {
            if (callback)
            {
                callback();
            }
            // After the module counts as initialised, so that the step is saved with it.
            if (_ftueStateController)
            {
                _ftueStateController->RegisterFirstTimeFlowStep(FtueStateController::EFirstTimeFlowStep::Load, true);
            }
        },
        this);
}

void GameStateModule::Stop()
{
    if (_persistence)
    {
        // Saves while the manager and controller still exist, before the base class stops and the
        // teardown begins.
        _persistence->Save();
    }
    Framework::Module::Stop();
    if (_manager)
    {
        _manager->Dispose();
        _manager.reset();
    }
    if (_ftueStateController)
    {
        _ftueStateController->Dispose();
        _ftueStateController.reset();
    }
    if (_ownedPurchases)
    {
        // Only a pointer to the owned view is cleared, so that it does not dangle after the reset;
        // a view handed in from outside stays set. With the pointer null again, a later set-up can
        // build a new view.
        if (_inAppPurchases == _ownedPurchases.get())
        {
            _inAppPurchases = nullptr;
        }
        _ownedPurchases.reset();
    }
    // Goes last, after the objects that can reach it through Persistence() are gone.
    if (_persistence)
    {
        _persistence->Dispose();
        _persistence.reset();
    }
}

void GameStateModule::Deserialize(const Platform::FieldReader& fields)
{
    Framework::Module::Deserialize(fields);
    GameStateSettings* settings = nullptr;
    if (fields.ReadAsset("_settings", settings))
    {
        _settings = settings;
    }
    else if (!fields.Has("_settings"))
    {
        fields.Error("the game-state module needs its \"_settings\"");
    }
    ReadOptionalModule(fields, "_generators", _generators);
    ReadOptionalModule(fields, "_improveGenerators", _improveGenerators);
    ReadOptionalModule(fields, "_prestige", _prestige);
    ReadOptionalModule(fields, "_temporaryBoost", _temporaryBoost);
    ReadOptionalModule(fields, "_missions", _missions);
    ReadOptionalModule(fields, "_deals", _deals);
    ReadOptionalModule(fields, "_specialEvents", _specialEvents);
    ReadOptionalModule(fields, "_inAppPurchasesModule", _inAppPurchasesModule);
}

} // namespace Game
