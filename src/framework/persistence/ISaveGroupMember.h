#pragma once

#include "framework/persistence/IPersistenceProvider.h"

#include <memory>

namespace Framework {

/// A save file that must change together with another one: each save of either writes both in
/// one group, so that no crash can leave one new and the other old. Main thread only.
class ISaveGroupMember
{
public:
    virtual ~ISaveGroupMember() = default;

    /// Fills and encodes the record for a grouped write; false when its saving is refused now.
    virtual bool PrepareGroupEntry(SaveGroupEntry& out) = 0;
    /// A grouped write holding this record ended.
    virtual void GroupWriteEnded(bool written) = 0;
    /// The provider that writes this record; a group needs one provider for all its files.
    virtual IPersistenceProvider& GroupProvider() = 0;
    /// Expires when this member goes.
    virtual std::weak_ptr<const bool> GroupToken() const = 0;
    /// Called by the partner that pairs itself with this member, or leaves it (null).
    virtual void SetGroupPartner(ISaveGroupMember* partner) = 0;
};

} // namespace Framework
