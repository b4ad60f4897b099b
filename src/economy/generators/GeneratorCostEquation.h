#pragma once

#include "framework/blocks/IEquation.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Economy::Generators {

/// Turns an equation variable into a level: truncated toward zero, NaN and negatives as 0 and
/// anything above the largest level as the largest level.
uint32_t ToLevel(double value);

namespace Detail {
/// Reads the two numbers of a cost-curve record; false (logged) on numbers no curve can use.
bool ReadCurve(const Platform::FieldReader& data, double& startingCost, float& factorMultCost);
} // namespace Detail

/// The price of levels on a geometric curve: level L costs s × f^L, and N levels bought at L
/// cost the sum of the prices of L … L+N−1. Variables [L] or [L, N].
class GeneratorCostEquation final : public Framework::IEquation
{
public:
    GeneratorCostEquation() = default;
    GeneratorCostEquation(double startingCost, float factorMultCost);

    double StartingCost() const { return _startingCost; }

    float FactorMultCost() const { return _factorMultCost; }

    /// Needs at least one variable; an empty list prices nothing (0).
    double Calc(std::span<const double> vars) const override;
    std::unique_ptr<Framework::IEquationConfig> GetConfig() const override;

private:
    double _startingCost = 0.0;
    float _factorMultCost = 0.0f;
};

/// The record of a cost curve: {"startingCost": double, "factorMultCost": float}.
class GeneratorCostEquationConfig final : public Framework::IEquationConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.GeneratorCostEquationConfig";

    GeneratorCostEquationConfig() = default;
    explicit GeneratorCostEquationConfig(const GeneratorCostEquation& equation);

    double startingCost = 0.0;
    float factorMultCost = 0.0f;

    std::string_view TypeName() const override { return kTypeName; }

    /// Refuses (false, logged) a non-finite or negative starting cost and a factor that is not
    /// a finite number above 0.
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IEquation> Get() const override;
};

} // namespace Economy::Generators
