/*
 * Reads the save settings from data fields, turning the named asset into a provider pointer. The
 * settings' own fields come first, then the base class reads its own.
 */
#include "framework/persistence/PersistenceSettings.h"

#include "platform/io/FieldReader.h"

namespace Framework {

void PersistenceSettings::Deserialize(const Platform::FieldReader& fields)
{
    if (fields.Has("_persistenceProvider"))
    {
        Platform::DataAsset* asset = nullptr;
        if (fields.ReadAsset("_persistenceProvider", asset) && asset != nullptr)
        {
            // The asset type and the provider interface are separate, so a runtime cast finds out
            // whether the object is both. A mismatch leaves null, and saves then use the default
            // provider.
            _persistenceProvider = dynamic_cast<IPersistenceProvider*>(asset);
            if (_persistenceProvider == nullptr)
            {
                fields.Error("field '_persistenceProvider' names an asset that is not a persistence provider");
            }
        }
    }
    fields.Read("_overridePersistenceKey", _overridePersistenceKey);
    fields.Read("_persistenceKey", _persistenceKey);
    fields.Read("_versionName", _versionName);
    ModuleSettings::Deserialize(fields);
}

} // namespace Framework
