#pragma once

#include "platform/core/Event.h"

#include <string>
#include <vector>

namespace Game {

class ScreenStack;

/// One holder's hold on the tower camera: every screen, the waiting overlay and the bottom menu
/// keep one as a member, take it while they cover the tower and release it when they stop. The
/// camera stays still while any holder has taken its lock; a holder that goes releases its lock.
/// The holders belong to the running engine (with its screen stack): a lock is taken in the
/// engine that runs when it is taken, and is simply gone when that engine goes. Main thread only.
class CameraLock final
{
public:
    /// `owner` names the holder in logs and interface dumps.
    explicit CameraLock(std::string owner = {});
    ~CameraLock();
    CameraLock(const CameraLock&) = delete;
    CameraLock& operator=(const CameraLock&) = delete;

    /// Takes this holder's lock; taking it again does nothing, and so does taking it with no
    /// engine running.
    void Take();
    /// Takes it in the engine that keeps `stack` (a component passes its host's).
    void Take(ScreenStack& stack);
    /// Releases this holder's lock; the camera moves again once no holder has one.
    void Release();

    bool IsTaken() const { return _heldIn != nullptr; }

    const std::string& Owner() const { return _owner; }

    void SetOwner(std::string owner) { _owner = std::move(owner); }

    /// Some holder has taken its lock (in the running engine).
    static bool IsLocked();

    /// The holders that have taken their lock, in the order they took it.
    static std::vector<std::string> Holders();

    /// Raised with the new state when the camera becomes locked or free; the tower view moves its
    /// camera by it.
    static Platform::Sink<bool> OnChange();

    /// Forgets every holder without telling them (a scene went, tests): the camera is free.
    static void ReleaseAll();

private:
    friend class ScreenStack;

    std::string _owner;
    /// The stack of the engine it was taken in; null while not taken.
    ScreenStack* _heldIn = nullptr;
};

} // namespace Game
