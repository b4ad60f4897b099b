#pragma once

#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecord.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace Framework {

/// A piecewise equation: from each level key on, up to the next key, the equation of that key
/// computes the value (with the caller's whole variable array). Below the first key it gives 0.
class MultipleEquation final : public IEquation
{
public:
    using LevelMap = std::map<int, std::unique_ptr<IEquation>>;

    MultipleEquation() = default;

    explicit MultipleEquation(LevelMap levelEquations)
        : _levelEquations(std::move(levelEquations))
    { }

    /// The equations by ascending level.
    const LevelMap& LevelEquations() const { return _levelEquations; }

    double Calc(std::span<const double> vars) const override;
    std::unique_ptr<IEquationConfig> GetConfig() const override;

private:
    LevelMap _levelEquations;
};

/// Record of a `MultipleEquation`: parallel {"keys": [int...], "values": [equation record...]}.
/// Repeated keys, fewer values than keys, or a value that does not build (an empty record
/// included) build nothing.
class MultipleEquationConfig final : public IEquationConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.MultipleEquationConfig";
    /// Piecewise records may nest; deeper than this is taken as hostile data.
    static constexpr int kMaxNesting = 32;

    std::vector<int> keys;
    std::vector<EquationConfig> values;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<IEquation> Get() const override;
};

} // namespace Framework
