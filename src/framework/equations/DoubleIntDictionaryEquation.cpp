/*
 * Finds a whole number by scanning a list of thresholds, and converts that list to and from two
 * parallel arrays. The record reads the arrays, its Get checks them and pairs them by index, and
 * the equation built from the pairs can produce a matching record again through GetConfig. The
 * order of the list is kept throughout, because the scan depends on it.
 */
#include "framework/equations/DoubleIntDictionaryEquation.h"

#include "framework/config/RecordReader.h"
#include "framework/equations/EquationVars.h"
#include "framework/log/Log.h"
#include "platform/io/FieldWriter.h"

#include <algorithm>
#include <set>

namespace Framework {

DoubleIntDictionaryEquation::DoubleIntDictionaryEquation(const Entries& entries)
{
    _doubleIntDictionary.reserve(entries.size());
    for (const auto& entry : entries)
    {
        // Searching the entries kept so far preserves their order without sorting, at a cost that
        // grows with the square of the table size.
        const bool seen = std::any_of(_doubleIntDictionary.begin(), _doubleIntDictionary.end(), [&](const auto& kept) {
            return kept.first == entry.first;
        });
        if (!seen)
        {
            _doubleIntDictionary.push_back(entry);
        }
    }
}

// With entries (1, 10), (5, 20), (10, 30) and x = 7, the scan passes 1 and 5, stops at 10 and
// returns 20.
double DoubleIntDictionaryEquation::Calc(std::span<const double> vars) const
{
    const double x = EquationVars::First(vars);
    int result = 0;
    for (const auto& [key, value] : _doubleIntDictionary)
    {
        // A NaN x compares false and stops at the first entry.
        if (!(key <= x))
        {
            break;
        }
        result = value;
    }
    return static_cast<double>(result);
}

std::unique_ptr<IEquationConfig> DoubleIntDictionaryEquation::GetConfig() const
{
    auto config = std::make_unique<DoubleIntDictionaryEquationConfig>();
    for (const auto& [key, value] : _doubleIntDictionary)
    {
        config->keys.push_back(key);
        config->values.push_back(value);
    }
    return config;
}

bool DoubleIntDictionaryEquationConfig::Read(const Platform::FieldReader& data)
{
    RecordReader read(data);
    read("keys", keys)("values", values);
    return read.Ok();
}

void DoubleIntDictionaryEquationConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("keys", keys);
    data.Write("values", values);
}

std::unique_ptr<IEquation> DoubleIntDictionaryEquationConfig::Get() const
{
    constexpr std::string_view kLogClass = "DoubleIntDictionaryEquationConfig";
    // Each key needs a value at its own index. Surplus values are accepted and dropped: two keys
    // with three values build two entries.
    if (values.size() < keys.size())
    {
        Log::Error(kLogClass, "{0} keys but only {1} values", keys.size(), values.size());
        return nullptr;
    }
    DoubleIntDictionaryEquation::Entries entries;
    entries.reserve(keys.size());
    std::set<double> seen;
    for (size_t i = 0; i < keys.size(); i++)
    {
        // Stricter than the equation's constructor: a repeated key rejects the whole record here
        // instead of keeping the first value.
        if (!seen.insert(keys[i]).second)
        {
            Log::Error(kLogClass, "the key {0} is listed twice", keys[i]);
            return nullptr;
        }
        entries.emplace_back(keys[i], values[i]);
    }
    return std::make_unique<DoubleIntDictionaryEquation>(entries);
}

} // namespace Framework
