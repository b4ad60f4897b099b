#pragma once

#include "framework/blocks/IEquation.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Framework {

/// A factor per exact level (milestone tables); levels without an entry give 1.
class IntFloatDictionaryEquation final : public IEquation
{
public:
    using Entries = std::vector<std::pair<int, float>>;

    IntFloatDictionaryEquation() = default;
    /// Keys are distinct; a repeated key keeps its first value.
    explicit IntFloatDictionaryEquation(const Entries& entries);

    /// The entries in their stored order.
    const Entries& IntFloatDictionary() const { return _intFloatDictionary; }

    double Calc(std::span<const double> vars) const override;
    std::unique_ptr<IEquationConfig> GetConfig() const override;

private:
    Entries _intFloatDictionary;
    std::unordered_map<int, float> _lookup;
};

/// Record of an `IntFloatDictionaryEquation`: parallel {"keys": [int...], "values": [float...]}.
/// Repeated keys or fewer values than keys build nothing.
class IntFloatDictionaryEquationConfig final : public IEquationConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.IntFloatDictionaryEquationConfig";

    std::vector<int> keys;
    std::vector<float> values;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<IEquation> Get() const override;
};

} // namespace Framework
