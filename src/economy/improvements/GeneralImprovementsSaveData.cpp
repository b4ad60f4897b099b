/*
 * Moves the purchasable window between the live controller and its MessagePack record. Fill takes
 * the indexes from the module's controller, while Write and Read touch only the record and need no
 * module. A missing window is written as nil inside a one-element array, so the record itself is
 * still present.
 */
#include "economy/improvements/GeneralImprovementsSaveData.h"

#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"

namespace Economy::Improvements {

void GeneralImprovementsSaveData::Fill(GeneralImprovementsModule& module)
{
    const GeneralImprovementsController* controller = module.Controller();
    if (controller == nullptr || !controller->HasWindow())
    {
        // A reused record may hold indexes from an earlier fill; without the reset they would be
        // saved again as the current window.
        _currentGlobalIndexes.reset();
        return;
    }
    _currentGlobalIndexes = controller->CurrentGlobalIndexes();
}

} // namespace Economy::Improvements

namespace Framework {

void MsgPackFormatter<Economy::Improvements::GeneralImprovementsSaveData>::Write(
    MsgPackWriter& writer, const Economy::Improvements::GeneralImprovementsSaveData& value)
{
    writer.ArrayHeader(1);
    if (value._currentGlobalIndexes)
    {
        MsgPackFormatter<std::vector<int32_t>>::Write(writer, *value._currentGlobalIndexes);
    }
    else
    {
        writer.Nil();
    }
}

bool MsgPackFormatter<Economy::Improvements::GeneralImprovementsSaveData>::Read(
    MsgPackReader& reader, Economy::Improvements::GeneralImprovementsSaveData& value)
{
    // Starting from a fresh record makes nil or short input read as "no window" instead of leaving
    // old indexes in place.
    value = Economy::Improvements::GeneralImprovementsSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // A record of zero elements is accepted too and leaves the window absent.
    if (count >= 1)
    {
        if (reader.IsNil())
        {
            if (!reader.Nil())
            {
                return false;
            }
        }
        else
        {
            std::vector<int32_t> indexes;
            if (!MsgPackFormatter<std::vector<int32_t>>::Read(reader, indexes))
            {
                return false;
            }
            // A window is never empty: an empty array is the same as none.
            if (!indexes.empty())
            {
                value._currentGlobalIndexes = std::move(indexes);
            }
        }
    }
    return EndRecord(reader, count, 1);
}

} // namespace Framework
