#pragma once

#include "economy/specialimprovements/GeneratorModifiers.h"

namespace Economy::SpecialImprovements {

class SpecialImprovementsModule;

/// The four factors the special improvements put on the tower, for the information screens: for
/// every improvement of the module's controller, in list order, with a level above 0, the running
/// multiplier of its mechanic multiplies the factor of its kind (the tower's income, cycle,
/// upgrade-cost and offline-reward improvement actions). Other mechanics are left out; a module
/// without a controller gives four factors of 1. It only reads. Main thread only.
GeneratorModifiers GetSpecialImprovementsModifiers(const SpecialImprovementsModule& module);

} // namespace Economy::SpecialImprovements
