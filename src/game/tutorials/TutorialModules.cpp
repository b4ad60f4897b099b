/*
 * Gives the missions tutorial its early finish and registers the tutorial types with the engine.
 * The other tutorials use the shared template's behaviour unchanged; this one tests its completed
 * condition once, before the normal initialisation, and marks itself finished if the condition
 * already holds.
 */
#include "game/tutorials/TutorialModules.h"

namespace Game::Tutorials {

void MissionsTutorialModule::Init(Framework::Callback callback)
{
    if (!IsCompleted())
    {
        if (Framework::ICondition* condition = Settings().CompletedCondition())
        {
            if (std::unique_ptr<Framework::IConditionController> controller = condition->GetController())
            {
                // The condition is sampled, not watched: the controller is disposed as soon as
                // Start has answered, whether or not it was met.
                const bool met = controller->Start();
                controller->Dispose();
                if (met)
                {
                    Complete();
                }
            }
        }
    }
    // Called on every path so the callback is always handed on. It must come after Complete(), so
    // that the base initialisation sees the tutorial as finished.
    TutorialModuleOf::Init(std::move(callback));
}

void RegisterTutorialsTypes(Platform::Engine& engine)
{
    // Types are registered under these strings, which do not follow a class when it is renamed.
    auto& assets = engine.AssetTypes();
    assets.Register<GeneralImprovementsTutorialSettings>("GeneralImprovementsTutorialSettings");
    assets.Register<GeneralImprovementsTutorialModule>("GeneralImprovementsTutorialModule");
    assets.Register<AutoCollectTutorialSettings>("AutoCollectTutorialSettings");
    assets.Register<AutoCollectTutorialModule>("AutoCollectTutorialModule");
    assets.Register<CollectTutorialSettings>("CollectTutorialSettings");
    assets.Register<CollectTutorialModule>("CollectTutorialModule");
    assets.Register<PurchaseGeneratorTutorialSettings>("PurchaseGeneratorTutorialSettings");
    assets.Register<PurchaseGeneratorTutorialModule>("PurchaseGeneratorTutorialModule");
    assets.Register<UpgradeGeneratorTutorialSettings>("UpgradeGeneratorTutorialSettings");
    assets.Register<UpgradeGeneratorTutorialModule>("UpgradeGeneratorTutorialModule");
    assets.Register<MissionsTutorialSettings>("MissionsTutorialSettings");
    assets.Register<MissionsTutorialModule>("MissionsTutorialModule");
    assets.Register<PrestigeTutorialSettings>("PrestigeTutorialSettings");
    assets.Register<PrestigeTutorialModule>("PrestigeTutorialModule");
}

} // namespace Game::Tutorials
