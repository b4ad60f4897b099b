/*
 * Loads a currency's look from its asset fields and turns amounts into display text. Deserialize
 * checks the starting value, the type and the colours, and a rejected value leaves the member as
 * it was. The formatting methods put the stored prefix in front of a number made by
 * BigNumbersHelper, and the colour strings are built from the loaded colours on each call.
 */
#include "economy/currencies/CurrencyModel.h"

#include "economy/currencies/CurrencyView.h"
#include "economy/currencies/TermsTable.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Economy {

namespace {
float Channel(float value)
{
    // NaN has to be caught here because std::clamp would hand it back unchanged. Infinity also
    // becomes 0, while a finite 1.5 becomes 1.
    if (!std::isfinite(value))
    {
        return 0.0f;
    }
    return std::clamp(value, 0.0f, 1.0f);
}

void ReadColor(const Platform::FieldReader& fields, std::string_view key, Color& out)
{
    if (!fields.Has(key))
    {
        return;
    }
    std::vector<float> values;
    if (!fields.Read(key, values))
    {
        return;
    }
    // The size is checked before anything is written to the output, so a list of the wrong length
    // cannot leave a half-changed colour.
    if (values.size() != 3 && values.size() != 4)
    {
        fields.Child(key).Error("a colour should be [r, g, b] or [r, g, b, a]");
        return;
    }
    out.r = Channel(values[0]);
    out.g = Channel(values[1]);
    out.b = Channel(values[2]);
    out.a = values.size() == 4 ? Channel(values[3]) : 1.0f;
}

std::string HexColor(const Color& color)
{
    auto byte = [](float channel) {
        // Clamped again because SetColors stores its colours unchecked. A channel of 0.5 gives
        // 127.5, which rounds to 128 and prints as 80.
        return static_cast<unsigned>(std::lround(Channel(channel) * 255.0f));
    };
    // Six digits and the terminator need seven characters; the clamp keeps each channel at 255 or
    // less, hence two digits.
    char text[8];
    std::snprintf(text, sizeof(text), "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return text;
}
} // namespace

std::string CurrencyModel::Name() const
{
    return TermsTable::Translate(ViewKey() + "_Name");
}

std::string CurrencyModel::LightColorString() const
{
    return HexColor(_lightColor);
}

std::string CurrencyModel::DarkColorString() const
{
    return HexColor(_darkColor);
}

std::string CurrencyModel::FormatCurrency(double value) const
{
    return FormatCurrency(value, _showDecimals);
}

std::string CurrencyModel::FormatCurrency(double value, bool showDecimals) const
{
    return _currencyPrefix + Framework::BigNumbersHelper::FormatWithSuffix(value, showDecimals);
}

std::string CurrencyModel::FormatCurrencyWithColor(double value, std::string_view valueHexColor) const
{
    return FormatCurrencyWithColor(value, _showDecimals, valueHexColor);
}

std::string
CurrencyModel::FormatCurrencyWithColor(double value, bool showDecimals, std::string_view valueHexColor) const
{
    // The prefix is joined outside the helper, so the value and suffix colours are not applied to
    // it.
    return _currencyPrefix
        + Framework::BigNumbersHelper::FormatWithSuffix(value, showDecimals, _suffixColorString, valueHexColor);
}

std::string CurrencyModel::FormatWithColor(std::string_view text) const
{
    return _currencyPrefix + std::string(text);
}

std::string CurrencyModel::SmartFormat(double value, double minValueForSuffix) const
{
    // The conditional yields a temporary string in both cases, and binding it to a const reference
    // keeps it alive until the method returns.
    const std::string& prefix = _prefixIsIcon ? std::string() : _currencyPrefix;
    // With a minimum of 1000, 1500 takes the suffixed form without decimals whatever the model's
    // flag says, and 999 takes the plain form, where the flag chooses the format.
    if (value >= minValueForSuffix)
    {
        return prefix + Framework::BigNumbersHelper::FormatWithSuffix(value, false);
    }
    return prefix + Framework::BigNumbersHelper::FormatNumber(value, _showDecimals ? "F2" : "F0");
}

void CurrencyModel::Setup(CurrencyView* view)
{
    _view = view;
}

void CurrencyModel::Deserialize(const Platform::FieldReader& fields)
{
    // Read into a local first, so that a non-finite number is reported without replacing the
    // current starting value.
    double startingValue = _startingValue;
    if (fields.Read("_startingValue", startingValue))
    {
        if (std::isfinite(startingValue))
        {
            _startingValue = startingValue;
        }
        else
        {
            fields.Child("_startingValue").Error("the starting value should be a finite number");
        }
    }
    fields.Read("_overrideViewKey", _overrideViewKey);
    fields.Read("_viewKey", _viewKey);
    // Read as a plain integer so that a number outside the enumeration, such as 0 or 3, is
    // reported and never cast.
    int type = static_cast<int>(_currencyType);
    if (fields.Read("_currencyType", type))
    {
        if (type == static_cast<int>(CurrencyTypes::SOFT) || type == static_cast<int>(CurrencyTypes::HARD))
        {
            _currencyType = static_cast<CurrencyTypes>(type);
        }
        else
        {
            fields.Child("_currencyType").Error("the currency type should be 1 (soft) or 2 (hard)");
        }
    }
    fields.Read("_currencyPrefix", _currencyPrefix);
    fields.Read("_currencyPrefixWithTint", _currencyPrefixWithTint);
    ReadColor(fields, "_lightColor", _lightColor);
    ReadColor(fields, "_darkColor", _darkColor);
    fields.Read("_icon", _icon);
    fields.Read("_gameplayMaterial", _gameplayMaterial);
    fields.Read("_suffixColorString", _suffixColorString);
    fields.Read("_showDecimals", _showDecimals);
    fields.Read("_prefixIsIcon", _prefixIsIcon);
}

} // namespace Economy
