/*
 * Reads the base settings and then the location assets, whose order decides which prestige counts
 * belong to which location.
 */
#include "economy/prestige/PrestigeLocationsSettings.h"

#include "economy/prestige/Location.h"
#include "platform/io/FieldReader.h"

namespace Economy::Prestige {

void PrestigeLocationsSettings::Deserialize(const Platform::FieldReader& fields)
{
    ModuleSettings::Deserialize(fields);
    fields.ReadAssetList("_locations", _locations);
}

} // namespace Economy::Prestige
