#pragma once

#include "framework/blocks/IAction.h"
#include "framework/blocks/ICondition.h"
#include "framework/blocks/IDynamicValue.h"
#include "framework/blocks/IEquation.h"
#include "framework/blocks/IPrice.h"
#include "framework/blocks/IReward.h"
#include "framework/blocks/ITimerConfig.h"
#include "platform/io/FieldReader.h"

#include <memory>

namespace Framework {

/// Reads interface-typed fields, stored as `{"type": "<full record name>", "data": {...}}`,
/// through the record registry. A missing or null field answers null silently; an unknown
/// record name or bad data logs an error and answers null.
namespace ConfigRecords {
std::unique_ptr<ICondition> ReadCondition(const Platform::FieldReader& record);
std::unique_ptr<IEquation> ReadEquation(const Platform::FieldReader& record);
std::unique_ptr<IReward> ReadReward(const Platform::FieldReader& record);
std::unique_ptr<IAction> ReadAction(const Platform::FieldReader& record);
std::unique_ptr<IPrice> ReadPrice(const Platform::FieldReader& record);
/// Timers are rebuilt per use from their configuration record (`Get()` makes a new timer).
std::unique_ptr<ITimerConfig> ReadTimer(const Platform::FieldReader& record);
} // namespace ConfigRecords

} // namespace Framework
