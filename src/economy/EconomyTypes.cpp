#include "economy/EconomyTypes.h"

#include "economy/boost/TemporaryBoostTypes.h"
#include "economy/currencies/CurrenciesTypes.h"
#include "economy/generators/GeneratorsTypes.h"
#include "economy/improvements/GeneralImprovementsTypes.h"

#include "platform/Engine.h"

namespace Economy {

// Each feature adds its own registration function here as it lands.
void RegisterEconomyTypes(Platform::Engine& engine)
{
    RegisterCurrenciesTypes(engine);
    Generators::RegisterGeneratorsTypes(engine);
    Boost::RegisterTemporaryBoostTypes(engine);
    Improvements::RegisterGeneralImprovementsTypes(engine);
}

} // namespace Economy
