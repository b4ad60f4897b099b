#pragma once

namespace Platform {
class Engine;
}

namespace Services::Purchases {

/// Registers the purchase module's asset types and records.
void RegisterPurchasesTypes(Platform::Engine& engine);

} // namespace Services::Purchases
