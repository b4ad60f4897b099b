#pragma once

#include "framework/blocks/IEquation.h"

#include <memory>
#include <span>
#include <string_view>

namespace Economy::Generators {

/// The inverse of the cost curve: how many levels an amount of money buys at a level.
/// Variables [L, M]. With the numbers of the cost curve it answers the largest N whose price is
/// at most M (rounding may give one less, and −1 for an amount of 0).
class GeneratorMaxUpgradeEquation final : public Framework::IEquation
{
public:
    GeneratorMaxUpgradeEquation() = default;
    GeneratorMaxUpgradeEquation(double startingCost, float factorMultCost);

    double StartingCost() const { return _startingCost; }

    float FactorMultCost() const { return _factorMultCost; }

    /// Needs at least two variables; fewer buy nothing (0).
    double Calc(std::span<const double> vars) const override;
    std::unique_ptr<Framework::IEquationConfig> GetConfig() const override;

private:
    double _startingCost = 0.0;
    float _factorMultCost = 0.0f;
};

/// The record of the affordable-levels curve; the same two members as the cost curve's.
class GeneratorMaxUpgradeEquationConfig final : public Framework::IEquationConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.GeneratorMaxUpgradeEquationConfig";

    GeneratorMaxUpgradeEquationConfig() = default;
    explicit GeneratorMaxUpgradeEquationConfig(const GeneratorMaxUpgradeEquation& equation);

    double startingCost = 0.0;
    float factorMultCost = 0.0f;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IEquation> Get() const override;
};

} // namespace Economy::Generators
