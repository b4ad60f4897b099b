#include "framework/config/ConfigRecords.h"

#include "framework/log/Log.h"

namespace Framework::ConfigRecords {

namespace {
    template <typename T>
    std::unique_ptr<T> Unknown(const Platform::FieldReader& record)
    {
        if (!record.IsValid() || record.IsNull())
        {
            return nullptr;
        }
        std::string type;
        record.Read("type", type);
        Log::Error("ConfigTypeRegistry", record.Context() + ": unknown record '" + type + "'");
        return nullptr;
    }
}

std::unique_ptr<ICondition> ReadCondition(const Platform::FieldReader& record) { return Unknown<ICondition>(record); }
std::unique_ptr<IEquation> ReadEquation(const Platform::FieldReader& record) { return Unknown<IEquation>(record); }
std::unique_ptr<IReward> ReadReward(const Platform::FieldReader& record) { return Unknown<IReward>(record); }
std::unique_ptr<IAction> ReadAction(const Platform::FieldReader& record) { return Unknown<IAction>(record); }
std::unique_ptr<IPrice> ReadPrice(const Platform::FieldReader& record) { return Unknown<IPrice>(record); }
std::unique_ptr<ITimerConfig> ReadTimer(const Platform::FieldReader& record) { return Unknown<ITimerConfig>(record); }
std::unique_ptr<IDynamicValue> ReadDynamicValue(const Platform::FieldReader& record)
{
    return Unknown<IDynamicValue>(record);
}

} // namespace Framework::ConfigRecords
