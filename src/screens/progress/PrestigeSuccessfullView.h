#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <string>

namespace Screens::Progress {

/// Opens the welcome-back popup (its screen view beside this component) once the main scene's
/// modules have loaded right after a prestige: a prestige has been made and every floor stands
/// at level 0. Fields: "_modulesManager" (the scene's modules list), "_prestigeModule". Main
/// thread only.
class PrestigeSuccessfullView final : public Platform::Component
{
public:
    /// Whether the tower stands freshly moved: a prestige made and no floor bought yet.
    bool ShouldShow() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Loaded();

    std::string _modulesManager = "MainModules";
    std::string _prestigeModule = "Prestige";
    Platform::Subscription _loaded;
};

} // namespace Screens::Progress
