#pragma once

#include "platform/io/FieldReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Framework {

class RemoteConfig;

/// The record a feature's settings take from remote configuration: the text sent under
/// "<module key>Settings", bounded in length and parsed as one JSON object before any of it is
/// read. Main thread only.
class RemoteSettingsRecord final
{
public:
    RemoteSettingsRecord() = delete;

    /// The text sent for the module; empty when remote configuration is off, when nothing was
    /// sent, or without a downloader (a warning naming `settingsKey` under `logClass`).
    static std::string Text(
        const RemoteConfig* remote, bool useRemoteConfig, std::string_view moduleKey, std::string_view logClass,
        std::string_view settingsKey);

    /// The parsed record. Nothing for an empty text; a text longer than `maxLength` or one that is
    /// not a JSON object answers nothing, with an error naming `what` ("the remote schedule"), so
    /// that the asset keeps its values.
    static std::optional<Platform::JsonDocument> Parse(
        std::string_view json, size_t maxLength, std::string_view logClass, std::string_view settingsKey,
        std::string_view what);
};

} // namespace Framework
