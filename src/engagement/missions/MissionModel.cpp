/*
 * Loads a mission's authored goal, reward and character, and derives from them the names used to
 * look up its title and sprites. Deserialize replaces only what the record contains, so absent
 * fields keep their current values.
 */
#include "engagement/missions/MissionModel.h"

#include "economy/currencies/TermsTable.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/config/ConfigRecords.h"
#include "platform/io/FieldReader.h"

#include <typeinfo>

namespace Engagement::Missions {

std::string_view MissionModel::CharacterName() const
{
    return _character == ECharacter::Cosme ? "Cosme" : "Coral";
}

std::string MissionModel::Title() const
{
    return Economy::TermsTable::Translate("Mission_" + Key() + "_Title");
}

void MissionModel::SetCharacter(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite("MissionCharacter_" + std::string(CharacterName()), image);
}

void MissionModel::SetCharacterIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite("MissionIcon_" + std::string(CharacterName()), image);
}

bool MissionModel::IsNotCompatibleWith(const MissionModel& other) const
{
    const Framework::ICondition* mine = _completeCondition.get();
    const Framework::ICondition* theirs = other._completeCondition.get();
    // typeid on the dereferenced pointers compares the concrete condition classes, not their
    // settings. Two goals of one class therefore clash even if their targets differ, while a
    // mission without a goal clashes with nothing.
    return mine != nullptr && theirs != nullptr && typeid(*mine) == typeid(*theirs);
}

void MissionModel::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    if (fields.Has("_unlockCondition"))
    {
        _unlockCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_unlockCondition"));
    }
    if (fields.Has("_completeCondition"))
    {
        _completeCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_completeCondition"));
    }
    if (fields.Has("_reward"))
    {
        _reward = Framework::ConfigRecords::ReadReward(fields.Child("_reward"));
    }
    fields.Read("_silentProgress", _silentProgress);
    int character = static_cast<int>(_character);
    if (fields.Read("_character", character))
    {
        // The number is checked before the cast, so the enum holds only its two named values. A 2,
        // for example, is reported and the previous character stays, which CharacterName relies on
        // when it treats everything but Cosme as Coral.
        if (character == static_cast<int>(ECharacter::Coral) || character == static_cast<int>(ECharacter::Cosme))
        {
            _character = static_cast<ECharacter>(character);
        }
        else
        {
            fields.Error("_character is not a known character");
        }
    }
}

} // namespace Engagement::Missions
