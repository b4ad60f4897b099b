#pragma once

#include "framework/blocks/IConfigRecord.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

namespace Framework {

class IActionConfig;
class IConditionConfig;
class IEquationConfig;
class IPriceConfig;
class IRewardConfig;
class ITimerConfig;

/// The kinds of building block that have a record form.
enum class EConfigKind : int
{
    Condition = 0,
    Equation = 1,
    Reward = 2,
    Action = 3,
    Price = 4,
    Timer = 5,
};

/// The table from a record's full class name to a factory of that record. Names are matched
/// whole and case-sensitively. Each feature registers its record types (with `Register<T>()`,
/// T having a `static constexpr std::string_view kTypeName`) when the game's types are
/// registered; names the game knows of but has no record type for yet resolve to an "unknown
/// record" error. Main thread only.
class ConfigTypeRegistry final
{
public:
    static ConfigTypeRegistry& Instance();

    template <typename T>
    void Register()
    {
        Register(std::string(T::kTypeName), KindOf<T>(), []() { return std::make_unique<T>(); });
    }

    void Register(std::string typeName, EConfigKind kind, std::function<std::unique_ptr<IConfigRecord>()> factory);

    /// A new, empty record of that name; null when the name is not registered.
    std::unique_ptr<IConfigRecord> Create(std::string_view typeName, EConfigKind& kind) const;
    bool IsRegistered(std::string_view typeName) const;
    /// Every name the game's data may use, built or not.
    static const std::set<std::string, std::less<>>& KnownNames();

    template <typename T>
    static constexpr EConfigKind KindOf()
    {
        if constexpr (std::is_base_of_v<IConditionConfig, T>)
        {
            return EConfigKind::Condition;
        }
        else if constexpr (std::is_base_of_v<IEquationConfig, T>)
        {
            return EConfigKind::Equation;
        }
        else if constexpr (std::is_base_of_v<IRewardConfig, T>)
        {
            return EConfigKind::Reward;
        }
        else if constexpr (std::is_base_of_v<IActionConfig, T>)
        {
            return EConfigKind::Action;
        }
        else if constexpr (std::is_base_of_v<IPriceConfig, T>)
        {
            return EConfigKind::Price;
        }
        else
        {
            static_assert(std::is_base_of_v<ITimerConfig, T>, "not a configuration record");
            return EConfigKind::Timer;
        }
    }

private:
    struct Entry
    {
        EConfigKind kind;
        std::function<std::unique_ptr<IConfigRecord>()> factory;
    };

    std::map<std::string, Entry, std::less<>> _entries;
};

} // namespace Framework
