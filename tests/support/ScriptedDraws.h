#pragma once

#include "framework/rewards/RandomHelper.h"

#include <algorithm>
#include <vector>

namespace Testing {

/// Scripts every random range draw while it lives: each draw takes the next value of the test's
/// queue, clamped into the range, and the lowest value of the range once the queue is empty.
class ScriptedDraws final
{
public:
    explicit ScriptedDraws(std::vector<float>& queue)
    {
        Framework::RandomHelper::SetRangeSource([&queue](float min, float max) {
            if (queue.empty())
            {
                return min;
            }
            const float next = queue.front();
            queue.erase(queue.begin());
            return std::clamp(next, min, max);
        });
    }

    ~ScriptedDraws() { Framework::RandomHelper::SetRangeSource({}); }

    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;
};

} // namespace Testing
