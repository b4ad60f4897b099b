/*
 * Fills the two kinds of button style asset from their data fields. ButtonStylePresets reads its
 * three looks through ButtonStatePreset::Read, each of which may point to a StylePreset for its
 * colours, and then the transition time they share. Values are read over the defaults of the
 * members.
 */
#include "toolkit/buttons/ButtonStylePresets.h"

#include "platform/io/FieldReader.h"
#include "platform/ui/UiFields.h"
#include "toolkit/buttons/StylePreset.h"

#include <cmath>

namespace Toolkit {

void StylePreset::Deserialize(const Platform::FieldReader& fields)
{
    Platform::UI::ReadColor(fields, "_bottomColor", _bottomColor);
    Platform::UI::ReadColor(fields, "_strokeColor", _strokeColor);
    Platform::UI::ReadColor(fields, "_baseColor", _baseColor);
    Platform::UI::ReadColor(fields, "_baseTextColor", _baseTextColor);
    Platform::UI::ReadColor(fields, "_innerPanelColor", _innerPanelColor);
    Platform::UI::ReadColor(fields, "_innerPanelTextColor", _innerPanelTextColor);
}

namespace {

void ReadEase(const Platform::FieldReader& fields, std::string_view key, Platform::Tween::EEase& out)
{
    std::string name;
    // A key that is absent or holds no string is passed over without a report from here. A string
    // that names no ease is reported, and the former ease stays.
    if (fields.Has(key) && fields.Child(key).IsString() && fields.Read(key, name))
    {
        if (auto ease = Platform::Tween::ParseEase(name))
        {
            out = *ease;
        }
        else
        {
            fields.Error("field '" + std::string(key) + "' names the unknown ease '" + name + "'");
        }
    }
}

} // namespace

void ButtonStylePresets::ButtonStatePreset::Read(const Platform::FieldReader& fields, std::string_view key)
{
    const Platform::FieldReader preset = fields.Child(key);
    // A look that is left out of the data keeps all its defaults.
    if (!preset.IsValid())
    {
        return;
    }
    Platform::UI::ReadVector(preset, "_resize", _resize);
    ReadEase(preset, "_resizeEase", _resizeEase);
    Platform::UI::ReadVector(preset, "_rescale", _rescale);
    ReadEase(preset, "_rescaleEase", _rescaleEase);
    StylePreset* style = nullptr;
    if (preset.ReadAsset("_style", style))
    {
        _style = style;
    }
    Platform::UI::ReadColor(preset, "_tintColor", _tintColor);
}

void ButtonStylePresets::Deserialize(const Platform::FieldReader& fields)
{
    _normal.Read(fields, "_normal");
    _pressed.Read(fields, "_pressed");
    _disabled.Read(fields, "_disabled");
    fields.Read("_transitionsDuration", _transitionsDuration);
    // NaN compares false with everything and would slip through the range test alone, hence the
    // test for a finite number. A value of 12 is reported and becomes 0.06.
    if (!std::isfinite(_transitionsDuration) || _transitionsDuration > 10.0f)
    {
        fields.Error("_transitionsDuration must be a number of seconds up to 10");
        _transitionsDuration = 0.06f;
    }
}

} // namespace Toolkit
