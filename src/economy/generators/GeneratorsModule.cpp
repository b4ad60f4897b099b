/*
 * Builds, starts and tears down the runtime objects of the tower. Set-up prepares the settings,
 * loads the record and then creates the objects in the order in which they read each other.
 * Initialisation measures the time away once and hands it to the controller and the offline
 * income. One teardown routine serves the stop, the destructor and a repeated set-up. Set-up and
 * initialisation both report completion through the scheduler's next frame, not from inside the
 * call.
 */
#include "economy/generators/GeneratorsModule.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsPersistenceManager.h"
#include "economy/generators/GeneratorsProgression.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>

namespace Economy::Generators {

namespace {
constexpr std::string_view kLogClass = "GeneratorsModule";
}

// Constructor and destructor are defined here because the header only forward-declares the classes
// held by unique_ptr, and deleting them needs their full definitions.
GeneratorsModule::GeneratorsModule() = default;

GeneratorsModule::~GeneratorsModule()
{
    DisposeRuntime();
}

void GeneratorsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void GeneratorsModule::SetSettings(GeneratorsSettings* settings)
{
    _settings.Set(settings);
}

const Framework::ModuleSettings* GeneratorsModule::BaseSettings() const
{
    return _settings.Get();
}

GeneratorsSettings& GeneratorsModule::Settings() const
{
    return _settings.OrDefault();
}

CurrencyController* GeneratorsModule::PurchaseCurrency() const
{
    return Settings().PurchaseCurrency();
}

CurrencyController* GeneratorsModule::CollectCurrency() const
{
    return Settings().CollectCurrency();
}

void GeneratorsModule::RunSetup(Framework::Callback callback)
{
    // A repeated set-up first writes any pending save of the old tower and drops its objects, so
    // the new record is not loaded beside a live old one.
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no settings; the tower is empty", Key());
    }
    GeneratorsSettings& settings = Settings();
    settings.Setup(*this);
    _lifeToken = std::make_shared<const bool>(true);
    _persistence = std::make_unique<GeneratorsPersistenceManager>(*this, settings);
    _controller = std::make_unique<GeneratorsController>(*this);
    _controller->SetData();
    // The constructor computes the minimum from the generators' levels, so it must follow SetData;
    // earlier, it would miss the saved levels.
    _progression = std::make_unique<GeneratorsProgression>(*this);
    _offline = std::make_unique<OfflineGeneratorsController>(*this);
    _controller->SetProgressionValues();
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void GeneratorsModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        // The coins and the tower's timestamp, which the offline income is measured from, always
        // reach the disk together: neither can be lost or paid twice by a crash between them.
        if (CurrencyController* currency = Settings().CollectCurrency();
            currency != nullptr && currency->Context() != nullptr && currency->Context()->Persistence() != nullptr)
        {
            _persistence->PairWith(*currency->Context()->Persistence());
        }
        // One measure of the time away serves the countdowns and the payment at the end of loading.
        float away = _persistence->TimeSinceLastSave();
        // This test has to precede the clamp: std::clamp returns NaN unchanged, because both of
        // its comparisons are false.
        if (!std::isfinite(away))
        {
            away = 0.0f;
        }
        _offline->SetTimeAwayAtStart(away);
        // Only the countdowns get the bounded time. With a maximum of 7200, 10000 seconds away
        // become 7200 and -50 become 0, while the offline controller was given the raw 10000 or
        // -50.
        const float countdown = std::clamp(away, 0.0f, Settings().MaxOfflineTime());
        _controller->Init(countdown);
        _offline->Init();
    }
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void GeneratorsModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void GeneratorsModule::DisposeRuntime()
{
    // Persistence is disposed first because its pending save reads the levels and countdowns
    // through Controller(). Null checks make a second call, such as the destructor after Stop, do
    // nothing.
    if (_persistence)
    {
        _persistence->Dispose();
    }
    if (_offline)
    {
        _offline->Dispose();
    }
    if (_controller)
    {
        _controller->Dispose();
    }
    _lifeToken.reset();
    _persistence.reset();
    _offline.reset();
    _progression.reset();
    _controller.reset();
}

} // namespace Economy::Generators
