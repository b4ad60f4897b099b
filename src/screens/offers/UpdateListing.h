#pragma once

#include "framework/update/UpdateManager.h"

namespace Screens::Offers {

/// Keeps one updatable in the frame's update manager or out of it, for views that update only
/// while something runs (a boost's time left, an offer's countdown). Main thread only.
class UpdateListing final
{
public:
    /// Lists or unlists `target`; the same state again, or no update manager, does nothing.
    void Set(Framework::IUpdatable& target, bool listed)
    {
        if (listed == _listed)
        {
            return;
        }
        Framework::UpdateManager* manager = Framework::UpdateManager::Instance();
        if (manager == nullptr)
        {
            return;
        }
        _listed = listed;
        if (listed)
        {
            manager->Add(target);
        }
        else
        {
            manager->Remove(&target);
        }
    }

    bool Listed() const { return _listed; }

private:
    bool _listed = false;
};

} // namespace Screens::Offers
