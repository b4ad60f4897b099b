#pragma once

#include <algorithm>
#include <iterator>
#include <ranges>

namespace Framework::ArrayExtensions {

/// 0 <= index < the array's length.
template <std::ranges::sized_range TArray>
bool ContainsIndex(const TArray& array, int index)
{
    return index >= 0 && static_cast<size_t>(index) < std::ranges::size(array);
}

/// Whether some element equals `element`.
template <std::ranges::input_range TArray, typename T>
bool Contains(const TArray& array, const T& element)
{
    return std::ranges::find(array, element) != std::ranges::end(array);
}

} // namespace Framework::ArrayExtensions
