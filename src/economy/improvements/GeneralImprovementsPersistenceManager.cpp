/*
 * Binds the improvements module to the generic persistence manager and disposes it in this derived
 * destructor, before the base class begins its own teardown.
 */
#include "economy/improvements/GeneralImprovementsPersistenceManager.h"

#include "economy/improvements/GeneralImprovementsModule.h"

namespace Economy::Improvements {

GeneralImprovementsPersistenceManager::GeneralImprovementsPersistenceManager(
    GeneralImprovementsModule& context, Framework::PersistenceSettings& settings)
    : PersistenceManager(context, settings)
{ }

GeneralImprovementsPersistenceManager::~GeneralImprovementsPersistenceManager()
{
    Dispose();
}

} // namespace Economy::Improvements
