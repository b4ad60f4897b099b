#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Transform.h"

#include <initializer_list>
#include <string_view>

namespace Platform {
class FieldReader;
}

namespace Platform::UI {

/// Reads "#RRGGBB[AA]"; a bad value is reported and `out` kept.
bool ReadColor(const FieldReader& fields, std::string_view key, Render::Color& out);
/// Reads [x, y]; a bad value is reported and `out` kept.
bool ReadVector(const FieldReader& fields, std::string_view key, Vector2& out);
/// Reads a number and keeps it within [min, max] (reported when outside).
bool ReadClamped(const FieldReader& fields, std::string_view key, float& out, float min, float max);
/// Reads an enumeration stored as a number in [min, max] (reported when outside), or with
/// `names` (names[i] is value i) as its name as well.
bool ReadEnumRange(
    const FieldReader& fields, std::string_view key, int& out, int min, int max,
    std::initializer_list<std::string_view> names = {});

} // namespace Platform::UI
