/*
 * Decides once, when the modules have finished loading, whether to show the screen view on the
 * same object. Start either runs the check directly or waits for the load event, and both ways end
 * in Loaded. The decision is worked out from the prestige count and the floor levels, with no flag
 * of its own, so the popup comes back on a later start until a first floor is bought.
 */
#include "screens/progress/PrestigeSuccessfullView.h"

#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace Screens::Progress {

bool PrestigeSuccessfullView::ShouldShow() const
{
    const auto* module =
        dynamic_cast<Economy::Prestige::PrestigeModule*>(Framework::ModulesManager::Get(_prestigeModule));
    const auto* prestige = module != nullptr ? module->Controller() : nullptr;
    const auto* generators = module != nullptr ? module->Generators() : nullptr;
    // Anything missing counts as "do not show", as does a player who has made no prestige.
    if (prestige == nullptr || generators == nullptr || generators->Controller() == nullptr
        || prestige->PrestigesCount() <= 0)
    {
        return false;
    }
    for (const auto& generator : generators->Controller()->Generators())
    {
        // One floor above level 0 is enough to say that play has gone on since the move.
        if (generator->Level() != 0)
        {
            return false;
        }
    }
    return true;
}

void PrestigeSuccessfullView::Start()
{
    auto* manager = Platform::Engine::Current().GetResources().Load<Framework::ModulesManager>(_modulesManager);
    if (manager == nullptr)
    {
        return;
    }
    // The screens may start after the load has completed: then the check runs at once.
    if (manager->IsLoaded())
    {
        Loaded();
        return;
    }
    _loaded = manager->OnLoadComplete().Subscribe([this]() {
        // One load is enough: the subscription is given up on the first, so a later one does not
        // open the popup again.
        _loaded.Reset();
        Loaded();
    });
}

void PrestigeSuccessfullView::Loaded()
{
    if (!ShouldShow())
    {
        return;
    }
    if (auto* view = GetGameObject().GetComponent<Game::ScreenView>())
    {
        view->Show();
    }
}

void PrestigeSuccessfullView::OnDestroy()
{
    // The callback holds a plain pointer to this component, so it must not outlive it.
    _loaded.Reset();
}

void PrestigeSuccessfullView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_modulesManager", _modulesManager);
    fields.Read("_prestigeModule", _prestigeModule);
}

} // namespace Screens::Progress
