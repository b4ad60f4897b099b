#pragma once

#include "platform/io/FieldReader.h"

#include <optional>

namespace Platform {

class Resources;
class SceneLayout;

/// The marks an expanded object carries when it is the root of an embedded template: the
/// template's key, and the root's own name inside that template.
inline constexpr std::string_view kEmbeddedTemplateKey = "$template";
inline constexpr std::string_view kEmbeddedNameKey = "$innerName";

/// The objects of `layout` with every embedded template put in place, as a JSON array. An object
/// description {"template": "Key", ...} is replaced by the one root object of the layout "Key"
/// (itself expanded), changed by the description's other keys: "name", "active", "rect", "tag",
/// "layer" and "parent" replace; "transform" is merged member by member; "components" are merged
/// into the root's components of the same type (the n-th of a type into the n-th), their "fields"
/// member by member, and a type the root lacks is added; "overrides" maps an object name of the
/// embedded template ("Icon", or a path "Row/Icon") to the same kind of changes for that object.
/// Problems (an unknown key, a missing template or object, a template that embeds itself) are
/// logged naming the layouts; the object is then built from what could be read.
std::optional<JsonDocument> ExpandTemplates(const SceneLayout& layout, Resources& resources);

} // namespace Platform
