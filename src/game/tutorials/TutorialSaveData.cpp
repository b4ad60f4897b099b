/*
 * Copies a tutorial's finished flag into its save record and converts that record to and from
 * MessagePack as an array of one boolean. Write and Read must agree on the element's position.
 */
#include "game/tutorials/TutorialSaveData.h"

#include "framework/modules/Module.h"

namespace Game::Tutorials {

void TutorialSaveData::Fill(const Framework::TutorialModule& module)
{
    isComplete = module.IsCompleted();
}

} // namespace Game::Tutorials

namespace Framework {

using Game::Tutorials::TutorialSaveData;

void MsgPackFormatter<TutorialSaveData>::Write(MsgPackWriter& writer, const TutorialSaveData& value)
{
    writer.ArrayHeader(1);
    writer.Bool(value.isComplete);
}

bool MsgPackFormatter<TutorialSaveData>::Read(MsgPackReader& reader, TutorialSaveData& value)
{
    // Reset first, so a nil or an empty array yields the defaults instead of values left from
    // earlier use.
    value = TutorialSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    if (count >= 1 && !reader.Read(value.isComplete))
    {
        return false;
    }
    return EndRecord(reader, count, 1);
}

} // namespace Framework
