/*
 * Fills a settings asset from its fields; when no `_initCondition` record is present, the
 * condition already held stays in place.
 */
#include "framework/modules/ModuleSettings.h"

#include "framework/config/ConfigRecords.h"

namespace Framework {

void ModuleSettings::Deserialize(const Platform::FieldReader& fields)
{
    if (fields.Has("_initCondition"))
    {
        _initCondition = ConfigRecords::ReadCondition(fields.Child("_initCondition"));
    }
    fields.Read("_overrideViewKey", _overrideViewKey);
    fields.Read("_viewKey", _viewKey);
}

} // namespace Framework
