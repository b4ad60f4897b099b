/*
 * Collects injected input and turns it, once a frame, into a snapshot of touches, wheel and keys
 * that stays put while the frame reads it. The Inject calls only append to the queue; BeginFrame
 * clears the last frame's state, runs the queued events through Apply and keeps the refused ones
 * for the next frame. Apply refuses an event that would overwrite a touch phase nobody has had a
 * frame to see. Key handlers run last, when the snapshot is complete.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

namespace Platform::Input {

namespace {
// Far more than any frame needs; a flood of events cannot grow the queue without bound.
constexpr size_t kMaxQueued = 4096;
} // namespace

void InputSystem::InjectPointerDown(int fingerId, Vector2 position)
{
    // With 4096 events waiting, the new one is dropped without notice; the other Inject calls do
    // the same.
    if (_queue.size() < kMaxQueued)
    {
        _queue.push_back({EKind::Down, fingerId, position});
    }
}

void InputSystem::InjectPointerMove(int fingerId, Vector2 position)
{
    if (_queue.size() < kMaxQueued)
    {
        _queue.push_back({EKind::Move, fingerId, position});
    }
}

void InputSystem::InjectPointerUp(int fingerId, Vector2 position)
{
    if (_queue.size() < kMaxQueued)
    {
        _queue.push_back({EKind::Up, fingerId, position});
    }
}

void InputSystem::InjectPointerCancel(int fingerId)
{
    if (_queue.size() < kMaxQueued)
    {
        _queue.push_back({EKind::Cancel, fingerId, {}});
    }
}

void InputSystem::InjectWheel(float steps)
{
    if (_queue.size() < kMaxQueued)
    {
        _queue.push_back({EKind::Wheel, 0, {}, steps});
    }
}

void InputSystem::InjectWheel(float steps, Vector2 position)
{
    if (_queue.size() < kMaxQueued)
    {
        // The key is only a filler here, as Apply ignores it for wheel events. The final true
        // tells Apply that the position is real and may move the pointer.
        _queue.push_back({EKind::Wheel, 0, position, steps, EKey::Back, true});
    }
}

void InputSystem::InjectKey(EKey key)
{
    if (_queue.size() < kMaxQueued)
    {
        _queue.push_back({EKind::Key, 0, {}, 0.0f, key});
    }
}

// The result points into _touches, so it must not be kept across a push or an erase.
Touch* InputSystem::Find(int fingerId)
{
    auto it =
        std::find_if(_touches.begin(), _touches.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == _touches.end() ? nullptr : &*it;
}

bool InputSystem::Apply(const Pending& event)
{
    switch (event.kind)
    {
        case EKind::Down:
        {
            if (Touch* touch = Find(event.fingerId))
            {
                if (touch->phase == ETouchPhase::Ended || touch->phase == ETouchPhase::Canceled)
                {
                    // Up and down again between two frames: the new touch starts next frame.
                    return false;
                }
                // A second press of a finger that is already down is swallowed; the touch keeps
                // its position and phase.
                return true;
            }
            _touches.push_back({event.fingerId, event.position, {}, ETouchPhase::Began});
            _pointer = event.position;
            return true;
        }
        case EKind::Move:
        {
            // The pointer is set before the lookup, so that a hovering mouse without a touch moves
            // it too.
            _pointer = event.position;
            Touch* touch = Find(event.fingerId);
            if (touch == nullptr)
            {
                return true;
            }
            if (touch->phase == ETouchPhase::Ended || touch->phase == ETouchPhase::Canceled)
            {
                return false;
            }
            // Several moves in one frame add up to the net way: from x = 10, moves to 15 and then
            // 12 give 5, then 5 + 12 - 15 = 2.
            touch->delta = {
                touch->delta.x + event.position.x - touch->position.x,
                touch->delta.y + event.position.y - touch->position.y};
            touch->position = event.position;
            // Began outlasts moves in the same frame, or the press would never be seen.
            if (touch->phase != ETouchPhase::Began)
            {
                touch->phase = ETouchPhase::Moved;
            }
            return true;
        }
        case EKind::Up:
        case EKind::Cancel:
        {
            Touch* touch = Find(event.fingerId);
            if (touch == nullptr)
            {
                return true;
            }
            if (touch->phase == ETouchPhase::Began || touch->phase == ETouchPhase::Ended
                || touch->phase == ETouchPhase::Canceled)
            {
                // A touch is seen down for at least one frame before it ends.
                return false;
            }
            if (event.kind == EKind::Up)
            {
                touch->delta = {
                    touch->delta.x + event.position.x - touch->position.x,
                    touch->delta.y + event.position.y - touch->position.y};
                touch->position = event.position;
                _pointer = event.position;
                touch->phase = ETouchPhase::Ended;
            }
            else
            {
                // A cancel carries no position, so the touch and the pointer stay where they were.
                touch->phase = ETouchPhase::Canceled;
            }
            return true;
        }
        case EKind::Wheel:
            if (event.positioned)
            {
                _pointer = event.position;
            }
            _wheel += event.value;
            return true;
        case EKind::Key:
            _keys.push_back(event.key);
            return true;
    }
    return true;
}

void InputSystem::BeginFrame()
{
    // Ended touches have had their frame and go first; after the loop below they would read as
    // Stationary and stay on.
    std::erase_if(
        _touches, [](const Touch& t) { return t.phase == ETouchPhase::Ended || t.phase == ETouchPhase::Canceled; });
    for (Touch& touch : _touches)
    {
        touch.phase = ETouchPhase::Stationary;
        touch.delta = {};
    }
    _wheel = 0.0f;
    _keys.clear();
    // Events that would hide a phase wait for the next frame, and so do the events of the same
    // finger behind them, so that each finger's events stay in order.
    std::vector<Pending> later;
    std::vector<int> blocked;
    for (const Pending& event : _queue)
    {
        // Wheel and key events carry finger id 0, the same as the mouse, so without this test a
        // blocked mouse would hold them back.
        const bool fingerEvent = event.kind == EKind::Down || event.kind == EKind::Move || event.kind == EKind::Up
            || event.kind == EKind::Cancel;
        if (fingerEvent && std::find(blocked.begin(), blocked.end(), event.fingerId) != blocked.end())
        {
            later.push_back(event);
            continue;
        }
        // Down, up and down of one finger in a single queue take three frames: Began with the up
        // refused, then Ended with the second down refused, then Began again.
        if (!Apply(event))
        {
            blocked.push_back(event.fingerId);
            later.push_back(event);
        }
    }
    // The queue is replaced before the handlers run, so an event that a handler injects lands in
    // the new queue and is kept for the next frame.
    _queue = std::move(later);
    for (EKey key : _keys)
    {
        if (key == EKey::Back)
        {
            _onBack.Raise();
        }
        else if (key == EKey::DumpUi)
        {
            _onDumpUi.Raise();
        }
    }
}

bool InputSystem::KeyPressed(EKey key) const
{
    return std::find(_keys.begin(), _keys.end(), key) != _keys.end();
}

// Touches vanish here without passing through Ended or Canceled. The pointer position, the
// acceleration and the subscribed handlers are kept.
void InputSystem::Reset()
{
    _queue.clear();
    _touches.clear();
    _keys.clear();
    _wheel = 0.0f;
}

} // namespace Platform::Input
