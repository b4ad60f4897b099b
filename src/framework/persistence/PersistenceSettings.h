#pragma once

#include "framework/modules/ModuleSettings.h"
#include "framework/persistence/IPersistenceProvider.h"

#include <string>

namespace Framework {

/// Settings of a feature that keeps a save file. Fields: "_persistenceProvider" (the provider
/// asset's name), "_overridePersistenceKey", "_persistenceKey", "_versionName" (the record
/// format's version in the file name), then the module settings' own.
class PersistenceSettings : public ModuleSettings
{
public:
    /// The provider named by the asset; null when none is named or the name is not a provider.
    IPersistenceProvider* PersistenceProvider() const { return _persistenceProvider; }

    bool OverridePersistenceKey() const { return _overridePersistenceKey; }

    const std::string& PersistenceKey() const { return _persistenceKey; }

    const std::string& VersionName() const { return _versionName; }

    /// False for a feature that runs without a save file.
    virtual bool UsePersistence() const { return true; }

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For settings made in code (tests, generated assets).
    void SetPersistenceProvider(IPersistenceProvider* provider) { _persistenceProvider = provider; }

    void SetPersistenceKey(bool overrideKey, std::string key)
    {
        _overridePersistenceKey = overrideKey;
        _persistenceKey = std::move(key);
    }

    void SetVersionName(std::string versionName) { _versionName = std::move(versionName); }

private:
    IPersistenceProvider* _persistenceProvider = nullptr;
    bool _overridePersistenceKey = false;
    std::string _persistenceKey;
    std::string _versionName;
};

} // namespace Framework
