/*
 * Keeps the taken locks in a list on the screen stack and raises the change event only when that
 * list stops being empty or becomes empty again. Each lock remembers the stack it joined, so a
 * release reaches that stack even if another is current by then. The list holds plain pointers,
 * which is why the destructor releases.
 */
#include "game/scene/screens/CameraLock.h"

#include "game/scene/screens/ViewManager.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace Game {

CameraLock::CameraLock(std::string owner)
    : _owner(std::move(owner))
{ }

CameraLock::~CameraLock()
{
    Release();
}

void CameraLock::Take()
{
    if (ScreenStack* stack = ScreenStack::Current())
    {
        Take(*stack);
    }
}

void CameraLock::Take(ScreenStack& stack)
{
    // A lock sits in one stack at a time; taking it with another stack while held changes nothing.
    if (_heldIn != nullptr)
    {
        return;
    }
    _heldIn = &stack;
    stack._lockHolders.push_back(this);
    // If A and B take and then release in turn, only A's take raises true and only B's release
    // raises false.
    if (stack._lockHolders.size() == 1)
    {
        stack._lockChanges.Raise(true);
    }
}

void CameraLock::Release()
{
    // Not taken, or forgotten by `ReleaseAll` or by its engine going (the camera was freed then).
    ScreenStack* stack = std::exchange(_heldIn, nullptr);
    if (stack == nullptr)
    {
        return;
    }
    std::erase(stack->_lockHolders, this);
    if (stack->_lockHolders.empty())
    {
        stack->_lockChanges.Raise(false);
    }
}

bool CameraLock::IsLocked()
{
    // With no stack the camera counts as free.
    const ScreenStack* stack = ScreenStack::Current();
    return stack != nullptr && !stack->LockHolders().empty();
}

std::vector<std::string> CameraLock::Holders()
{
    std::vector<std::string> names;
    if (const ScreenStack* stack = ScreenStack::Current())
    {
        for (const CameraLock* lock : stack->LockHolders())
        {
            names.push_back(lock->_owner);
        }
    }
    return names;
}

Platform::Sink<bool> CameraLock::OnChange()
{
    // Needs a current stack, since the event lives in it.
    ScreenStack* stack = ScreenStack::Current();
    assert(stack != nullptr && "the camera lock is watched in a running engine");
    return Platform::Sink<bool>(stack->_lockChanges);
}

void CameraLock::ReleaseAll()
{
    ScreenStack* stack = ScreenStack::Current();
    if (stack == nullptr || stack->_lockHolders.empty())
    {
        return;
    }
    for (CameraLock* lock : stack->_lockHolders)
    {
        // With the pointer cleared, the holder's later release or destructor returns early, and it
        // can take the lock again.
        lock->_heldIn = nullptr;
    }
    stack->_lockHolders.clear();
    // Raised once, however many holders were dropped.
    stack->_lockChanges.Raise(false);
}

} // namespace Game
