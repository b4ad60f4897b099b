#pragma once

#include "framework/config/ConfigRecord.h"

#include <string>
#include <vector>

namespace Platform {
class FieldReader;
class FieldWriter;
} // namespace Platform

namespace Economy::SpecialImprovements {

class SpecialImprovementModel;
class SpecialImprovementsSettings;

/// The remote (and exported) form of one special improvement: "key" (the model's name),
/// "mechanicConfig" (an action record), "costEquationConfig" (an equation record), "maxLevel".
struct SpecialImprovementModelConfig
{
    std::string key;
    Framework::ActionConfig mechanicConfig;
    Framework::EquationConfig costEquationConfig;
    int maxLevel = 0;

    /// The model's name, the records of its mechanic and cost equation, and its maximum level.
    static SpecialImprovementModelConfig FromModel(const SpecialImprovementModel& model);

    /// Reads one entry strictly: false (logged) when a member is of the wrong type, a record is
    /// not an object of strings, or the maximum level is below 0. Missing members stay empty.
    bool Read(const Platform::FieldReader& fields);
    void Write(Platform::FieldWriter& out) const;
};

/// The remote (and exported) form of the special improvements: "modelConfigs", one entry per
/// improvement.
struct SpecialImprovementsConfig
{
    std::vector<SpecialImprovementModelConfig> modelConfigs;

    /// One entry per model of the settings, in order.
    static SpecialImprovementsConfig FromSettings(const SpecialImprovementsSettings& settings);

    /// Reads the whole record strictly: false (logged) when "modelConfigs" is missing or not an
    /// array, or any entry is not an object or cannot be read.
    bool Read(const Platform::FieldReader& fields);
    void Write(Platform::FieldWriter& out) const;
    /// The record as compact JSON text.
    std::string ToJson() const;
};

} // namespace Economy::SpecialImprovements
