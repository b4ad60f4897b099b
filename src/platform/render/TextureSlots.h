#pragma once

#include "platform/render/IRenderDevice.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Platform::Render {

/// The entries of a device's textures, found by id in one step: an id names a slot and the slot's
/// generation, so a freed slot is used again while the id of the texture that had it finds
/// nothing (until that slot has been used 4,096 times more). Every drawn quad looks its texture
/// up; a hash map's lookups cost more than all the rest of placing the quad.
template <typename Entry>
class TextureSlots final
{
public:
    /// Live textures a device can hold.
    static constexpr uint32_t kMaxSlots = (uint32_t{1} << 20) - 1;

    /// The entry of a live texture; null for 0, an unknown id or one whose texture is gone.
    Entry* Find(TextureId id)
    {
        const uint32_t index = IndexOf(id);
        return index < _slots.size() ? &_slots[index].entry : nullptr;
    }

    const Entry* Find(TextureId id) const
    {
        const uint32_t index = IndexOf(id);
        return index < _slots.size() ? &_slots[index].entry : nullptr;
    }

    /// Keeps an entry; its id, or 0 when every slot is taken.
    TextureId Add(const Entry& entry)
    {
        uint32_t index = 0;
        if (!_free.empty())
        {
            // The slot freed longest ago: its generation moves as slowly as it can.
            index = _free.front();
            _free.pop_front();
        }
        else if (_slots.size() < kMaxSlots)
        {
            index = static_cast<uint32_t>(_slots.size());
            _slots.emplace_back();
        }
        else
        {
            return 0;
        }
        Slot& slot = _slots[index];
        slot.entry = entry;
        slot.live = true;
        return (slot.generation << kIndexBits) | (index + 1);
    }

    /// Forgets a texture (nothing for an id that finds nothing).
    void Remove(TextureId id)
    {
        const uint32_t index = IndexOf(id);
        if (index >= _slots.size())
        {
            return;
        }
        Slot& slot = _slots[index];
        slot.live = false;
        slot.entry = {};
        slot.generation = (slot.generation + 1) & kGenerationMask;
        _free.push_back(index);
    }

    /// Calls `visit(id, entry)` for every live texture, in the order of their slots.
    template <typename Visit>
    void ForEach(Visit&& visit)
    {
        for (uint32_t index = 0; index < _slots.size(); index++)
        {
            if (Slot& slot = _slots[index]; slot.live)
            {
                visit((slot.generation << kIndexBits) | (index + 1), slot.entry);
            }
        }
    }

private:
    static constexpr uint32_t kIndexBits = 20;
    static constexpr uint32_t kIndexMask = (uint32_t{1} << kIndexBits) - 1;
    static constexpr uint32_t kGenerationMask = (uint32_t{1} << (32 - kIndexBits)) - 1;

    /// The slot of a live texture's id; past the end for any other.
    uint32_t IndexOf(TextureId id) const
    {
        const uint32_t index = (id & kIndexMask) - 1;
        if (id == 0 || index >= _slots.size())
        {
            return kNone;
        }
        const Slot& slot = _slots[index];
        return slot.live && slot.generation == (id >> kIndexBits) ? index : kNone;
    }

    static constexpr uint32_t kNone = UINT32_MAX;

    struct Slot
    {
        Entry entry{};
        uint32_t generation = 0;
        bool live = false;
    };

    std::vector<Slot> _slots;
    std::deque<uint32_t> _free;
};

} // namespace Platform::Render
