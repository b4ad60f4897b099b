/*
 * Picks a value from a list by whole index, holding the end values outside its range, and copies
 * the list to and from a record.
 */
#include "framework/equations/ListEquation.h"

#include "framework/config/RecordReader.h"
#include "framework/equations/EquationVars.h"
#include "platform/io/FieldWriter.h"

namespace Framework {

double ListEquation::Calc(std::span<const double> vars) const
{
    // Has to come first: front() and back() must not be called on an empty vector.
    if (_list.empty())
    {
        return 0.0;
    }
    const int32_t index = EquationVars::ToInt(EquationVars::First(vars));
    if (index <= 0)
    {
        return _list.front();
    }
    // Negative indexes have already returned, so this cast cannot wrap to a huge number. With the
    // list 5, 8, 12, index 1 gives 8 and index 7 gives 12.
    const auto i = static_cast<size_t>(index);
    return i >= _list.size() ? _list.back() : _list[i];
}

std::unique_ptr<IEquationConfig> ListEquation::GetConfig() const
{
    auto config = std::make_unique<ListEquationConfig>();
    config->list = _list;
    return config;
}

bool ListEquationConfig::Read(const Platform::FieldReader& data)
{
    RecordReader read(data);
    read("list", list);
    return read.Ok();
}

void ListEquationConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("list", list);
}

std::unique_ptr<IEquation> ListEquationConfig::Get() const
{
    return std::make_unique<ListEquation>(list);
}

} // namespace Framework
