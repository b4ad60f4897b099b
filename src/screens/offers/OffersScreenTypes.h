#pragma once

namespace Platform {
class Engine;
}

namespace Screens::Offers {

/// The offers' component types and their template operations.
void RegisterOffersScreenTypes(Platform::Engine& engine);

} // namespace Screens::Offers
