/*
 * Reads the shared persistence fields first, then the keys of the product and deal that remove
 * adverts.
 */
#include "game/state/GameStateSettings.h"

#include "platform/io/FieldReader.h"

namespace Game {

void GameStateSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    fields.Read("_noAdsProduct", _noAdsProduct);
    fields.Read("_noAdsDealKey", _noAdsDealKey);
}

} // namespace Game
