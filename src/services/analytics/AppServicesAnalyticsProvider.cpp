/*
 * Collects an event's named values and passes the event to the platform's analytics once the
 * app-services connection is up. A caller takes a wrapper from GetParametersWrapper, fills it
 * through Add and hands it to SendEvent, which turns it into service parameters. While the
 * connection exists but is down, each event waits in _held with its own subscription and re-enters
 * SendEvent on the change to Connected. Setup only reports readiness through _onSetup; SendEvent
 * checks the connection itself and does not depend on that result.
 */
#include "services/analytics/AppServicesAnalyticsProvider.h"

#include "framework/log/Log.h"
#include "platform/services/PlatformServices.h"
#include "services/connections/AppServicesConnection.h"

#include <locale>
#include <sstream>

namespace Services::Analytics {

namespace {
constexpr std::string_view kLogClass = "AppServicesAnalyticsProvider";

// The classic locale keeps the decimal point whatever the global locale is, so 0.5 never becomes
// "0,5". The stream's default of six significant digits applies: 1234567.0 reads "1.23457e+06" in
// this text, while GetParameters passes the full double.
std::string ValueText(const AppServicesParametersWrapper::Value& value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    std::visit([&out](const auto& v) { out << v; }, value);
    return out.str();
}
} // namespace

bool AppServicesParametersWrapper::Insert(const std::string& name, Value value)
{
    for (const auto& entry : _parameters)
    {
        if (entry.first == name)
        {
            Framework::Log::Error(kLogClass, "The parameter '{0}' is there already", name);
            return false;
        }
    }
    _parameters.emplace_back(name, std::move(value));
    return true;
}

bool AppServicesParametersWrapper::Add(const std::string& name, const std::string& value)
{
    return Insert(name, value);
}

bool AppServicesParametersWrapper::Add(const std::string& name, bool value)
{
    return Insert(name, int32_t{value ? 1 : 0});
}

bool AppServicesParametersWrapper::Add(const std::string& name, int value)
{
    return Insert(name, int32_t{value});
}

bool AppServicesParametersWrapper::Add(const std::string& name, double value)
{
    return Insert(name, value);
}

std::vector<Platform::AnalyticsParameter> AppServicesParametersWrapper::GetParameters() const
{
    std::vector<Platform::AnalyticsParameter> parameters;
    parameters.reserve(_parameters.size());
    for (const auto& [name, value] : _parameters)
    {
        Platform::AnalyticsParameter parameter{name, std::string()};
        if (const auto* text = std::get_if<std::string>(&value))
        {
            parameter.value = *text;
        }
        else if (const auto* whole = std::get_if<int32_t>(&value))
        {
            parameter.value = int64_t{*whole};
        }
        else
        {
            // Only double is left of the three alternatives; if Value gained a fourth, std::get
            // would throw std::bad_variant_access here for it.
            parameter.value = std::get<double>(value);
        }
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

std::string AppServicesParametersWrapper::ToString() const
{
    std::string text;
    for (const auto& [name, value] : _parameters)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        text += "[" + name + ", " + ValueText(value) + "]";
    }
    return text;
}

AppServicesAnalyticsProvider::AppServicesAnalyticsProvider(Connections::AppServicesConnection* appServices)
    : _appServices(appServices)
{ }

bool AppServicesAnalyticsProvider::IsSetup() const
{
    const auto* connection = _appServices.Get();
    return connection != nullptr && connection->IsConnected();
}

void AppServicesAnalyticsProvider::Setup()
{
    auto* connection = _appServices.Get();
    if (connection == nullptr)
    {
        Framework::Log::Error(kLogClass, "There is no app-services connection; events are held");
        _onSetup.Raise(false);
        return;
    }
    if (connection->IsConnected())
    {
        _onSetup.Raise(true);
        return;
    }
    // Answers with the next state change only: a state other than Connected raises false, and a
    // later connect raises nothing until Setup is called again.
    _setupSubscription = connection->OnConnectStateChange().Subscribe([this](Framework::EConnectState state) {
        _setupSubscription.Reset();
        _onSetup.Raise(state == Framework::EConnectState::Connected);
    });
}

void AppServicesAnalyticsProvider::SendEvent(
    const std::string& eventName, std::shared_ptr<IParametersWrapper> parameters)
{
    // A wrapper of another class gives null here, so its event goes out without parameters
    // although its text is still logged.
    auto* wrapper = dynamic_cast<AppServicesParametersWrapper*>(parameters.get());
    const std::string text = parameters ? parameters->ToString() : std::string();
    auto* connection = _appServices.Get();
    if (connection != nullptr && connection->IsConnected())
    {
        Platform::PlatformServices::Current().Analytics().LogEvent(
            eventName, wrapper != nullptr ? wrapper->GetParameters() : std::vector<Platform::AnalyticsParameter>{});
    }
    else if (connection != nullptr)
    {
        // The list entry comes first because the handler needs an iterator to its own
        // subscription; std::list keeps that iterator valid while other events are added or
        // erased. The captured shared pointer keeps the wrapper alive until the event is sent.
        auto held = _held.emplace(_held.end());
        *held = connection->OnConnectStateChange().Subscribe(
            [this, held, eventName, parameters](Framework::EConnectState state) {
                if (state != Framework::EConnectState::Connected)
                {
                    return;
                }
                // Move the subscription out before erasing it: this handler runs inside it.
                Platform::Subscription done = std::move(*held);
                _held.erase(held);
                SendEvent(eventName, parameters);
            });
    }
    // A held event passes here twice, so it is logged once when held and again when it goes out.
    Framework::Log::Event(kLogClass, "{0} ({1})", eventName, text);
}

std::shared_ptr<IParametersWrapper> AppServicesAnalyticsProvider::GetParametersWrapper()
{
    return std::make_shared<AppServicesParametersWrapper>();
}

} // namespace Services::Analytics
