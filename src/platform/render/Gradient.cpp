/*
 * Builds a colour ramp from keys, samples it, and reads it from stored fields. The constructor
 * puts the keys into the order that Evaluate's forward search depends on, and the reader builds
 * its result through that constructor, so loaded gradients keep the same order.
 */
#include "platform/render/Gradient.h"

#include "platform/io/FieldReader.h"
#include "platform/render/RenderFields.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform::Render {

Gradient::Gradient(std::vector<Key> keys, EGradientMode mode)
    : _keys(std::move(keys))
    , _mode(mode)
{
    // Must run before the sort: a not-a-number time would leave the comparison without a
    // consistent order.
    for (Key& key : _keys)
    {
        key.time = std::isfinite(key.time) ? std::clamp(key.time, 0.0f, 1.0f) : 0.0f;
    }
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const
{
    if (_keys.empty())
    {
        return Color::White();
    }
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    if (t <= _keys.front().time)
    {
        return _keys.front().color;
    }
    // Here t is past the first key, so the first later key found has its predecessor at or before
    // t, and the divisor below is positive. Two keys at 0.5 make a hard step: t = 0.5 passes both
    // and takes the second one's colour.
    for (size_t i = 1; i < _keys.size(); i++)
    {
        const Key& next = _keys[i];
        if (t < next.time)
        {
            const Key& previous = _keys[i - 1];
            if (_mode == EGradientMode::Fixed)
            {
                return previous.color;
            }
            // With keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
            return previous.color.Lerp(next.color, (t - previous.time) / (next.time - previous.time));
        }
    }
    return _keys.back().color;
}

bool ReadGradient(const FieldReader& fields, std::string_view key, Gradient& out)
{
    if (!fields.Has(key))
    {
        return false;
    }
    const FieldReader gradient = fields.Child(key);
    if (!gradient.IsObject() || !gradient.Child("keys").IsArray())
    {
        fields.Error("field '" + std::string(key) + "' must be a gradient: {\"keys\": [{\"time\", \"color\"}]}");
        return false;
    }
    int mode = 0;
    gradient.Read("mode", mode);
    if (mode != 0 && mode != 1)
    {
        gradient.Error("field 'mode' must be 0 (blend) or 1 (fixed)");
        mode = 0;
    }
    std::vector<Gradient::Key> keys;
    for (const FieldReader& item : gradient.Items("keys"))
    {
        Gradient::Key read;
        if (!item.IsObject() || !item.Read("time", read.time) || !std::isfinite(read.time)
            || !ReadColor(item, "color", read.color))
        {
            item.Error("a gradient key needs a 'time' and a 'color'");
            continue;
        }
        keys.push_back(read);
    }
    // Replaces `out` even when every key was skipped; that gradient evaluates to white.
    out = Gradient(std::move(keys), static_cast<EGradientMode>(mode));
    return true;
}

} // namespace Platform::Render
