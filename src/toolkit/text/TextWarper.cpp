/*
 * Computes how far each character of a text is lifted and turned to follow a curve. Warp turns a
 * position into a share of the text's width, samples the curve there and slightly further on, and
 * takes the angle from the two heights. It only returns the result and moves no text itself.
 */
#include "toolkit/text/TextWarper.h"

#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Toolkit {

FlatCurve::FlatCurve(std::vector<Key> keys)
    : _keys(std::move(keys))
{
    std::sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float FlatCurve::Evaluate(float time) const
{
    if (_keys.empty())
    {
        return 0.0f;
    }
    // Written as a negation so that a NaN time also ends here, before the key search.
    if (!(time > _keys.front().time))
    {
        return _keys.front().value;
    }
    if (time >= _keys.back().time)
    {
        return _keys.back().value;
    }
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    // On the default curve, time 0.125 gives s = 0.5 and so a value of 2 * 0.25 * 2 = 1.
    const float s = span > 0.0f ? (time - a.time) / span : 1.0f;
    // A Hermite segment with both tangents flat.
    return a.value + (b.value - a.value) * s * s * (3.0f - 2.0f * s);
}

TextWarper::CharacterWarp TextWarper::Warp(float midX, float xMin, float width) const
{
    CharacterWarp warp;
    if (!(width > 0.0f))
    {
        return warp;
    }
    const float x0 = (midX - xMin) / width;
    const float x1 = x0 + 0.0001f;
    const float y0 = _vertexCurve.Evaluate(x0) * _curveScale;
    const float y1 = _vertexCurve.Evaluate(x1) * _curveScale;
    float tx = x1 * width + xMin - midX;
    float ty = y1 - y0;
    const float length = std::sqrt(tx * tx + ty * ty);
    if (length > 0.00001f)
    {
        tx /= length;
        ty /= length;
    }
    else
    {
        tx = 0.0f;
        ty = 0.0f;
    }
    float angle = std::acos(std::clamp(tx, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
    // The arc cosine cannot tell up from down: a fall of 45 degrees becomes 315, and a flat slope
    // becomes 360, which fmod turns into 0.
    if (y1 - y0 <= 0.0f)
    {
        angle = 360.0f - angle;
    }
    warp.y = y0;
    warp.angle = std::fmod(angle, 360.0f);
    return warp;
}

void TextWarper::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("CurveScale", _curveScale);
}

} // namespace Toolkit
