/*
 * Answers remote configuration reads from memory. A test fills the public map, and the string
 * reads look in it on every call, so an entry changed between two reads shows at the next one.
 * Reads of other types do not touch the map: they give back the caller's fallback, or zero, false
 * or empty when there is none.
 */
#pragma once

#include "framework/remote/IRemoteConfigProvider.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// Remote strings served from a map, as a fetched configuration would be; every other read
/// answers its default. Fetching completes at once.
class MapRemoteConfigProvider final : public Framework::IRemoteConfigProvider
{
public:
    std::map<std::string, std::string, std::less<>> strings;

    // The callback runs inside this call, so whatever it uses must be ready before fetching
    // starts.
    void FetchConfig(Framework::Callback callback) override { callback(); }

    void Clean() override { }

    std::vector<uint8_t> GetByteArrayValue(std::string_view) const override { return {}; }

    // A missing key reads as an empty string.
    std::string GetStringValue(std::string_view key) const override { return GetStringValue(key, {}); }

    bool GetBooleanValue(std::string_view) const override { return false; }

    int GetIntegerValue(std::string_view) const override { return 0; }

    int64_t GetLongValue(std::string_view) const override { return 0; }

    float GetFloatValue(std::string_view) const override { return 0.0f; }

    double GetDoubleValue(std::string_view) const override { return 0.0; }

    std::vector<uint8_t> GetByteArrayValue(std::string_view, const std::vector<uint8_t>& fallback) const override
    {
        return fallback;
    }

    // An entry holding an empty string counts as found and wins over the fallback.
    std::string GetStringValue(std::string_view key, const std::string& fallback) const override
    {
        auto it = strings.find(key);
        return it == strings.end() ? fallback : it->second;
    }

    bool GetBooleanValue(std::string_view, bool fallback) const override { return fallback; }

    int GetIntegerValue(std::string_view, int fallback) const override { return fallback; }

    int64_t GetLongValue(std::string_view, int64_t fallback) const override { return fallback; }

    float GetFloatValue(std::string_view, float fallback) const override { return fallback; }

    double GetDoubleValue(std::string_view, double fallback) const override { return fallback; }
};

} // namespace Testing
