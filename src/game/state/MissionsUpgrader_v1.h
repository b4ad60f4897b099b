#pragma once

#include "game/state/SaveFileUpgrader.h"
#include "platform/core/Object.h"

namespace Engagement::Missions {
class MissionsModule;
}

namespace Game::Deprecated {

/// "Missions_1.gd" (one progressive list) → "Missions_2.gd" (missions in sets): an index inside
/// the first (progressive) set stays in set 0, any other goes to set 1. Fields:
/// "_missionsV1Provider", "_missionsModule".
class MissionsUpgrader_v1 final : public SaveFileUpgrader
{
public:
    static constexpr std::string_view kOldFile = "Missions_1.gd";

    MissionsUpgrader_v1();
    ~MissionsUpgrader_v1() override;

    void Upgrade(Framework::Callback callback) override;
    void Deserialize(const Platform::FieldReader& fields) override;

    void SetMissionsV1Provider(Framework::IPersistenceProvider* provider) { _missionsV1Provider = provider; }

    void SetMissionsModule(Engagement::Missions::MissionsModule* missions);

private:
    void Migrate();

    Framework::IPersistenceProvider* _missionsV1Provider = nullptr;
    Platform::Ref<Engagement::Missions::MissionsModule> _missionsModule;
};

} // namespace Game::Deprecated
