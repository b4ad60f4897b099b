/*
 * Maps an exact whole level to a factor, with a record form made of two parallel arrays. The
 * equation holds its entries twice: a hash map that Calc searches, and a list from which GetConfig
 * rebuilds the arrays in their original order. The constructor fills both together and no other
 * method changes them, so they always hold the same keys.
 */
#include "framework/equations/IntFloatDictionaryEquation.h"

#include "framework/config/RecordReader.h"
#include "framework/equations/EquationVars.h"
#include "framework/log/Log.h"
#include "platform/io/FieldWriter.h"

#include <set>

namespace Framework {

IntFloatDictionaryEquation::IntFloatDictionaryEquation(const Entries& entries)
{
    _intFloatDictionary.reserve(entries.size());
    for (const auto& [key, value] : entries)
    {
        // emplace leaves an existing key untouched and reports false, so the list takes an entry
        // only when the map did.
        if (_lookup.emplace(key, value).second)
        {
            _intFloatDictionary.emplace_back(key, value);
        }
    }
}

double IntFloatDictionaryEquation::Calc(std::span<const double> vars) const
{
    // The level is truncated, not rounded, so 4.9 looks up level 4. With no variables, level 0 is
    // looked up.
    auto it = _lookup.find(EquationVars::ToInt(EquationVars::First(vars)));
    return it == _lookup.end() ? 1.0 : static_cast<double>(it->second);
}

std::unique_ptr<IEquationConfig> IntFloatDictionaryEquation::GetConfig() const
{
    auto config = std::make_unique<IntFloatDictionaryEquationConfig>();
    for (const auto& [key, value] : _intFloatDictionary)
    {
        config->keys.push_back(key);
        config->values.push_back(value);
    }
    return config;
}

bool IntFloatDictionaryEquationConfig::Read(const Platform::FieldReader& data)
{
    RecordReader read(data);
    read("keys", keys)("values", values);
    return read.Ok();
}

void IntFloatDictionaryEquationConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("keys", keys);
    data.Write("values", values);
}

std::unique_ptr<IEquation> IntFloatDictionaryEquationConfig::Get() const
{
    constexpr std::string_view kLogClass = "IntFloatDictionaryEquationConfig";
    // Only a shortage of values is an error; values past the last key are ignored.
    if (values.size() < keys.size())
    {
        Log::Error(kLogClass, "{0} keys but only {1} values", keys.size(), values.size());
        return nullptr;
    }
    IntFloatDictionaryEquation::Entries entries;
    entries.reserve(keys.size());
    std::set<int> seen;
    for (size_t i = 0; i < keys.size(); i++)
    {
        if (!seen.insert(keys[i]).second)
        {
            Log::Error(kLogClass, "the key {0} is listed twice", keys[i]);
            return nullptr;
        }
        entries.emplace_back(keys[i], values[i]);
    }
    return std::make_unique<IntFloatDictionaryEquation>(entries);
}

} // namespace Framework
