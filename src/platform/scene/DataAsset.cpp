/*
 * The base reads no fields; a derived asset overrides this.
 */
#include "platform/scene/DataAsset.h"

#include "platform/io/FieldReader.h"

namespace Platform {

void DataAsset::Deserialize(const FieldReader& /*fields*/) { }

} // namespace Platform
