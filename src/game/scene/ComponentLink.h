#pragma once

#include "platform/scene/ComponentRef.h"

#include <string_view>
#include <vector>

namespace Game {

/// The former name of `Platform::ComponentRef`, kept for code written against it; new code names
/// `Platform::ComponentRef` and `Platform::ReadRefs`.
template <typename T>
using ComponentLink = Platform::ComponentRef<T>;

template <typename T>
bool ReadComponentLinks(const Platform::FieldReader& fields, std::string_view key, std::vector<ComponentLink<T>>& out)
{
    return Platform::ReadRefs(fields, key, out);
}

} // namespace Game
