/*
 * Reads colours, vectors, bounded numbers and enumerations through a FieldReader, reporting values
 * that do not fit. Each reader works on a local value and writes `out` last, so a caller can
 * preset a default. The result tells whether `out` was assigned, not whether the input was valid:
 * a number out of range is reported yet returns true.
 */
#include "platform/ui/UiFields.h"

#include "platform/io/FieldReader.h"

#include <cmath>

namespace Platform::UI {

bool ReadColor(const FieldReader& fields, std::string_view key, Render::Color& out)
{
    if (!fields.Has(key))
    {
        return false;
    }
    std::string text;
    if (!fields.Read(key, text))
    {
        return false;
    }
    auto color = Render::Color::ParseHex(text);
    if (!color)
    {
        fields.Error("field '" + std::string(key) + "' is not a colour \"#RRGGBB\" or \"#RRGGBBAA\": '" + text + "'");
        return false;
    }
    out = *color;
    return true;
}

bool ReadVector(const FieldReader& fields, std::string_view key, Vector2& out)
{
    if (!fields.Has(key))
    {
        return false;
    }
    std::vector<float> values;
    // The size test comes before the indexing, so [] or [1] is reported rather than read past its
    // end.
    if (!fields.Read(key, values) || values.size() != 2 || !std::isfinite(values[0]) || !std::isfinite(values[1]))
    {
        fields.Error("field '" + std::string(key) + "' must be [x, y]");
        return false;
    }
    out = {values[0], values[1]};
    return true;
}

bool ReadClamped(const FieldReader& fields, std::string_view key, float& out, float min, float max)
{
    float value = out;
    if (!fields.Read(key, value))
    {
        return false;
    }
    if (!std::isfinite(value) || value < min || value > max)
    {
        fields.Error("field '" + std::string(key) + "' is outside " + std::to_string(min) + ".." + std::to_string(max));
        // In 0..1, 1.5 becomes 1 and -2 becomes 0, while NaN or infinity leaves `out` as it was.
        value = std::isfinite(value) ? std::fmin(std::fmax(value, min), max) : out;
    }
    out = value;
    return true;
}

bool ReadEnumRange(
    const FieldReader& fields, std::string_view key, int& out, int min, int max,
    std::initializer_list<std::string_view> names)
{
    int value = out;
    // Names do not replace the range check below: a name whose index lies outside min..max is
    // still refused.
    if (names.size() != 0 ? !fields.ReadEnum(key, value, names) : !fields.Read(key, value))
    {
        return false;
    }
    if (value < min || value > max)
    {
        fields.Error(
            "field '" + std::string(key) + "' must be between " + std::to_string(min) + " and " + std::to_string(max)
            + "; kept " + std::to_string(out));
        return false;
    }
    out = value;
    return true;
}

} // namespace Platform::UI
