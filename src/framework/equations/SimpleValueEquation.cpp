/*
 * Returns one stored number for any input and copies that number to and from a record.
 */
#include "framework/equations/SimpleValueEquation.h"

#include "framework/config/RecordReader.h"
#include "platform/io/FieldWriter.h"

namespace Framework {

double SimpleValueEquation::Calc(std::span<const double> /*vars*/) const
{
    // Widening is exact but does not restore lost digits: a value set from 0.1 comes out as about
    // 0.100000001.
    return static_cast<double>(_value);
}

std::unique_ptr<IEquationConfig> SimpleValueEquation::GetConfig() const
{
    auto config = std::make_unique<SimpleValueEquationConfig>();
    config->value = _value;
    return config;
}

bool SimpleValueEquationConfig::Read(const Platform::FieldReader& data)
{
    RecordReader read(data);
    // The read also succeeds without the field, so a fresh record then builds the constant 0.
    read("value", value);
    return read.Ok();
}

void SimpleValueEquationConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("value", value);
}

std::unique_ptr<IEquation> SimpleValueEquationConfig::Get() const
{
    return std::make_unique<SimpleValueEquation>(value);
}

} // namespace Framework
