#pragma once

#include "framework/blocks/IEquation.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Framework {

/// A step table from thresholds to whole values, walked in the order the entries were added:
/// with ascending thresholds it gives the value of the greatest threshold not above x, and 0
/// below the first.
class DoubleIntDictionaryEquation final : public IEquation
{
public:
    using Entries = std::vector<std::pair<double, int>>;

    DoubleIntDictionaryEquation() = default;
    /// Keys are distinct; a repeated key keeps its first value.
    explicit DoubleIntDictionaryEquation(const Entries& entries);

    const Entries& DoubleIntDictionary() const { return _doubleIntDictionary; }

    double Calc(std::span<const double> vars) const override;
    std::unique_ptr<IEquationConfig> GetConfig() const override;

private:
    Entries _doubleIntDictionary;
};

/// Record of a `DoubleIntDictionaryEquation`: parallel {"keys": [double...], "values": [int...]}.
/// Repeated keys or fewer values than keys build nothing.
class DoubleIntDictionaryEquationConfig final : public IEquationConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.DoubleIntDictionaryEquationConfig";

    std::vector<double> keys;
    std::vector<int> values;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<IEquation> Get() const override;
};

} // namespace Framework
