#pragma once

#include "services/analytics/IAnalyticsProvider.h"

#include <functional>
#include <memory>
#include <string>

namespace Services::Analytics {

/// Where the game's analytics events go from code below the analytics subsystem (the advert
/// coordinator's reports): the scene's analytics manager while one runs, which adds the common
/// parameters; nothing is sent without one. Main thread only.
class GameAnalytics final
{
public:
    using Sender = std::function<void(const std::string& name, std::shared_ptr<IParametersWrapper> parameters)>;
    using WrapperFactory = std::function<std::shared_ptr<IParametersWrapper>()>;

    GameAnalytics() = delete;

    /// `owner` identifies the sender, so that only it clears it again.
    static void SetSender(const void* owner, Sender sender, WrapperFactory factory);
    static void ClearSender(const void* owner);

    static bool HasSender();
    /// A new set of parameters (null without a sender).
    static std::shared_ptr<IParametersWrapper> GetParametersWrapper();
    /// False when no sender runs.
    static bool SendEvent(const std::string& name, std::shared_ptr<IParametersWrapper> parameters);
};

} // namespace Services::Analytics
