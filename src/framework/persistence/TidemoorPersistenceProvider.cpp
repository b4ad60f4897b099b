/*
 * Builds the process-wide provider on first use and lets repeated or concurrent setups log the
 * record format just once, through an atomic flag shared by all instances.
 */
#include "framework/persistence/TidemoorPersistenceProvider.h"

#include "framework/log/Log.h"

namespace Framework {

TidemoorPersistenceProvider& TidemoorPersistenceProvider::Shared()
{
    static TidemoorPersistenceProvider s_shared;
    return s_shared;
}

void TidemoorPersistenceProvider::Setup()
{
    bool expected = false;
    if (s_isSetUp.compare_exchange_strong(expected, true))
    {
        Log::Notice("TidemoorPersistenceProvider", "Save records are read and written as MessagePack");
    }
}

} // namespace Framework
