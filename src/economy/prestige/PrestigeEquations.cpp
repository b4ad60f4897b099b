/*
 * Converts between two currencies with a power curve and its inverse, both built from the same
 * four parameters. Read fills a config from a record, Get turns the config into an equation, and
 * GetConfig copies an equation's parameters back into a config. The templates at the top serve
 * both pairs of classes, so a new parameter has to pass through each of them. Calc gives 0 when
 * its input or its result is not a positive finite number.
 */
#include "economy/prestige/PrestigeEquations.h"

#include "framework/config/RecordReader.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Economy::Prestige {

namespace {
// A span with fewer than two values counts as an amount of 0, which Calc then answers with 0.
double Second(std::span<const double> vars)
{
    return vars.size() >= 2 ? vars[1] : 0.0;
}

// Catches what the power can produce from extreme or zero parameters: NaN, infinity and negative
// results become 0.
double FiniteOrZero(double value)
{
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

// The field names must stay the same as in WriteParameters, or a written record no longer reads
// back.
template <typename TConfig>
bool ReadParameters(const Platform::FieldReader& data, TConfig& config)
{
    Framework::RecordReader fields(data);
    fields("baseMultiplier", config.baseMultiplier)("divisorValue", config.divisorValue)("expValue", config.expValue)(
        "expMultiplier", config.expMultiplier);
    return fields.Ok();
}

template <typename TConfig>
void WriteParameters(Platform::FieldWriter& data, const TConfig& config)
{
    data.Write("baseMultiplier", config.baseMultiplier);
    data.Write("divisorValue", config.divisorValue);
    data.Write("expValue", config.expValue);
    data.Write("expMultiplier", config.expMultiplier);
}

template <typename TConfig>
PrestigeConversionParameters ParametersOf(const TConfig& config)
{
    // Filled by position, and all four are floats, so a swapped order would compile and silently
    // change the curve.
    return {config.baseMultiplier, config.divisorValue, config.expValue, config.expMultiplier};
}

template <typename TConfig, typename TEquation>
std::unique_ptr<Framework::IEquationConfig> ConfigOf(const TEquation& equation)
{
    auto config = std::make_unique<TConfig>();
    config->baseMultiplier = equation.BaseMultiplier();
    config->divisorValue = equation.DivisorValue();
    config->expValue = equation.ExpValue();
    config->expMultiplier = equation.ExpMultiplier();
    return config;
}
} // namespace

double Exchange2PrestigeCurrencyEquation::Calc(std::span<const double> vars) const
{
    const double x = Second(vars);
    // The negated comparison also turns NaN away, since NaN > 0.0 is false.
    if (!(x > 0.0) || !std::isfinite(x))
    {
        return 0.0;
    }
    const double b = _p.baseMultiplier;
    const double d = _p.divisorValue;
    // With b = 100, d = 10, e = 100 and m = 4 the exponent is 2 / 4 = 0.5, so x = 10000 gives 10 ×
    // 100^0.5 = 100.
    const double exponent = std::log10(static_cast<double>(_p.expValue)) / static_cast<double>(_p.expMultiplier);
    return FiniteOrZero(d * std::pow(x / b, exponent));
}

std::unique_ptr<Framework::IEquationConfig> Exchange2PrestigeCurrencyEquation::GetConfig() const
{
    return ConfigOf<Exchange2PrestigeCurrencyEquationConfig>(*this);
}

double Prestige2ExchangeCurrencyEquation::Calc(std::span<const double> vars) const
{
    const double y = Second(vars);
    if (!(y > 0.0) || !std::isfinite(y))
    {
        return 0.0;
    }
    const double b = _p.baseMultiplier;
    const double d = _p.divisorValue;
    // The reciprocal of the exponent in the other conversion. With the same parameters it is 4 / 2
    // = 2, so y = 100 gives 100 × 10^2 = 10000, the amount that conversion started from.
    const double exponent = static_cast<double>(_p.expMultiplier) / std::log10(static_cast<double>(_p.expValue));
    return FiniteOrZero(b * std::pow(y / d, exponent));
}

std::unique_ptr<Framework::IEquationConfig> Prestige2ExchangeCurrencyEquation::GetConfig() const
{
    return ConfigOf<Prestige2ExchangeCurrencyEquationConfig>(*this);
}

bool Exchange2PrestigeCurrencyEquationConfig::Read(const Platform::FieldReader& data)
{
    return ReadParameters(data, *this);
}

void Exchange2PrestigeCurrencyEquationConfig::Write(Platform::FieldWriter& data) const
{
    WriteParameters(data, *this);
}

std::unique_ptr<Framework::IEquation> Exchange2PrestigeCurrencyEquationConfig::Get() const
{
    return std::make_unique<Exchange2PrestigeCurrencyEquation>(ParametersOf(*this));
}

bool Prestige2ExchangeCurrencyEquationConfig::Read(const Platform::FieldReader& data)
{
    return ReadParameters(data, *this);
}

void Prestige2ExchangeCurrencyEquationConfig::Write(Platform::FieldWriter& data) const
{
    WriteParameters(data, *this);
}

std::unique_ptr<Framework::IEquation> Prestige2ExchangeCurrencyEquationConfig::Get() const
{
    return std::make_unique<Prestige2ExchangeCurrencyEquation>(ParametersOf(*this));
}

} // namespace Economy::Prestige
