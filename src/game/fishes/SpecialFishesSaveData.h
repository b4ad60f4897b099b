#pragma once

#include "framework/persistence/MsgPack.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

class SpecialFishesModule;

/// One saved special fish: its key and whether it is owned.
struct SpecialFishData
{
    std::string key;
    bool owned = false;

    bool operator==(const SpecialFishData&) const = default;
};

/// The special fishes' save record: one entry per configured fish, in the settings' order
/// (absent in a new record).
struct SpecialFishesSaveData
{
    std::optional<std::vector<SpecialFishData>> fishes;

    void Fill(SpecialFishesModule& context);
    /// The first entry of that key, or null.
    const SpecialFishData* GetFishByKey(std::string_view key) const;

    bool operator==(const SpecialFishesSaveData&) const = default;
};

} // namespace Game

namespace Framework {

/// [key str, owned bool]. Missing elements keep their defaults; further ones are skipped.
template <>
struct MsgPackFormatter<Game::SpecialFishData>
{
    static void Write(MsgPackWriter& writer, const Game::SpecialFishData& value);
    static bool Read(MsgPackReader& reader, Game::SpecialFishData& value);
};

/// [fishes array or nil]. Nil reads as a new record.
template <>
struct MsgPackFormatter<Game::SpecialFishesSaveData>
{
    static void Write(MsgPackWriter& writer, const Game::SpecialFishesSaveData& value);
    static bool Read(MsgPackReader& reader, Game::SpecialFishesSaveData& value);
};

} // namespace Framework

namespace Game {
using SpecialFishDataFormatter = Framework::MsgPackFormatter<SpecialFishData>;
using SpecialFishesSaveDataFormatter = Framework::MsgPackFormatter<SpecialFishesSaveData>;
} // namespace Game
