#pragma once

#include "game/scene/screens/ScreenBehaviour.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"

#include <string>
#include <vector>

namespace Economy::SpecialImprovements {
class SpecialImprovementsModule;
}

namespace Platform {
class RectTransform;
}

namespace Platform::UI {
class LocalizedText;
class ScrollView;
} // namespace Platform::UI

namespace Screens::Shop {
class MenuGroup;
}

namespace Screens::Progress {

class GlobalInfoPanel;
class SpecialImprovementPanel;

/// The special-improvements tab of the bottom menu: one list in titled groups, the figures of
/// the whole tower first, then one row per special improvement, built one row a frame when the
/// tab opens; the bar at the top names the group being scrolled through. Fields:
/// "_screenPanel", "_titlePanel" (the fixed bar), "_titleText", "_menuGroups" (`MenuGroup`
/// objects, in list order), "_globalInfoPanel", "_specialImprovementsContainer",
/// "_specialImprovementPanelTemplate" (template key), "_scroll" (binds
/// "SpecialImprovementsScreen.OnScrollRectMove"), "_specialImprovementsModule" (module key).
/// Template: `assets/screens/progress/SpecialImprovements.json`. Main thread only.
class SpecialImprovementsScreen final : public Game::Screen
{
public:
    /// How far a group's title must have slid under the bar to name it.
    static constexpr float kTitleReach = 1.0f;

    /// The rows in list order.
    std::vector<SpecialImprovementPanel*> Panels() const;

    GlobalInfoPanel* InfoPanel() const { return _globalInfoPanel.Get(); }

    bool IsBuilt() const { return _built; }

    /// The scroll view moved: the fixed bar takes the title of the group at the top.
    void OnScrollRectMove();

    void Hide() override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;

private:
    Economy::SpecialImprovements::SpecialImprovementsModule* Module() const;
    void BuildNext(size_t index);

    Platform::ComponentRef<Platform::Transform> _screenPanel;
    Platform::ComponentRef<Platform::RectTransform> _titlePanel;
    Platform::ComponentRef<Platform::UI::LocalizedText> _titleText;
    std::vector<Platform::ComponentRef<Shop::MenuGroup>> _menuGroups;
    Platform::ComponentRef<GlobalInfoPanel> _globalInfoPanel;
    Platform::ComponentRef<Platform::RectTransform> _specialImprovementsContainer;
    Platform::ComponentRef<Platform::UI::ScrollView> _scroll;
    std::string _specialImprovementPanelTemplate = "SpecialImprovementRow";
    std::string _specialImprovementsModule = "SpecialImprovements";
    Platform::ScheduleHandle _setupRoutine;
    bool _built = false;
};

} // namespace Screens::Progress
