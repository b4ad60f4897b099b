#pragma once

#include "framework/modules/ModuleSettings.h"
#include "platform/core/Object.h"

#include <string_view>
#include <vector>

namespace Framework {
class RemoteConfig;
}

namespace Engagement::DynamicInteractiveElements {

class DynamicInteractiveElementModel;
class DynamicInteractiveElementsModule;

/// The bonus objects' settings: the models and the wait between two elements. Fields:
/// "_elementsModels" (model asset names), "_waitingMinTime", "_waitingMaxTime" (seconds),
/// "_useRemoteConfig", "_remoteConfig" (the downloader asset), then the module settings' own.
/// Remote JSON under the module key followed by "Settings": {"waitingMinTime": s,
/// "waitingMaxTime": s, "elementsConfig": [{"key", "rewardConfig": {"type", "data"}, "chances",
/// "adMultiplierChance", "adMultiplierValue"}]}. Main thread only.
class DynamicInteractiveElementsSettings final : public Framework::ModuleSettings
{
public:
    static constexpr size_t kMaxRemoteText = size_t{64} * 1024;
    /// The longest wait data may ask for (a day).
    static constexpr float kMaxWaitingTime = 86400.0f;

    void Deserialize(const Platform::FieldReader& fields) override;

    std::vector<DynamicInteractiveElementModel*> ElementsModels() const;

    float WaitingMinTime() const { return _waitingMinTime; }

    float WaitingMaxTime() const { return _waitingMaxTime; }

    /// Applies the remote configuration once per process.
    void Setup(const DynamicInteractiveElementsModule& module);
    /// Applies a remote record. The whole record is checked first; nothing changes when any of
    /// it is bad (logged). A model without an entry gets weight 0 and is never picked. Answers
    /// whether it was applied.
    bool FromJson(std::string_view json);

    void SetModels(const std::vector<DynamicInteractiveElementModel*>& models);
    void SetWaitingTimes(float min, float max);
    void SetRemoteConfig(Framework::RemoteConfig* remote, bool use);

private:
    std::vector<Platform::Ref<DynamicInteractiveElementModel>> _elementsModels;
    float _waitingMinTime = 60.0f;
    float _waitingMaxTime = 120.0f;
    bool _useRemoteConfig = false;
    Platform::Ref<Framework::RemoteConfig> _remoteConfig;
    bool _isSetup = false;
};

} // namespace Engagement::DynamicInteractiveElements
