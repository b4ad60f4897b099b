/*
 * The base reading of an asset takes no fields and changes nothing.
 */
#include "platform/DataAsset.h"

#include "platform/FieldReader.h"

namespace Platform {

void DataAsset::Deserialize(const FieldReader& /*fields*/)
{
}

} // namespace Platform
