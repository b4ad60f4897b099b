#pragma once

#include "engagement/rateus/RateUsSettings.h"
#include "framework/modules/FeatureModule.h"

namespace Engagement::RateUs {

class RateUsController;
class RateUsPersistenceManager;

/// The rate-us prompt. Field: "_settings" (a `RateUsSettings` asset). Every initialisation is one
/// session. Main thread only.
class RateUsModule final
    : public Framework::FeatureModule<RateUsModule, RateUsSettings, RateUsController, RateUsPersistenceManager>
{
public:
    RateUsModule();
    ~RateUsModule() override;
};

} // namespace Engagement::RateUs
