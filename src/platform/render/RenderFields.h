#pragma once

#include "platform/render/Color.h"

#include <cstdint>
#include <string_view>

namespace Platform {
class FieldReader;
}

namespace Platform::Render {

class SortingLayers;

/// Reads a colour stored as "#RRGGBB" or "#RRGGBBAA". A bad value is logged with the reader's
/// context and `out` is kept.
bool ReadColor(const FieldReader& fields, std::string_view key, Color& out);

/// Reads a sorting layer stored as its name or as its 32-bit id. An unknown name is logged and
/// `out` is kept.
bool ReadSortingLayer(const FieldReader& fields, std::string_view key, const SortingLayers& layers, int32_t& out);

} // namespace Platform::Render
