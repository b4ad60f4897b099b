/*
 * Creates and destroys the module where its forward-declared controller and persistence types are
 * complete.
 */
#include "engagement/rateus/RateUsModule.h"

#include "engagement/rateus/RateUsController.h"
#include "engagement/rateus/RateUsPersistenceManager.h"

namespace Engagement::RateUs {

RateUsModule::RateUsModule() = default;

RateUsModule::~RateUsModule() = default;

} // namespace Engagement::RateUs
