/*
 * Draws every random number from one function-local Mersenne Twister, which Seed can restart.
 * Float draws go to a replacement source while one is set, whereas integer draws stay on the
 * generator.
 */
#include "framework/rewards/RandomHelper.h"

#include "framework/log/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace Framework {

namespace {
std::mt19937& Generator()
{
    static std::mt19937 s_generator{std::random_device{}()};
    return s_generator;
}

std::function<float(float, float)>& Source()
{
    static std::function<float(float, float)> s_source;
    return s_source;
}
} // namespace

float RandomHelper::Range(float min, float max)
{
    // The negated test also catches a NaN bound. Equal or reversed bounds return min too, without
    // a draw being used up.
    if (!(min < max))
    {
        return min;
    }
    if (Source())
    {
        return Source()(min, max);
    }
    // Closed at both ends: the top of the range must be reachable.
    std::uniform_real_distribution<float> distribution(min, std::nextafter(max, std::numeric_limits<float>::max()));
    // The distribution leaves out its upper bound, so that bound was moved one float up; this cap
    // keeps a rounded result from passing max.
    return std::min(distribution(Generator()), max);
}

int RandomHelper::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min)
    {
        return min;
    }
    // Both bounds are inclusive here: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> distribution(min, maxExclusive - 1);
    return distribution(Generator());
}

void RandomHelper::Seed(uint32_t seed)
{
    Generator().seed(seed);
}

void RandomHelper::SetRangeSource(std::function<float(float min, float max)> source)
{
    Source() = std::move(source);
}

void RandomHelper::LogEmptyPick()
{
    Log::Error("RandomHelper", "A weighted pick was asked of an empty list");
}

void RandomHelper::LogBadTotal()
{
    Log::Warn("RandomHelper", "The weights of a pick do not add up to a usable total; picking uniformly");
}

} // namespace Framework
