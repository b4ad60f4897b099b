/*
 * Turns a link's text into one of two events. Start subscribes to links that arrive while the game
 * runs and sends the launch link through the same ProcessDeepLink, at once or when the modules
 * have loaded. A static generation number, compared with the engine's, keeps a manager made again
 * in the same run from handling the launch link twice.
 */
#include "services/deeplinks/DeepLinkManager.h"

#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/ServicesText.h"

namespace Services::DeepLinks {

namespace {
constexpr std::string_view kLogClass = "DeepLinkManager";

/// The run in which the launch link was handled: one engine is one run of the game.
uint64_t s_startProcessedGeneration = 0;

// The search goes on from the last cut, so a match formed with the text before it stays: cutting
// "ab" from "aabb" leaves "ab". The part must not be empty, or the loop would not end.
void EraseAll(std::string& text, std::string_view part)
{
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    {
        text.erase(at, part.size());
    }
}
} // namespace

void DeepLinkManager::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Framework::ModulesManager* manager = nullptr;
    if (fields.ReadAsset("_modulesManager", manager))
    {
        _modulesManager = manager;
    }
}

void DeepLinkManager::SetModulesManager(Framework::ModulesManager* manager)
{
    _modulesManager = manager;
}

bool DeepLinkManager::StartDeepLinkProcessed()
{
    return Platform::Engine::HasCurrent() && s_startProcessedGeneration == Platform::Engine::Current().Generation();
}

void DeepLinkManager::Start()
{
    auto& application = Platform::Engine::Current().GetApplication();
    // Links that arrive during loading are processed at once; only the launch link waits for the
    // modules.
    _deepLinkSubscription = application.OnDeepLink().Subscribe([this](const std::string& url) {
        Framework::Log::Event(kLogClass, "Deep link received => {0}", PrintableText(url));
        ProcessDeepLink(url);
    });
    const std::string& launchUrl = application.LaunchUrl();
    if (StartDeepLinkProcessed() || launchUrl.empty())
    {
        return;
    }
    Framework::Log::Event(kLogClass, "Opened from deep link => {0}", PrintableText(launchUrl));
    auto* manager = _modulesManager.Get();
    if (manager == nullptr || manager->IsLoaded())
    {
        ProcessStartDeepLink();
        return;
    }
    _loadSubscription = manager->OnLoadComplete().Subscribe([this]() {
        _loadSubscription.Reset();
        ProcessStartDeepLink();
    });
}

void DeepLinkManager::ProcessStartDeepLink()
{
    // Marked before processing, so the event's handlers already see the link as handled, and an
    // unrecognised launch link counts as handled too.
    s_startProcessedGeneration = Platform::Engine::Current().Generation();
    ProcessDeepLink(Platform::Engine::Current().GetApplication().LaunchUrl());
}

void DeepLinkManager::ProcessDeepLink(std::string_view url)
{
    if (url.size() > kMaxUrlLength)
    {
        Framework::Log::Warn(kLogClass, "A deep link longer than {0} characters is ignored", kMaxUrlLength);
        return;
    }
    if (url.substr(0, kScheme.size()) != kScheme)
    {
        Framework::Log::Warn(kLogClass, "A deep link not of the game's scheme is ignored: {0}", PrintableText(url));
        return;
    }
    std::string path(url);
    // The scheme goes first because it contains slashes itself. Then slashes vanish wherever they
    // stand, so the scheme followed by "sales/" gives "sales", while "sales?x=1" matches no place.
    EraseAll(path, kScheme);
    EraseAll(path, "/");
    if (path == "sales")
    {
        _onSalesDeepLink.Raise();
    }
    else if (path == "special-event")
    {
        _onSpecialEventDeepLink.Raise();
    }
    else
    {
        Framework::Log::Warn(kLogClass, "A deep link to an unknown place is ignored: {0}", PrintableText(url));
    }
}

void DeepLinkManager::OnDestroy()
{
    // Both handlers capture this, so they must not outlive the component.
    _loadSubscription.Reset();
    _deepLinkSubscription.Reset();
}

} // namespace Services::DeepLinks
