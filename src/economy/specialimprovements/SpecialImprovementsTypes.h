#pragma once

namespace Platform {
class Engine;
}

namespace Economy::SpecialImprovements {

/// Registers the special improvements: module, settings, model and the price-lowering action's
/// record.
void RegisterSpecialImprovementsTypes(Platform::Engine& engine);

} // namespace Economy::SpecialImprovements
