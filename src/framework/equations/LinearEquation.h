#pragma once

#include "framework/blocks/IEquation.h"

#include <string_view>

namespace Framework {

/// base + floor(multiplier × level): a value that grows by whole steps with the level.
class LinearEquation final : public IEquation
{
public:
    LinearEquation() = default;

    LinearEquation(double baseValue, float levelMultiplier)
        : _baseValue(baseValue)
        , _levelMultiplier(levelMultiplier)
    { }

    double BaseValue() const { return _baseValue; }

    float LevelMultiplier() const { return _levelMultiplier; }

    /// The level is the first variable truncated to a whole level of 0 or more; the product is
    /// taken and rounded down in single precision, as the game's tables were balanced with it.
    double Calc(std::span<const double> vars) const override;
    std::unique_ptr<IEquationConfig> GetConfig() const override;

private:
    double _baseValue = 0.0;
    float _levelMultiplier = 0.0F;
};

/// Record of a `LinearEquation`: {"baseValue": double, "levelMultiplier": float}.
class LinearEquationConfig final : public IEquationConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.LinearEquationConfig";

    double baseValue = 0.0;
    float levelMultiplier = 0.0F;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<IEquation> Get() const override;
};

} // namespace Framework
