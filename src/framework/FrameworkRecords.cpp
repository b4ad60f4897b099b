/*
 * Enters the configuration records of the framework's equations and timers in the shared
 * ConfigTypeRegistry. Only the type is passed, with no name beside it, so the registry has to
 * obtain what it needs from the record type itself.
 */
#include "framework/FrameworkRecords.h"

#include "framework/config/ConfigTypeRegistry.h"
#include "framework/equations/DoubleIntDictionaryEquation.h"
#include "framework/equations/IntFloatDictionaryEquation.h"
#include "framework/equations/LinearEquation.h"
#include "framework/equations/ListEquation.h"
#include "framework/equations/MultipleEquation.h"
#include "framework/equations/SimpleValueEquation.h"
#include "framework/timers/CountdownTimer.h"
#include "framework/timers/DailyTimer.h"
#include "framework/timers/FixedDateTimeTimer.h"

namespace Framework {

void RegisterFrameworkRecords()
{
    // The registry is a single shared instance and belongs to no engine, which is why this
    // function takes none.
    auto& registry = ConfigTypeRegistry::Instance();
    registry.Register<DoubleIntDictionaryEquationConfig>();
    registry.Register<IntFloatDictionaryEquationConfig>();
    registry.Register<LinearEquationConfig>();
    registry.Register<ListEquationConfig>();
    registry.Register<MultipleEquationConfig>();
    registry.Register<SimpleValueEquationConfig>();
    registry.Register<CountdownTimerConfig>();
    registry.Register<DailyTimerConfig>();
    registry.Register<FixedDateTimeTimerConfig>();
}

} // namespace Framework
