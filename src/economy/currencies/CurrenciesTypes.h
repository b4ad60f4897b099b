#pragma once

namespace Platform {
class Engine;
}

namespace Economy {

/// Registers the currencies' asset, component and record types.
void RegisterCurrenciesTypes(Platform::Engine& engine);

} // namespace Economy
