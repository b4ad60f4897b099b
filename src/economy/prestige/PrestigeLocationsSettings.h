#pragma once

#include "framework/modules/ModuleSettings.h"

#include <vector>

namespace Economy::Prestige {

class Location;

/// The locations in travel order. Field: "_locations" (location asset names). Not persisted:
/// the location always follows from the prestige count.
class PrestigeLocationsSettings final : public Framework::ModuleSettings
{
public:
    const std::vector<Location*>& Locations() const { return _locations; }

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For settings made in code (tests).
    void SetLocations(std::vector<Location*> locations) { _locations = std::move(locations); }

private:
    std::vector<Location*> _locations;
};

} // namespace Economy::Prestige
