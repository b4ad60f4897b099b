/*
 * Loads the settings for scattering one kind of sea decoration and replaces spacing and scale with
 * plain values when the ranges do not hold together.
 */
#include "fishing/DeepSeaElement.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

#include <cmath>
#include <vector>

namespace Fishing {

namespace {
/// The smallest step between two decorations, so that a bad spacing cannot fill the sea without end.
constexpr float kMinSpacing = 0.05f;

// Takes exactly two finite numbers; for anything else, such as one or three values, the output
// keeps what it had.
void ReadVector(const Platform::FieldReader& fields, std::string_view key, Platform::Vector2& out)
{
    std::vector<float> values;
    if (fields.Read(key, values) && values.size() == 2 && std::isfinite(values[0]) && std::isfinite(values[1]))
    {
        out = {values[0], values[1]};
    }
}
} // namespace

void DeepSeaElement::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    fields.Read("_template", _template);
    ReadVector(fields, "_minScale", _minScale);
    ReadVector(fields, "_maxScale", _maxScale);
    fields.Read("_minDepth", _minDepth);
    fields.Read("_maxDepth", _maxDepth);
    fields.Read("_minSpacing", _minSpacing);
    fields.Read("_maxSpacing", _maxSpacing);
    // The y values decide: the minimum must be above zero and the maximum no smaller. Equal values
    // are allowed and give a fixed scale.
    const bool scaleValid = _minScale.y > 0.0f && _maxScale.y >= _minScale.y;
    // Spacing from 0.01 to 2 fails the lower bound, and 3 to 2 fails the order.
    if (!std::isfinite(_minSpacing) || !std::isfinite(_maxSpacing) || _minSpacing < kMinSpacing
        || _maxSpacing < _minSpacing || !scaleValid || !std::isfinite(_minDepth) || !std::isfinite(_maxDepth))
    {
        Framework::Log::Error(
            "DeepSeaElement", "{0}: its spacing, scale or depths are not a scatter; it is spaced by 1", Key());
        // Spacing and scale are reset together, even when only one of them was bad.
        _minSpacing = 1.0f;
        _maxSpacing = 1.0f;
        _minScale = {1.0f, 1.0f};
        _maxScale = {1.0f, 1.0f};
    }
}

} // namespace Fishing
