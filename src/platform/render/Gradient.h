#pragma once

#include "platform/render/Color.h"

#include <string_view>
#include <vector>

namespace Platform {
class FieldReader;
}

namespace Platform::Render {

/// How a gradient fills the space between two keys.
enum class EGradientMode : int
{
    /// Blends linearly from one key to the next.
    Blend = 0,
    /// Holds each key's colour up to the next key.
    Fixed = 1,
};

/// A colour that changes along a parameter from 0 to 1, set by keys (a time and a colour with
/// its alpha). Before the first key it is the first key's colour, after the last the last's;
/// without keys it is white.
class Gradient final
{
public:
    struct Key
    {
        float time = 0.0f;
        Color color;
    };

    Gradient() = default;
    /// Times are clamped to [0, 1] and the keys sorted by time (equal times keep their order).
    explicit Gradient(std::vector<Key> keys, EGradientMode mode = EGradientMode::Blend);

    const std::vector<Key>& Keys() const { return _keys; }

    EGradientMode Mode() const { return _mode; }

    /// The colour at `t`, read with `t` clamped to [0, 1] (not a number reads as 0).
    Color Evaluate(float t) const;

private:
    std::vector<Key> _keys;
    EGradientMode _mode = EGradientMode::Blend;
};

/// Reads a gradient stored as {"mode": 0 or 1, "keys": [{"time": 0.5, "color": "#RRGGBB[AA]"}]}.
/// A bad key is logged with the reader's context and skipped; a field that is not such an object
/// is logged and `out` is kept.
bool ReadGradient(const FieldReader& fields, std::string_view key, Gradient& out);

} // namespace Platform::Render
