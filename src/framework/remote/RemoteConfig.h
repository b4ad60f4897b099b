#pragma once

#include "framework/modules/Module.h"
#include "framework/remote/IRemoteConfigProvider.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Framework {

/// The start-up downloader of remote configuration: the modules manager runs its download step,
/// then feature settings read their overrides from it while they are set up. Fields:
/// "_provider" (the name of an `IRemoteConfigProvider` asset). Without a provider every read
/// answers its default (or zero) and the download calls back at once. Main thread only.
class RemoteConfig final : public Downloader
{
public:
    /// Remote settings text longer than this is refused.
    static constexpr size_t kMaxSettingsText = size_t{256} * 1024;

    void Deserialize(const Platform::FieldReader& fields) override;

    IRemoteConfigProvider* Provider() const { return _provider; }

    void SetProvider(IRemoteConfigProvider* provider) { _provider = provider; }

    /// Fetches through the provider. Calls back exactly once, on the main thread, also on failure.
    void Download(Callback callback) override;
    void Clean() override;

    std::vector<uint8_t> GetByteArrayValue(std::string_view key) const;
    std::string GetStringValue(std::string_view key) const;
    bool GetBooleanValue(std::string_view key) const;
    int GetIntegerValue(std::string_view key) const;
    int64_t GetLongValue(std::string_view key) const;
    float GetFloatValue(std::string_view key) const;
    double GetDoubleValue(std::string_view key) const;

    std::vector<uint8_t> GetByteArrayValue(std::string_view key, const std::vector<uint8_t>& fallback) const;
    std::string GetStringValue(std::string_view key, const std::string& fallback) const;
    bool GetBooleanValue(std::string_view key, bool fallback) const;
    int GetIntegerValue(std::string_view key, int fallback) const;
    int64_t GetLongValue(std::string_view key, int64_t fallback) const;
    float GetFloatValue(std::string_view key, float fallback) const;
    double GetDoubleValue(std::string_view key, double fallback) const;

    /// Applies the JSON object sent under "<moduleKey>Settings" over the settings asset, through
    /// the asset's own reading of its fields: fields the object leaves out keep their values.
    /// Answers whether an object was applied. Text that is not a JSON object is a logged error
    /// and leaves the asset as it was; fields of the wrong type are logged and keep their values.
    bool ApplySettingsOverride(std::string_view moduleKey, Platform::DataAsset& settings) const;

    /// Replaces `value` by the remote value under "<moduleKey>_<name>" when the server sent one;
    /// otherwise (or when the value is not of the type) `value` stays. A name that already starts
    /// with "_" is not given a second one.
    void OverrideValue(std::string_view moduleKey, std::string_view name, bool& value) const;
    void OverrideValue(std::string_view moduleKey, std::string_view name, int& value) const;
    void OverrideValue(std::string_view moduleKey, std::string_view name, int64_t& value) const;
    void OverrideValue(std::string_view moduleKey, std::string_view name, float& value) const;
    void OverrideValue(std::string_view moduleKey, std::string_view name, double& value) const;
    void OverrideValue(std::string_view moduleKey, std::string_view name, std::string& value) const;

    /// "<moduleKey>_<name>".
    static std::string ValueKey(std::string_view moduleKey, std::string_view name);

private:
    /// Logs an error when there is none.
    bool HasProvider() const;

    IRemoteConfigProvider* _provider = nullptr;
};

} // namespace Framework
