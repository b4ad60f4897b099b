#include "game/scene/screens/CameraLock.h"

#include <algorithm>

namespace Game {

namespace {
std::vector<CameraLock*>& Taken()
{
    static std::vector<CameraLock*> s_taken;
    return s_taken;
}

Platform::Event<bool>& Changes()
{
    static Platform::Event<bool> s_changes;
    return s_changes;
}

void Announce(bool locked)
{
    Changes().Raise(locked);
}
} // namespace

CameraLock::CameraLock(std::string owner)
    : _owner(std::move(owner))
{ }

CameraLock::~CameraLock()
{
    Release();
}

void CameraLock::Take()
{
    auto& taken = Taken();
    if (std::find(taken.begin(), taken.end(), this) != taken.end())
    {
        return;
    }
    taken.push_back(this);
    if (taken.size() == 1)
    {
        Announce(true);
    }
}

void CameraLock::Release()
{
    auto& taken = Taken();
    const auto found = std::find(taken.begin(), taken.end(), this);
    // Not taken, or forgotten by `ReleaseAll` (the camera was freed then).
    if (found == taken.end())
    {
        return;
    }
    taken.erase(found);
    if (taken.empty())
    {
        Announce(false);
    }
}

bool CameraLock::IsTaken() const
{
    const auto& taken = Taken();
    return std::find(taken.begin(), taken.end(), this) != taken.end();
}

bool CameraLock::IsLocked()
{
    return !Taken().empty();
}

std::vector<std::string> CameraLock::Holders()
{
    std::vector<std::string> names;
    for (const CameraLock* lock : Taken())
    {
        names.push_back(lock->_owner);
    }
    return names;
}

Platform::Sink<bool> CameraLock::OnChange()
{
    return Platform::Sink<bool>(Changes());
}

void CameraLock::ReleaseAll()
{
    if (Taken().empty())
    {
        return;
    }
    Taken().clear();
    Announce(false);
}

} // namespace Game
