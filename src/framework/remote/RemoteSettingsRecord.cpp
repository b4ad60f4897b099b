/*
 * Carries a feature's remote settings from downloader to parsed document in two steps: fetch the
 * text, then check and parse it. An empty text passes from the first to the second without an
 * error, so callers can chain them without a test between.
 */
#include "framework/remote/RemoteSettingsRecord.h"

#include "framework/log/Log.h"
#include "framework/remote/RemoteConfig.h"

namespace Framework {

std::string RemoteSettingsRecord::Text(
    const RemoteConfig* remote, bool useRemoteConfig, std::string_view moduleKey, std::string_view logClass,
    std::string_view settingsKey)
{
    if (!useRemoteConfig)
    {
        return {};
    }
    if (remote == nullptr)
    {
        Log::Warn(logClass, "{0}: remote configuration is on but no downloader is set", settingsKey);
        return {};
    }
    return remote->GetStringValue(std::string(moduleKey) + "Settings");
}

std::optional<Platform::JsonDocument> RemoteSettingsRecord::Parse(
    std::string_view json, size_t maxLength, std::string_view logClass, std::string_view settingsKey,
    std::string_view what)
{
    if (json.empty())
    {
        return std::nullopt;
    }
    // Checked ahead of the parser, so the work done on remote text stays bounded by the caller's
    // limit.
    if (json.size() > maxLength)
    {
        Log::Error(logClass, "{0}: {1} is too long; the asset's values are kept", settingsKey, what);
        return std::nullopt;
    }
    std::string error;
    auto document = Platform::JsonDocument::Parse(json, error);
    // The parse result is tested first because `Root` needs a document; valid JSON such as an
    // array is refused by the second test.
    if (!document || !document->Root(std::string(settingsKey)).IsObject())
    {
        Log::Error(
            logClass, "{0}: {1} is not a JSON object ({2}); the asset's values are kept", settingsKey, what, error);
        return std::nullopt;
    }
    return document;
}

} // namespace Framework
