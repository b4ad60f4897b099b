/*
 * Passes the engine to one registration function after another, covering currencies, generators
 * and their building blocks, prestige, boosts, general improvements, expansions and special
 * improvements. Nothing is stored here and no result comes back, so a caller cannot tell from this
 * function whether a feature's types were registered.
 */
#include "economy/EconomyTypes.h"

#include "economy/boost/TemporaryBoostTypes.h"
#include "economy/currencies/CurrenciesTypes.h"
#include "economy/expansions/ExpansionsTypes.h"
#include "economy/generators/GeneratorConditions.h"
#include "economy/generators/GeneratorsTypes.h"
#include "economy/improvements/GeneralImprovementsTypes.h"
#include "economy/prestige/PrestigeTypes.h"
#include "economy/specialimprovements/SpecialImprovementsTypes.h"
#include "platform/app/Engine.h"

namespace Economy {

// Each feature adds its own registration function here as it lands.
void RegisterEconomyTypes(Platform::Engine& engine)
{
    RegisterCurrenciesTypes(engine);
    Generators::RegisterGeneratorsTypes(engine);
    Generators::RegisterGeneratorBuildingBlocks(engine);
    Prestige::RegisterPrestigeTypes(engine);
    Boost::RegisterTemporaryBoostTypes(engine);
    Improvements::RegisterGeneralImprovementsTypes(engine);
    Expansions::RegisterExpansionsTypes(engine);
    SpecialImprovements::RegisterSpecialImprovementsTypes(engine);
}

} // namespace Economy
