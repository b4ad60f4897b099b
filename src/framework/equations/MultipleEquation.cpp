/*
 * Chooses one of several child equations by level and lets it compute the result. The record holds
 * level keys beside child equation records; Read and Write hand each child to EquationConfig,
 * while Get builds the children first and then moves them into an ordered map that the new
 * equation owns. Such a record can contain another of its own type, so Get may be entered again
 * before it returns, and a per-thread counter limits that depth.
 */
#include "framework/equations/MultipleEquation.h"

#include "framework/config/RecordReader.h"
#include "framework/equations/EquationVars.h"
#include "framework/log/Log.h"
#include "platform/io/FieldWriter.h"

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "MultipleEquationConfig";
// Number of MultipleEquationConfig::Get calls now building on this thread; builds on other threads
// do not count towards it.
thread_local int t_nesting = 0;

// Lowers the counter on every way out of Get, early returns and exceptions included. Copying is
// deleted because a copy would decrement without having incremented.
struct NestingScope final
{
    NestingScope() { t_nesting++; }

    ~NestingScope() { t_nesting--; }

    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};
} // namespace

double MultipleEquation::Calc(std::span<const double> vars) const
{
    const int32_t level = EquationVars::ToInt(EquationVars::First(vars));
    const IEquation* selected = nullptr;
    // The map runs in ascending key order, so the last key not above the level wins. With keys 1,
    // 10, 20 and x = 15.7, level 15 selects key 10, and its equation still receives 15.7.
    for (const auto& [key, equation] : _levelEquations)
    {
        if (key > level)
        {
            break;
        }
        selected = equation.get();
    }
    return selected == nullptr ? 0.0 : selected->Calc(vars);
}

std::unique_ptr<IEquationConfig> MultipleEquation::GetConfig() const
{
    auto config = std::make_unique<MultipleEquationConfig>();
    for (const auto& [key, equation] : _levelEquations)
    {
        config->keys.push_back(key);
        config->values.push_back(EquationConfig::FromModel(equation.get()));
    }
    return config;
}

bool MultipleEquationConfig::Read(const Platform::FieldReader& data)
{
    RecordReader read(data);
    read("keys", keys);
    // An absent "values" field is not a read error; on a fresh record that has keys, Get then
    // refuses to build for lack of values.
    if (data.Has("values"))
    {
        Platform::FieldReader list = data.Child("values");
        if (!list.IsArray())
        {
            data.Error("field 'values' should be an array of equation records");
            read.Fail();
        }
        else
        {
            values.clear();
            values.reserve(list.Size());
            for (const auto& item : list.Items())
            {
                values.push_back(EquationConfig::Read(item));
            }
        }
    }
    return read.Ok();
}

void MultipleEquationConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("keys", keys);
    std::vector<Platform::FieldWriter> records;
    records.reserve(values.size());
    for (const auto& value : values)
    {
        Platform::FieldWriter& record = records.emplace_back();
        value.Write(record);
    }
    data.Write("values", records);
}

std::unique_ptr<IEquation> MultipleEquationConfig::Get() const
{
    // Tested before the scope raises the counter: the outermost call sees 0, so up to 32 calls can
    // be active at once and one more inside them is refused.
    if (t_nesting >= kMaxNesting)
    {
        Log::Error(kLogClass, "piecewise equations nested deeper than {0} levels", kMaxNesting);
        return nullptr;
    }
    NestingScope scope;
    if (values.size() < keys.size())
    {
        Log::Error(kLogClass, "{0} keys but only {1} values", keys.size(), values.size());
        return nullptr;
    }
    MultipleEquation::LevelMap levels;
    for (size_t i = 0; i < keys.size(); i++)
    {
        // Checked before the child is built, and needed because emplace would silently drop the
        // second equation of a level.
        if (levels.contains(keys[i]))
        {
            Log::Error(kLogClass, "the level {0} is listed twice", keys[i]);
            return nullptr;
        }
        auto equation = values[i].Get("piecewise equation, level " + std::to_string(keys[i]));
        if (!equation)
        {
            Log::Error(kLogClass, "the equation of level {0} does not build", keys[i]);
            return nullptr;
        }
        levels.emplace(keys[i], std::move(equation));
    }
    return std::make_unique<MultipleEquation>(std::move(levels));
}

} // namespace Framework
