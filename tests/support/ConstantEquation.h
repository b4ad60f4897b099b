#pragma once

#include "framework/blocks/IEquation.h"

#include <memory>
#include <span>

namespace Testing {

/// An equation that answers one value whatever it is asked.
class ConstantEquation final : public Framework::IEquation
{
public:
    explicit ConstantEquation(double value)
        : _value(value)
    { }

    double Calc(std::span<const double>) const override { return _value; }

    std::unique_ptr<Framework::IEquationConfig> GetConfig() const override { return nullptr; }

private:
    double _value;
};

} // namespace Testing
