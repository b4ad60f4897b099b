#pragma once

#include "framework/blocks/IEquation.h"

#include <string_view>
#include <vector>

namespace Framework {

/// A value per level read from a list; levels past the end keep the last value.
class ListEquation final : public IEquation
{
public:
    ListEquation() = default;

    explicit ListEquation(std::vector<double> list)
        : _list(std::move(list))
    { }

    const std::vector<double>& List() const { return _list; }

    /// The entry at the first variable truncated to a whole index. A negative index reads the
    /// first entry and an empty list (bad data) gives 0.
    double Calc(std::span<const double> vars) const override;
    std::unique_ptr<IEquationConfig> GetConfig() const override;

private:
    std::vector<double> _list;
};

/// Record of a `ListEquation`: {"list": [double...]}.
class ListEquationConfig final : public IEquationConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.ListEquationConfig";

    std::vector<double> list;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<IEquation> Get() const override;
};

} // namespace Framework
