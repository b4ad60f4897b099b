/*
 * Declares a constant equation and its record: GetConfig leads from equation to record and Get
 * leads back, while Read and Write connect the record to its stored fields.
 */
#pragma once

#include "framework/blocks/IEquation.h"

#include <string_view>

namespace Framework {

/// An equation that is one constant, whatever its variables.
class SimpleValueEquation final : public IEquation
{
public:
    SimpleValueEquation() = default;

    explicit SimpleValueEquation(float value)
        : _value(value)
    { }

    float Value() const { return _value; }

    double Calc(std::span<const double> vars) const override;
    std::unique_ptr<IEquationConfig> GetConfig() const override;

private:
    // Set at construction; no method of the class changes it later.
    float _value = 0.0F;
};

/// Record of a `SimpleValueEquation`: {"value": float}.
class SimpleValueEquationConfig final : public IEquationConfig
{
public:
    // The registry's Register<T>() files the record under this name, so stored data must spell it
    // exactly the same.
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.SimpleValueEquationConfig";

    float value = 0.0F;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<IEquation> Get() const override;
};

} // namespace Framework
