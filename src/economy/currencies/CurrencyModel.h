#pragma once

#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <string>
#include <string_view>

namespace Economy {

class CurrencyView;

/// The kind of a currency. There is no 0: a new model is HARD.
enum class CurrencyTypes : int
{
    SOFT = 1,
    HARD = 2,
};

/// A colour as four floats from 0 to 1.
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Color&) const = default;
};

/// The look and formatting of one currency. Its asset name is the currency's key. Fields:
/// "_startingValue", "_overrideViewKey", "_viewKey", "_currencyType" (1 soft, 2 hard),
/// "_currencyPrefix", "_currencyPrefixWithTint", "_lightColor" and "_darkColor" ([r, g, b, a]),
/// "_icon" (sprite address), "_gameplayMaterial" (material name), "_suffixColorString",
/// "_showDecimals", "_prefixIsIcon". Main thread only.
class CurrencyModel : public Platform::DataAsset
{
public:
    /// The key used for terms and sprite addresses: `_viewKey` when overridden, else the key.
    const std::string& ViewKey() const { return _overrideViewKey ? _viewKey : Key(); }

    /// The translated name, from the term ViewKey + "_Name".
    std::string Name() const;

    double StartingValue() const { return _startingValue; }

    CurrencyTypes CurrencyType() const { return _currencyType; }

    bool PrefixIsIcon() const { return _prefixIsIcon; }

    const std::string& CurrencyPrefix() const { return _currencyPrefix; }

    const std::string& CurrencyPrefixWithTint() const { return _currencyPrefixWithTint; }

    const Color& LightColor() const { return _lightColor; }

    const Color& DarkColor() const { return _darkColor; }

    /// Six upper-case hexadecimal digits RRGGBB, without "#" and alpha.
    std::string LightColorString() const;
    std::string DarkColorString() const;

    const std::string& GameplayMaterial() const { return _gameplayMaterial; }

    const std::string& SuffixColorString() const { return _suffixColorString; }

    bool ShowDecimals() const { return _showDecimals; }

    /// Address of the small icon sprite.
    const std::string& Icon() const { return _icon; }

    /// Address of the large icon sprite: ViewKey + "Icon_Large".
    std::string LargeIconAddress() const { return ViewKey() + "Icon_Large"; }

    /// The prefix, then the amount with its magnitude suffix (two decimals with the model's flag).
    std::string FormatCurrency(double value) const;
    std::string FormatCurrency(double value, bool showDecimals) const;
    /// As `FormatCurrency`, the number tinted `valueHexColor` and the suffix `_suffixColorString`.
    std::string FormatCurrencyWithColor(double value, std::string_view valueHexColor) const;
    std::string FormatCurrencyWithColor(double value, bool showDecimals, std::string_view valueHexColor) const;
    /// The prefix, then `text`.
    std::string FormatWithColor(std::string_view text) const;
    /// Suffixed from `minValueForSuffix` on, plain below it ("F2" with decimals, else "F0"); no
    /// prefix when the prefix is an icon.
    std::string SmartFormat(double value, double minValueForSuffix) const;

    /// The HUD display of this currency, when one is set up (null otherwise).
    CurrencyView* View() const { return _view.Get(); }

    /// Stores the HUD display; the display does it itself when it is set up.
    void Setup(CurrencyView* view);

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For models made in code (tests, generated assets).
    void SetStartingValue(double value) { _startingValue = value; }

    void SetViewKey(bool overrideViewKey, std::string viewKey)
    {
        _overrideViewKey = overrideViewKey;
        _viewKey = std::move(viewKey);
    }

    void SetPrefix(std::string prefix, bool prefixIsIcon = false)
    {
        _currencyPrefix = std::move(prefix);
        _prefixIsIcon = prefixIsIcon;
    }

    void SetShowDecimals(bool showDecimals) { _showDecimals = showDecimals; }

    void SetColors(Color light, Color dark)
    {
        _lightColor = light;
        _darkColor = dark;
    }

private:
    double _startingValue = 0.0;
    bool _overrideViewKey = false;
    std::string _viewKey;
    CurrencyTypes _currencyType = CurrencyTypes::HARD;
    std::string _currencyPrefix;
    std::string _currencyPrefixWithTint;
    Color _lightColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color _darkColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::string _icon;
    std::string _gameplayMaterial;
    std::string _suffixColorString;
    bool _showDecimals = false;
    bool _prefixIsIcon = false;
    Platform::Ref<CurrencyView> _view;
};

} // namespace Economy
