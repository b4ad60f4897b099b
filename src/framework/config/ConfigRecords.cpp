/*
 * Turns a two-string record field into a live model, or for timers into its configuration record,
 * by choosing the GenericConfig alias that fixes the kind.
 */
#include "framework/config/ConfigRecords.h"

#include "framework/config/ConfigRecord.h"

namespace Framework::ConfigRecords {

namespace {
template <typename TRecord>
auto Read(const Platform::FieldReader& field) -> decltype(TRecord().Get())
{
    // Absent and null fields stop here because GenericConfig::Get would log them as invalid
    // records.
    if (!field.IsValid() || field.IsNull())
    {
        return nullptr;
    }
    // The field's context is passed on so that an error names the field that failed.
    return TRecord::Read(field).Get(field.Context());
}
} // namespace

std::unique_ptr<ICondition> ReadCondition(const Platform::FieldReader& record)
{
    return Read<ConditionConfig>(record);
}

std::unique_ptr<IEquation> ReadEquation(const Platform::FieldReader& record)
{
    return Read<EquationConfig>(record);
}

std::unique_ptr<IReward> ReadReward(const Platform::FieldReader& record)
{
    return Read<RewardConfig>(record);
}

std::unique_ptr<IAction> ReadAction(const Platform::FieldReader& record)
{
    return Read<ActionConfig>(record);
}

std::unique_ptr<IPrice> ReadPrice(const Platform::FieldReader& record)
{
    return Read<PriceConfig>(record);
}

std::unique_ptr<ITimerConfig> ReadTimer(const Platform::FieldReader& record)
{
    // Stops at GetConfig, since the shared helper would return a built timer instead of its
    // record.
    if (!record.IsValid() || record.IsNull())
    {
        return nullptr;
    }
    return TimerConfig::Read(record).GetConfig(record.Context());
}

} // namespace Framework::ConfigRecords
