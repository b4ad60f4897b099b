#pragma once

#include "framework/modules/ModuleInterfaces.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Framework {

/// A remote-configuration service as the game sees it: one fetch at start-up, then typed reads
/// by key. Reads without a default answer the service's value (an empty or zero value when it
/// has none); reads with a default answer the default unless the server sent the key. A value
/// that does not hold the requested type is a logged error and answers the default (or zero).
/// Main thread only.
class IRemoteConfigProvider
{
public:
    virtual ~IRemoteConfigProvider() = default;

    /// Fetches the remote values and makes them the ones reads answer. Calls back exactly once,
    /// on the main thread, also when the fetch failed.
    virtual void FetchConfig(Callback callback) = 0;
    /// Frees what the fetch kept once loading has ended.
    virtual void Clean() = 0;

    virtual std::vector<uint8_t> GetByteArrayValue(std::string_view key) const = 0;
    virtual std::string GetStringValue(std::string_view key) const = 0;
    virtual bool GetBooleanValue(std::string_view key) const = 0;
    virtual int GetIntegerValue(std::string_view key) const = 0;
    virtual int64_t GetLongValue(std::string_view key) const = 0;
    virtual float GetFloatValue(std::string_view key) const = 0;
    virtual double GetDoubleValue(std::string_view key) const = 0;

    virtual std::vector<uint8_t>
    GetByteArrayValue(std::string_view key, const std::vector<uint8_t>& fallback) const = 0;
    virtual std::string GetStringValue(std::string_view key, const std::string& fallback) const = 0;
    virtual bool GetBooleanValue(std::string_view key, bool fallback) const = 0;
    virtual int GetIntegerValue(std::string_view key, int fallback) const = 0;
    virtual int64_t GetLongValue(std::string_view key, int64_t fallback) const = 0;
    virtual float GetFloatValue(std::string_view key, float fallback) const = 0;
    virtual double GetDoubleValue(std::string_view key, double fallback) const = 0;
};

} // namespace Framework
