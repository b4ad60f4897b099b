#pragma once

#include "platform/core/Object.h"
#include "platform/io/FieldReader.h"

#include <memory>
#include <string_view>

namespace Framework {

/// Where a feature module keeps its settings asset. The asset is followed, so it reads as gone
/// once destroyed; a module without settings (a data fault its set-up logs) reads default
/// settings made on first use, so that it still runs on processable values. Main thread only.
template <typename TSettings>
class SettingsSlot final
{
public:
    /// The settings asset, or null when there is none.
    TSettings* Get() const { return _settings.Get(); }

    void Set(TSettings* settings) { _settings = settings; }

    /// Reads the asset named in `key`; false (the slot unchanged) when it names none of this type.
    bool Read(const Platform::FieldReader& fields, std::string_view key)
    {
        TSettings* settings = nullptr;
        if (!fields.ReadAsset(key, settings))
        {
            return false;
        }
        _settings = settings;
        return true;
    }

    /// The settings asset, else the default settings.
    TSettings& OrDefault() const
    {
        if (TSettings* settings = _settings.Get())
        {
            return *settings;
        }
        if (!_default)
        {
            _default = std::make_unique<TSettings>();
        }
        return *_default;
    }

private:
    Platform::Ref<TSettings> _settings;
    // A cache made on first read, hence mutable: reading settings does not change the module.
    mutable std::unique_ptr<TSettings> _default;
};

} // namespace Framework
