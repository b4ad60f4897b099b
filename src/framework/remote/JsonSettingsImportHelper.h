#pragma once

#include "platform/scene/DataAsset.h"

#include <string_view>

namespace Framework {

/// The hook through which authoring tools import and export feature settings as JSON files. The
/// running game imports nothing and exports nothing.
class JsonSettingsImportHelper final
{
public:
    JsonSettingsImportHelper() = delete;

    /// Sets `config` to an empty record and answers false: there is no file to import in the game.
    template <typename TConfig>
    static bool TryImportFromJsonFile(const Platform::DataAsset& /*settings*/, TConfig& config)
    {
        config = TConfig{};
        return false;
    }

    /// Does nothing in the game.
    template <typename T>
    static void ExportToJsonFile(std::string_view /*name*/, const T& /*object*/)
    { }
};

} // namespace Framework
