#pragma once

#include "framework/remote/IRemoteConfigProvider.h"
#include "platform/scene/DataAsset.h"

namespace Platform {
class RemoteConfigValue;
}

namespace Framework {

/// The remote-configuration provider on the platform's remote-configuration service
/// (`Platform::Engine::RemoteConfig()`). A data asset; fields: "_useDefaultCacheDuration"
/// (bool, true: the service's own minimum fetch interval), "_cacheDuration" (whole seconds, 0),
/// "_fetchTimeout" (seconds, 30: start-up goes on without new values after that long).
/// Every read logs "<key> got as <source>". Main thread only.
class AppServicesRemoteConfigProvider final : public Platform::DataAsset, public IRemoteConfigProvider
{
public:
    static constexpr double kDefaultFetchTimeout = 30.0;

    void Deserialize(const Platform::FieldReader& fields) override;

    bool UseDefaultCacheDuration() const { return _useDefaultCacheDuration; }

    void SetUseDefaultCacheDuration(bool use) { _useDefaultCacheDuration = use; }

    int CacheDuration() const { return _cacheDuration; }

    void SetCacheDuration(int seconds) { _cacheDuration = seconds < 0 ? 0 : seconds; }

    double FetchTimeout() const { return _fetchTimeout; }

    void SetFetchTimeout(double seconds);

    /// Fetches, logs truthfully whether the fetch succeeded, activates what was fetched and calls
    /// back once the fetched values are the ones reads answer, so that the settings set up next
    /// see them. Calls back exactly once, on the main thread, on a later frame, also on failure
    /// and when the service does not answer within the fetch timeout.
    void FetchConfig(Callback callback) override;

    /// Nothing to free: the service keeps its values.
    void Clean() override { }

    std::vector<uint8_t> GetByteArrayValue(std::string_view key) const override;
    std::string GetStringValue(std::string_view key) const override;
    bool GetBooleanValue(std::string_view key) const override;
    int GetIntegerValue(std::string_view key) const override;
    int64_t GetLongValue(std::string_view key) const override;
    float GetFloatValue(std::string_view key) const override;
    double GetDoubleValue(std::string_view key) const override;

    std::vector<uint8_t> GetByteArrayValue(std::string_view key, const std::vector<uint8_t>& fallback) const override;
    std::string GetStringValue(std::string_view key, const std::string& fallback) const override;
    bool GetBooleanValue(std::string_view key, bool fallback) const override;
    int GetIntegerValue(std::string_view key, int fallback) const override;
    int64_t GetLongValue(std::string_view key, int64_t fallback) const override;
    float GetFloatValue(std::string_view key, float fallback) const override;
    double GetDoubleValue(std::string_view key, double fallback) const override;

private:
    template <typename T>
    T ReadValue(std::string_view key, const T* fallback) const;

    bool _useDefaultCacheDuration = true;
    int _cacheDuration = 0;
    double _fetchTimeout = kDefaultFetchTimeout;
};

} // namespace Framework
