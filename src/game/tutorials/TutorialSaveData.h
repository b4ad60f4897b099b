#pragma once

#include "framework/persistence/MsgPack.h"

namespace Framework {
class TutorialModule;
}

namespace Game::Tutorials {

/// A guided tutorial's record: whether the player has finished it. A new record holds false.
struct TutorialSaveData
{
    bool isComplete = false;

    void Fill(const Framework::TutorialModule& module);

    bool operator==(const TutorialSaveData&) const = default;
};

} // namespace Game::Tutorials

namespace Framework {

/// [complete bool]: a finished tutorial's file is the two bytes 0x91 0xC3. Nil reads as a new
/// record; an empty array reads false; further elements are skipped.
template <>
struct MsgPackFormatter<Game::Tutorials::TutorialSaveData>
{
    static void Write(MsgPackWriter& writer, const Game::Tutorials::TutorialSaveData& value);
    static bool Read(MsgPackReader& reader, Game::Tutorials::TutorialSaveData& value);
};

} // namespace Framework
