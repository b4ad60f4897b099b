#pragma once

#include "framework/blocks/IAction.h"
#include "framework/blocks/ICondition.h"
#include "framework/blocks/IEquation.h"
#include "framework/blocks/IPrice.h"
#include "framework/blocks/IReward.h"
#include "framework/blocks/ITimerConfig.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <memory>
#include <optional>
#include <string>

namespace Framework {

class Timer;

namespace Detail {
/// Rebuilds a record of `kind` from its two strings; null (with an error naming the context)
/// when the type is empty, unknown or of another kind, or the data is not valid JSON.
std::unique_ptr<IConfigRecord> ReadRecord(
    EConfigKind kind, const std::optional<std::string>& type, const std::optional<std::string>& data,
    std::string_view context);
std::string WriteRecordData(const IConfigRecord& record);
} // namespace Detail

/// The generic record that carries any model of one kind as two strings: the full class name
/// of its configuration record and that record's JSON text. JSON form: {"type": "...",
/// "data": "<escaped JSON>"}; a nested object in "data" is accepted on reading too.
template <EConfigKind Kind, typename TModel, typename TConfig>
class GenericConfig final
{
public:
    std::optional<std::string> type;
    std::optional<std::string> data;

    GenericConfig() = default;

    GenericConfig(std::optional<std::string> typeName, std::optional<std::string> dataText)
        : type(std::move(typeName))
        , data(std::move(dataText))
    { }

    /// The record of a model; both strings absent for an absent model.
    static GenericConfig FromModel(const TModel* model)
    {
        GenericConfig record;
        if (model == nullptr)
        {
            return record;
        }
        auto config = model->GetConfig();
        if (!config)
        {
            return record;
        }
        record.type = std::string(config->TypeName());
        record.data = Detail::WriteRecordData(*config);
        return record;
    }

    /// Both strings are there and non-empty.
    bool IsValid() const { return type && !type->empty() && data && !data->empty(); }

    /// The configuration record itself; null (logged) on an invalid record.
    std::unique_ptr<TConfig> GetConfig(std::string_view context = "record") const
    {
        auto record = Detail::ReadRecord(Kind, type, data, context);
        return std::unique_ptr<TConfig>(dynamic_cast<TConfig*>(record.release()));
    }

    /// A new, independent model; null (logged) on an invalid record.
    auto Get(std::string_view context = "record") const -> decltype(std::declval<TConfig>().Get())
    {
        auto config = GetConfig(context);
        if (!config)
        {
            return nullptr;
        }
        return config->Get();
    }

    /// Reads the two-string JSON form from a field.
    static GenericConfig Read(const Platform::FieldReader& field)
    {
        GenericConfig record;
        if (!field.IsObject())
        {
            if (field.IsValid() && !field.IsNull())
            {
                field.Error("a building-block record should be an object with \"type\" and \"data\"");
            }
            return record;
        }
        std::string typeName;
        if (field.Read("type", typeName))
        {
            record.type = typeName;
        }
        Platform::FieldReader dataField = field.Child("data");
        if (dataField.IsString())
        {
            record.data = *dataField.AsString();
        }
        else if (dataField.IsObject())
        {
            record.data = dataField.Dump();
        }
        return record;
    }

    /// Writes the two-string JSON form (absent strings as "").
    void Write(Platform::FieldWriter& out) const
    {
        out.Write("type", type.value_or(std::string()));
        out.Write("data", data.value_or(std::string()));
    }

    bool operator==(const GenericConfig&) const = default;
};

using ConditionConfig = GenericConfig<EConfigKind::Condition, ICondition, IConditionConfig>;
using EquationConfig = GenericConfig<EConfigKind::Equation, IEquation, IEquationConfig>;
using RewardConfig = GenericConfig<EConfigKind::Reward, IReward, IRewardConfig>;
using ActionConfig = GenericConfig<EConfigKind::Action, IAction, IActionConfig>;
using PriceConfig = GenericConfig<EConfigKind::Price, IPrice, IPriceConfig>;
using TimerConfig = GenericConfig<EConfigKind::Timer, Timer, ITimerConfig>;

} // namespace Framework
