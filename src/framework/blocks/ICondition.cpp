/*
 * The default for conditions that keep no progress: resuming one is a logged error without a
 * controller.
 */
#include "framework/blocks/ICondition.h"

#include "framework/log/Log.h"

namespace Framework {

std::unique_ptr<IConditionController> ICondition::GetController(double /*completeValue*/, double /*progress*/)
{
    Log::Error("ICondition", "This condition does not use progress");
    return nullptr;
}

} // namespace Framework
