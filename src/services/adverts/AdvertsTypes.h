#pragma once

namespace Platform {
class Engine;
}

namespace Services::Adverts {

/// Registers the adverts module, its settings, the providers this build has and the
/// rewarded-advert condition's record.
void RegisterAdvertsTypes(Platform::Engine& engine);

} // namespace Services::Adverts
