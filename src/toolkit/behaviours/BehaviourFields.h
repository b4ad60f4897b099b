#pragma once

#include "platform/scene/Transform.h"

#include <string_view>

namespace Platform {
class FieldReader;
}

namespace Toolkit {

/// Reads a field written [x, y, z]; anything else is reported and leaves `out` as it was.
/// Answers whether the field was read.
bool ReadVector3(const Platform::FieldReader& fields, std::string_view key, Platform::Vector3& out);

} // namespace Toolkit
