/*
 * Waits for the first auto-collect of any generator, then plays a story with the camera locked.
 * Begin subscribes to every generator the controller lists at that moment, and the first event
 * drops all those subscriptions, so the story starts once. Closing the story hides the view,
 * unlocks the camera and completes the tutorial.
 */
#include "screens/tutorial/AutoCollectTutorialController.h"

#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "game/tutorials/TutorialModules.h"
#include "screens/tutorial/TutorialView.h"

namespace Screens::Tutorial {

void AutoCollectTutorialController::Begin()
{
    Economy::Generators::GeneratorsController* controller =
        Generators() != nullptr ? Generators()->Controller() : nullptr;
    // Without a generators controller nothing is subscribed and the tutorial does not advance.
    if (controller == nullptr)
    {
        return;
    }
    for (const auto& generator : controller->Generators())
    {
        _autoCollect.push_back(generator->OnAutoCollect().Subscribe([this](Economy::Generators::Generator&) {
            // An empty list means another generator's event has already started the story.
            if (_autoCollect.empty())
            {
                return;
            }
            _autoCollect.clear();
            auto* module = dynamic_cast<Game::Tutorials::AutoCollectTutorialModule*>(Module());
            if (module == nullptr)
            {
                return;
            }
            View()->SetCameraLocked(true);
            View()->ShowStory(
                module->Settings().AutoCollectStoryTexts(),
                [this]() {
                    View()->HideStory();
                    View()->Hide();
                    View()->SetCameraLocked(false);
                    Complete();
                },
                true);
        }));
    }
}

void AutoCollectTutorialController::Unsubscribe()
{
    _autoCollect.clear();
}

} // namespace Screens::Tutorial
