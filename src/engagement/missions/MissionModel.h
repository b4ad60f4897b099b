#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/blocks/IReward.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Engagement::Missions {

/// One mission as authored: its goal, its reward and who gives it. Fields: "_unlockCondition"
/// (a condition record, optional; only random sets consult it), "_completeCondition" (a
/// condition record that can be restored from a saved progress), "_reward" (a reward record),
/// "_silentProgress", "_character" (0 Coral, 1 Cosme). Main thread only.
class MissionModel final : public Platform::DataAsset
{
public:
    /// Who gives the mission.
    enum class ECharacter : int
    {
        Coral = 0,
        Cosme = 1,
    };

    Framework::ICondition* UnlockCondition() const { return _unlockCondition.get(); }

    Framework::ICondition* CompleteCondition() const { return _completeCondition.get(); }

    Framework::IReward* Reward() const { return _reward.get(); }

    bool SilentProgress() const { return _silentProgress; }

    ECharacter Character() const { return _character; }

    /// The enumeration member's name ("Coral", "Cosme").
    std::string_view CharacterName() const;

    /// The translation of "Mission_" + key + "_Title".
    std::string Title() const;

    /// Shows "MissionCharacter_" + character name in the image.
    void SetCharacter(Framework::Image& image) const;
    /// Shows "MissionIcon_" + character name in the image.
    void SetCharacterIcon(Framework::Image& image) const;

    /// Both goals are of the same kind, so the two should not run at the same time.
    bool IsNotCompatibleWith(const MissionModel& other) const;

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetUnlockCondition(std::unique_ptr<Framework::ICondition> condition)
    {
        _unlockCondition = std::move(condition);
    }

    void SetCompleteCondition(std::unique_ptr<Framework::ICondition> condition)
    {
        _completeCondition = std::move(condition);
    }

    void SetReward(std::unique_ptr<Framework::IReward> reward) { _reward = std::move(reward); }

    void SetSilentProgress(bool silent) { _silentProgress = silent; }

private:
    std::unique_ptr<Framework::ICondition> _unlockCondition;
    std::unique_ptr<Framework::ICondition> _completeCondition;
    std::unique_ptr<Framework::IReward> _reward;
    bool _silentProgress = false;
    ECharacter _character = ECharacter::Coral;
};

} // namespace Engagement::Missions
