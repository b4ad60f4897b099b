/*
 * Builds the improvement rows over several frames and keeps the fixed bar's title in step with
 * scrolling. OnOpen resets the state and starts BuildNext, which creates one row and schedules
 * itself for the next index until the controller's list is used up. OnScrollRectMove picks the
 * bar's title from the group positions and runs on opening and once the rows are complete, as well
 * as on scrolling. Hide cancels the pending step, and BuildNext also checks visibility itself, so
 * building does not go on behind a closed tab.
 */
#include "screens/progress/SpecialImprovementsScreen.h"

#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementsController.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/modules/ModulesManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/ScrollView.h"
#include "screens/progress/GlobalInfoPanel.h"
#include "screens/progress/SpecialImprovementPanel.h"
#include "screens/shop/MenuGroup.h"

namespace Screens::Progress {

// Looked up by key on each call. The result is null when the key leads to no module or to one of
// another type, and BuildNext then builds nothing.
Economy::SpecialImprovements::SpecialImprovementsModule* SpecialImprovementsScreen::Module() const
{
    return dynamic_cast<Economy::SpecialImprovements::SpecialImprovementsModule*>(
        Framework::ModulesManager::Get(_specialImprovementsModule));
}

// Collected afresh from the container's children on each call, so during building it returns only
// the rows that exist so far. Children without the panel component are left out.
std::vector<SpecialImprovementPanel*> SpecialImprovementsScreen::Panels() const
{
    std::vector<SpecialImprovementPanel*> panels;
    if (const Platform::RectTransform* container = _specialImprovementsContainer.Get())
    {
        for (Platform::Transform* child : container->Children())
        {
            if (auto* panel = child->GetGameObject().GetComponent<SpecialImprovementPanel>())
            {
                panels.push_back(panel);
            }
        }
    }
    return panels;
}

void SpecialImprovementsScreen::OnOpen()
{
    if (GlobalInfoPanel* info = _globalInfoPanel.Get())
    {
        info->Setup();
    }
    if (Platform::UI::ScrollView* scroll = _scroll.Get())
    {
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    // Cleared before BuildNext, which may set it again within the same call when the list is
    // empty.
    _built = false;
    BuildNext(0);
    OnScrollRectMove();
}

// With three improvements, the calls for 0, 1 and 2 each request a row, and the call for 3 only
// marks the list as built. IsBuilt therefore turns true one step after the last row is requested.
void SpecialImprovementsScreen::BuildNext(size_t index)
{
    // The step that handle stood for is now running, so the handle is dropped. If the method
    // returns early, no stale handle is left for Hide to cancel.
    _setupRoutine = {};
    const auto* module = Module();
    const auto* controller = module != nullptr ? module->Controller() : nullptr;
    Platform::RectTransform* container = _specialImprovementsContainer.Get();
    // Leaving here ends the chain with the built flag still false.
    if (controller == nullptr || container == nullptr || !IsVisible())
    {
        return;
    }
    const auto& improvements = controller->SpecialImprovements();
    if (index >= improvements.size())
    {
        _built = true;
        OnScrollRectMove();
        return;
    }
    // A plain pointer goes to the row, while the controller's list keeps ownership of the
    // improvement.
    Economy::SpecialImprovements::SpecialImprovement* improvement = improvements[index].get();
    Framework::AssetsHelper::Instantiate<SpecialImprovementPanel>(
        _specialImprovementPanelTemplate, *container, [improvement](SpecialImprovementPanel* panel) {
            if (panel != nullptr && improvement != nullptr)
            {
                panel->Setup(*improvement);
            }
        });
    // One row a frame: opening the tab never stalls a frame.
    _setupRoutine =
        Platform::Engine::Current().GetScheduler().NextFrame([this, index]() { BuildNext(index + 1); }, this);
}

void SpecialImprovementsScreen::OnScrollRectMove()
{
    const Platform::RectTransform* bar = _titlePanel.Get();
    Platform::UI::LocalizedText* title = _titleText.Get();
    if (bar == nullptr || title == nullptr)
    {
        return;
    }
    // The groups' titles slide under the fixed bar; the last one to have reached it names it.
    const float barBottom = bar->RectInRoot().y;
    // Positions grow upwards, so a title has reached the bar when its top edge is at least
    // kTitleReach above the bar's bottom. With the bottom at 900 the limit is 901: a title at y
    // 880 and 40 high reaches 920 and counts, one at y 840 reaches 880 and does not. Later matches
    // overwrite earlier ones, so the groups must be in list order. The first usable group is taken
    // regardless, giving the bar a title before anything has scrolled.
    std::string term;
    for (const auto& ref : _menuGroups)
    {
        const Shop::MenuGroup* group = ref.Get();
        const auto* panel = group != nullptr && group->TitlePanel() != nullptr
            ? group->TitlePanel()->GetGameObject().GetTransform().AsRect()
            : nullptr;
        if (panel == nullptr)
        {
            continue;
        }
        const Platform::Rect r = panel->RectInRoot();
        if (term.empty() || r.y + r.height >= barBottom + kTitleReach)
        {
            term = group->TitleTerm();
        }
    }
    // Scrolling calls this often, so the term is set only when it changes.
    if (!term.empty() && term != title->Term())
    {
        title->SetTerm(term);
    }
}

void SpecialImprovementsScreen::Hide()
{
    if (!IsVisible())
    {
        return;
    }
    Platform::Engine::Current().GetScheduler().Cancel(_setupRoutine);
    Screen::Hide();
}

void SpecialImprovementsScreen::Deserialize(const Platform::FieldReader& fields)
{
    Screen::Deserialize(fields);
    _screenPanel.Read(fields, "_screenPanel");
    _titlePanel.Read(fields, "_titlePanel");
    _titleText.Read(fields, "_titleText");
    Platform::ReadRefs(fields, "_menuGroups", _menuGroups);
    _globalInfoPanel.Read(fields, "_globalInfoPanel");
    _specialImprovementsContainer.Read(fields, "_specialImprovementsContainer");
    _scroll.Read(fields, "_scroll");
    // These two are plain keys, not references: BuildNext uses the first to create rows and Module
    // looks up the second.
    fields.Read("_specialImprovementPanelTemplate", _specialImprovementPanelTemplate);
    fields.Read("_specialImprovementsModule", _specialImprovementsModule);
}

} // namespace Screens::Progress
