#pragma once

#include "framework/blocks/IEquation.h"

#include <string_view>

namespace Economy::Prestige {

/// The shared parameters of the two conversions between exchange and prestige currency: base
/// multiplier b, divisor value d, exp value e and exp multiplier m.
struct PrestigeConversionParameters
{
    float baseMultiplier = 0.0f;
    float divisorValue = 0.0f;
    float expValue = 0.0f;
    float expMultiplier = 0.0f;
};

/// Prestige currency for an amount x of exchange currency spent: d × (x ÷ b)^(log10(e) ÷ m).
/// Uses only its second variable (callers pass [prestige count, amount]); 0 for no amount and
/// for anything that is not a finite, non-negative number.
class Exchange2PrestigeCurrencyEquation final : public Framework::IEquation
{
public:
    Exchange2PrestigeCurrencyEquation() = default;
    explicit Exchange2PrestigeCurrencyEquation(PrestigeConversionParameters parameters)
        : _p(parameters)
    {
    }
    float BaseMultiplier() const { return _p.baseMultiplier; }
    float DivisorValue() const { return _p.divisorValue; }
    float ExpValue() const { return _p.expValue; }
    float ExpMultiplier() const { return _p.expMultiplier; }

    double Calc(std::span<const double> vars) const override;
    std::unique_ptr<Framework::IEquationConfig> GetConfig() const override;

private:
    PrestigeConversionParameters _p;
};

/// Exchange currency needed for an amount y of prestige currency: b × (y ÷ d)^(m ÷ log10(e)),
/// the inverse of the other conversion. Uses only its second variable; 0 for anything that is
/// not a finite, non-negative number.
class Prestige2ExchangeCurrencyEquation final : public Framework::IEquation
{
public:
    Prestige2ExchangeCurrencyEquation() = default;
    explicit Prestige2ExchangeCurrencyEquation(PrestigeConversionParameters parameters)
        : _p(parameters)
    {
    }
    float BaseMultiplier() const { return _p.baseMultiplier; }
    float DivisorValue() const { return _p.divisorValue; }
    float ExpValue() const { return _p.expValue; }
    float ExpMultiplier() const { return _p.expMultiplier; }

    double Calc(std::span<const double> vars) const override;
    std::unique_ptr<Framework::IEquationConfig> GetConfig() const override;

private:
    PrestigeConversionParameters _p;
};

/// Record: "baseMultiplier", "divisorValue", "expValue", "expMultiplier".
class Exchange2PrestigeCurrencyEquationConfig final : public Framework::IEquationConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.Exchange2PrestigeCurrencyEquationConfig";

    float baseMultiplier = 0.0f;
    float divisorValue = 0.0f;
    float expValue = 0.0f;
    float expMultiplier = 0.0f;

    std::string_view TypeName() const override { return kTypeName; }
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IEquation> Get() const override;
};

/// Record: "baseMultiplier", "divisorValue", "expValue", "expMultiplier".
class Prestige2ExchangeCurrencyEquationConfig final : public Framework::IEquationConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.Prestige2ExchangeCurrencyEquationConfig";

    float baseMultiplier = 0.0f;
    float divisorValue = 0.0f;
    float expValue = 0.0f;
    float expMultiplier = 0.0f;

    std::string_view TypeName() const override { return kTypeName; }
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IEquation> Get() const override;
};

} // namespace Economy::Prestige
