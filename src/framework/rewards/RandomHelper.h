#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Framework {

/// An entry of a weighted pick: its weight, 0 or more. `T` tags what the entry stands for.
template <typename T>
class IPickChances
{
public:
    virtual ~IPickChances() = default;
    virtual float Chances() const = 0;
};

/// Uniform and weighted random picks from the game's one random generator. Main thread only.
class RandomHelper final
{
public:
    RandomHelper() = delete;

    /// A uniform float in the closed range [min, max].
    static float Range(float min, float max);
    /// A uniform integer from min to maxExclusive - 1 (min when the range is empty).
    static int Range(int min, int maxExclusive);
    /// Restarts the generator from a seed, for reproducible runs.
    static void Seed(uint32_t seed);
    /// Replaces the float draws (tests script them); an empty source restores the generator.
    static void SetRangeSource(std::function<float(float min, float max)> source);

    /// The sum of the weights, in array order, in single precision.
    template <typename T>
    static float GetTotalChances(std::span<IPickChances<T>* const> pickChances)
    {
        float total = 0.0f;
        for (const IPickChances<T>* entry : pickChances)
        {
            total += entry->Chances();
        }
        return total;
    }

    /// One element of a non-empty list, uniformly.
    template <typename T>
    static const T& Pick(const std::vector<T>& list)
    {
        assert(!list.empty() && "a pick needs at least one element");
        return list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
    }

    /// An entry picked by weight; null only for an empty array.
    template <typename T>
    static IPickChances<T>* PickWithChances(std::span<IPickChances<T>* const> pickChances)
    {
        return PickWithChances(pickChances, GetTotalChances(pickChances));
    }

    template <typename T>
    static IPickChances<T>* PickWithChances(std::span<IPickChances<T>* const> pickChances, float totalChances)
    {
        if (pickChances.empty())
        {
            LogEmptyPick();
            return nullptr;
        }
        if (!std::isfinite(totalChances) || totalChances < 0.0f)
        {
            LogBadTotal();
            return pickChances[static_cast<size_t>(Range(0, static_cast<int>(pickChances.size())))];
        }
        return PickWithRoll(pickChances, totalChances, Range(0.0f, totalChances));
    }

    /// The walk of a weighted pick with a given draw r in [0, total]: entry i owns the interval
    /// from the sum of the weights after it to that sum plus its own weight, a draw on a boundary
    /// going to the earlier entry. A draw below the rounding remainder left after the last entry
    /// goes to the last entry.
    template <typename T>
    static IPickChances<T>* PickWithRoll(std::span<IPickChances<T>* const> pickChances, float totalChances, float r)
    {
        float remaining = totalChances;
        for (IPickChances<T>* entry : pickChances)
        {
            remaining -= entry->Chances();
            if (r >= remaining)
            {
                return entry;
            }
        }
        return pickChances.empty() ? nullptr : pickChances.back();
    }

    /// A key picked by weight from (key, weight) pairs, walked in their order; nothing when no
    /// pair is picked (no pairs, or a draw below the rounding remainder).
    template <typename T>
    static std::optional<T> PickWithChances(const std::vector<std::pair<T, float>>& pairs)
    {
        float total = 0.0f;
        for (const auto& pair : pairs)
        {
            total += pair.second;
        }
        return PickWithChances(pairs, total);
    }

    template <typename T>
    static std::optional<T> PickWithChances(const std::vector<std::pair<T, float>>& pairs, float totalChances)
    {
        if (pairs.empty() || !std::isfinite(totalChances) || totalChances < 0.0f)
        {
            return std::nullopt;
        }
        const float r = Range(0.0f, totalChances);
        float remaining = totalChances;
        for (const auto& pair : pairs)
        {
            remaining -= pair.second;
            if (r >= remaining)
            {
                return pair.first;
            }
        }
        return std::nullopt;
    }

    /// A key of a table picked by weight, in the table's own order.
    template <typename T>
    static std::optional<T> PickWithChances(const std::map<T, float>& table)
    {
        return PickWithChances(std::vector<std::pair<T, float>>(table.begin(), table.end()));
    }

private:
    static void LogEmptyPick();
    static void LogBadTotal();
};

} // namespace Framework
