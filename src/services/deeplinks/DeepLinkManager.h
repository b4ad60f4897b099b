#pragma once

#include "framework/update/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <string>
#include <string_view>

namespace Framework {
class ModulesManager;
}

namespace Services::DeepLinks {

/// Recognises the game's deep links, the one the game was opened with (once per run, after the
/// scene's modules have loaded) and those that arrive while it runs, and announces them. Field:
/// "_modulesManager" (the scene's `ModulesManager` asset). Main thread only.
class DeepLinkManager final : public Framework::Singleton<DeepLinkManager>
{
public:
    static constexpr std::string_view kScheme = "tidemoor-idle://";
    static constexpr size_t kMaxUrlLength = 2048;

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetModulesManager(Framework::ModulesManager* manager);

    /// Raises the event of a recognised link; anything else is logged as a warning and ignored.
    void ProcessDeepLink(std::string_view url);

    Platform::Sink<> OnSalesDeepLink() { return Platform::Sink<>(_onSalesDeepLink); }

    Platform::Sink<> OnSpecialEventDeepLink() { return Platform::Sink<>(_onSpecialEventDeepLink); }

    /// Whether the launch link has been handled in this run.
    static bool StartDeepLinkProcessed();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ProcessStartDeepLink();

    Platform::Ref<Framework::ModulesManager> _modulesManager;
    Platform::Event<> _onSalesDeepLink;
    Platform::Event<> _onSpecialEventDeepLink;
    Platform::Subscription _loadSubscription;
    Platform::Subscription _deepLinkSubscription;
};

} // namespace Services::DeepLinks
