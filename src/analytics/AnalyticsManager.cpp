#include "analytics/AnalyticsManager.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/log/Log.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "platform/io/FieldReader.h"
#include "services/analytics/AppServicesAnalyticsProvider.h"
#include "services/analytics/GameAnalytics.h"
#include "services/connections/AppServicesConnection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Analytics {

namespace {
constexpr std::string_view kLogClass = "AnalyticsManager";

template <typename T>
void ReadAsset(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* asset = nullptr;
    if (fields.ReadAsset(key, asset))
    {
        out = asset;
    }
}

void Check(bool added, std::string_view name)
{
    if (!added)
    {
        Framework::Log::Warn(kLogClass, "The parameter {0} was already set", name);
    }
}
} // namespace

AnalyticsManager::AnalyticsManager() = default;

AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Deserialize(const Platform::FieldReader& fields)
{
    Platform::Component::Deserialize(fields);
    ReadAsset(fields, "_appServices", _appServices);
    ReadAsset(fields, "_prestigeModule", _prestigeModule);
    ReadAsset(fields, "_hardCurrency", _hardCurrency);
    ReadAsset(fields, "_ticketCurrency", _ticketCurrency);
}

int32_t AnalyticsManager::ClampedAmount(double amount)
{
    if (std::isnan(amount))
    {
        return 0;
    }
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(amount), kLow, kHigh));
}

void AnalyticsManager::SetProvider(std::unique_ptr<Services::Analytics::IAnalyticsProvider> provider)
{
    _provider = std::move(provider);
}

void AnalyticsManager::Start()
{
    if (!_provider)
    {
        _provider = std::make_unique<Services::Analytics::AppServicesAnalyticsProvider>(_appServices.Get());
    }
    // Whatever the outcome, events go the same way: the provider holds them until it can send.
    _setup = _provider->OnSetup().Subscribe([this](bool) { _setup = {}; });
    _provider->Setup();
    Services::Analytics::GameAnalytics::SetSender(
        this,
        [this](const std::string& name, std::shared_ptr<Services::Analytics::IParametersWrapper> parameters) {
            SendEvent(name, std::move(parameters));
        },
        [this]() { return GetParametersWrapper(); });
}

void AnalyticsManager::OnDestroy()
{
    _setup = {};
    Services::Analytics::GameAnalytics::ClearSender(this);
}

std::shared_ptr<Services::Analytics::IParametersWrapper> AnalyticsManager::GetParametersWrapper()
{
    if (!_provider)
    {
        return std::make_shared<Services::Analytics::AppServicesParametersWrapper>();
    }
    return _provider->GetParametersWrapper();
}

void AnalyticsManager::SetCommonParams(std::shared_ptr<Services::Analytics::IParametersWrapper>& parameters) const
{
    if (!parameters)
    {
        parameters = _provider ? _provider->GetParametersWrapper()
                               : std::make_shared<Services::Analytics::AppServicesParametersWrapper>();
    }
    if (const Economy::CurrencyController* hard = _hardCurrency.Get())
    {
        Check(parameters->Add(HARD_CURRENCY_BALANCE, hard->Value()), HARD_CURRENCY_BALANCE);
    }
    if (const Economy::CurrencyController* tickets = _ticketCurrency.Get())
    {
        Check(parameters->Add(TICKET_CURRENCY_BALANCE, tickets->Value()), TICKET_CURRENCY_BALANCE);
    }
    Check(parameters->Add(IS_SPECIAL_EVENT, Game::GameStateManager::IsSpecialEvent()), IS_SPECIAL_EVENT);
    const bool tutorial = static_cast<int>(Game::FtueStateController::CurrentFirstTimeFlowStep())
            < static_cast<int>(Game::FtueStateController::LastStep())
        || Game::GameStateManager::IsTutorialActive();
    Check(parameters->Add(IS_TUTORIAL, tutorial), IS_TUTORIAL);
    if (const Economy::Prestige::PrestigeModule* prestige = _prestigeModule.Get();
        prestige != nullptr && prestige->Controller() != nullptr)
    {
        Check(parameters->Add(AQUARIUM_LEVEL, prestige->Controller()->PrestigesCount() + 1), AQUARIUM_LEVEL);
    }
}

void AnalyticsManager::SendEvent(
    const std::string& name, std::shared_ptr<Services::Analytics::IParametersWrapper> parameters)
{
    SetCommonParams(parameters);
    if (_provider)
    {
        _provider->SendEvent(name, std::move(parameters));
    }
}

} // namespace Analytics
