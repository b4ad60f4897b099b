#pragma once

#include "screens/tutorial/TutorialController.h"

#include <vector>

namespace Screens::Tutorial {

/// The first time any floor starts collecting by itself, a short story over the overlay says so;
/// it takes no step and leaves the story panel, hidden, for later. Main thread only.
class AutoCollectTutorialController final : public TutorialController
{
protected:
    void Begin() override;
    void Unsubscribe() override;

private:
    std::vector<Platform::Subscription> _autoCollect;
};

} // namespace Screens::Tutorial
