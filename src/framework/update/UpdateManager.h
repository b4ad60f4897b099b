#pragma once

#include "framework/update/Singleton.h"

namespace Framework {

/// The links of one subscriber in an update manager's list.
template <typename TSubscriber>
struct UpdateListNode
{
    TSubscriber* previous = nullptr;
    TSubscriber* next = nullptr;
    bool linked = false;
};

/// An intrusive doubly linked list of per-frame subscribers. The subscriber owns its node.
/// A subscriber may remove itself (or any other) during a pass: the pass goes on with the
/// successor read before the call.
template <typename TSubscriber>
class UpdateList
{
public:
    using Node = UpdateListNode<TSubscriber>;

    void Add(TSubscriber& component)
    {
        Node& node = component.NodeFor(this);
        if (node.linked)
        {
            return;
        }
        node.linked = true;
        if (_first != nullptr && _last != nullptr)
        {
            node.previous = _last;
            node.next = nullptr;
            _last->NodeFor(this).next = &component;
            _last = &component;
        }
        else
        {
            node.previous = nullptr;
            node.next = nullptr;
            _first = _last = &component;
        }
    }

    void AddFirst(TSubscriber& component)
    {
        Node& node = component.NodeFor(this);
        if (node.linked)
        {
            return;
        }
        node.linked = true;
        if (_first != nullptr && _last != nullptr)
        {
            node.previous = nullptr;
            node.next = _first;
            _first->NodeFor(this).previous = &component;
            _first = &component;
        }
        else
        {
            node.previous = nullptr;
            node.next = nullptr;
            _first = _last = &component;
        }
    }

    void AddBefore(TSubscriber& component, TSubscriber& before)
    {
        Node& node = component.NodeFor(this);
        Node& beforeNode = before.NodeFor(this);
        if (node.linked || !beforeNode.linked)
        {
            return;
        }
        node.linked = true;
        node.previous = beforeNode.previous;
        node.next = &before;
        if (_first == &before)
        {
            _first = &component;
        }
        else
        {
            beforeNode.previous->NodeFor(this).next = &component;
        }
        beforeNode.previous = &component;
    }

    void AddAfter(TSubscriber& component, TSubscriber& after)
    {
        Node& node = component.NodeFor(this);
        Node& afterNode = after.NodeFor(this);
        if (node.linked || !afterNode.linked)
        {
            return;
        }
        node.linked = true;
        node.previous = &after;
        node.next = afterNode.next;
        if (_last == &after)
        {
            _last = &component;
        }
        else
        {
            afterNode.next->NodeFor(this).previous = &component;
        }
        afterNode.next = &component;
    }

    void Remove(TSubscriber* component)
    {
        if (component == nullptr)
        {
            return;
        }
        Node& node = component->NodeFor(this);
        if (!node.linked)
        {
            return;
        }
        if (_first == component)
        {
            _first = node.next;
        }
        else
        {
            node.previous->NodeFor(this).next = node.next;
        }
        if (_last == component)
        {
            _last = node.previous;
        }
        else
        {
            node.next->NodeFor(this).previous = node.previous;
        }
        // A pass whose next subscriber is removed goes on with the one after it, so that a
        // removed (and perhaps destroyed) subscriber is never called.
        if (_pendingNext == component)
        {
            _pendingNext = node.next;
        }
        node = Node{};
    }

    template <typename TCall>
    void Dispatch(TCall&& call)
    {
        TSubscriber* current = _first;
        while (current != nullptr)
        {
            _pendingNext = current->NodeFor(this).next;
            call(*current);
            current = _pendingNext;
        }
        _pendingNext = nullptr;
    }

    TSubscriber* First() const { return _first; }

    TSubscriber* Last() const { return _last; }

private:
    TSubscriber* _first = nullptr;
    TSubscriber* _last = nullptr;
    TSubscriber* _pendingNext = nullptr;
};

/// Called once per frame by the update manager.
class IUpdatable
{
public:
    virtual ~IUpdatable() = default;
    virtual void OnUpdate() = 0;

    /// The subscriber's own node; linked while listed.
    const UpdateListNode<IUpdatable>& UpdateNode() const { return _updateNode; }

    UpdateListNode<IUpdatable>& NodeFor(const void* /*list*/) { return _updateNode; }

private:
    UpdateListNode<IUpdatable> _updateNode;
};

/// Called once per frame by the late update manager.
class ILateUpdatable
{
public:
    virtual ~ILateUpdatable() = default;
    virtual void OnLateUpdate() = 0;

    const UpdateListNode<ILateUpdatable>& LateUpdateNode() const { return _lateUpdateNode; }

    UpdateListNode<ILateUpdatable>& NodeFor(const void* /*list*/) { return _lateUpdateNode; }

private:
    UpdateListNode<ILateUpdatable> _lateUpdateNode;
};

/// Called once per frame by the fixed update manager.
class IFixedUpdatable
{
public:
    virtual ~IFixedUpdatable() = default;
    virtual void OnFixedUpdate() = 0;

    const UpdateListNode<IFixedUpdatable>& FixedUpdateNode() const { return _fixedUpdateNode; }

    UpdateListNode<IFixedUpdatable>& NodeFor(const void* /*list*/) { return _fixedUpdateNode; }

private:
    UpdateListNode<IFixedUpdatable> _fixedUpdateNode;
};

/// The shared body of the three managers: a list, the measured real frame time, and a
/// dispatch from the frame's update callback. Disabling the component stops the dispatch and
/// enabling it restarts it; so do holds (`Hold`, `Release`), which may overlap. The first
/// dispatch after a stop measures from the restart, so the stopped time never arrives as one
/// long frame.
template <typename TSelf, typename TSubscriber, void (TSubscriber::*Call)()>
class UpdateManagerBase : public Singleton<TSelf>
{
public:
    UpdateManagerBase() { this->WantUpdates(Platform::kUpdateEveryFrame); }

    void Add(TSubscriber& component) { _list.Add(component); }

    void AddFirst(TSubscriber& component) { _list.AddFirst(component); }

    void AddBefore(TSubscriber& component, TSubscriber& before) { _list.AddBefore(component, before); }

    void AddAfter(TSubscriber& component, TSubscriber& after) { _list.AddAfter(component, after); }

    void Remove(TSubscriber* component) { _list.Remove(component); }

    /// Real seconds between the last two dispatches.
    float RealDeltaTime() const { return _realDeltaTime; }

    TSubscriber* First() const { return _list.First(); }

    TSubscriber* Last() const { return _list.Last(); }

    /// Stops the dispatch until every hold is released; independent of the enabled flag.
    void Hold() { _holds++; }

    void Release()
    {
        if (_holds > 0 && --_holds == 0)
        {
            RestartClock();
        }
    }

    bool IsHeld() const { return _holds > 0; }

    /// One pass over the subscribers; the frame loop calls it through the component's update.
    void Dispatch()
    {
        const auto& time = Platform::Engine::Current().GetTime();
        _realDeltaTime = static_cast<float>(time.RealtimeSinceStartup() - _lastUpdateTime);
        _lastUpdateTime = time.RealtimeSinceStartup();
        _list.Dispatch([](TSubscriber& subscriber) { (subscriber.*Call)(); });
    }

protected:
    void Start() override { RestartClock(); }

    void OnEnable() override { RestartClock(); }

    void Update() override
    {
        if (_holds == 0)
        {
            Dispatch();
        }
    }

private:
    void RestartClock()
    {
        if (Platform::Engine::HasCurrent())
        {
            _lastUpdateTime = Platform::Engine::Current().GetTime().RealtimeSinceStartup();
        }
    }

    UpdateList<TSubscriber> _list;
    double _lastUpdateTime = 0.0;
    float _realDeltaTime = 0.0f;
    int _holds = 0;
};

/// Per-frame dispatch to `IUpdatable` subscribers.
class UpdateManager final : public UpdateManagerBase<UpdateManager, IUpdatable, &IUpdatable::OnUpdate>
{ };

/// Per-frame dispatch to `ILateUpdatable` subscribers, after the update manager's pass.
class LateUpdateManager final
    : public UpdateManagerBase<LateUpdateManager, ILateUpdatable, &ILateUpdatable::OnLateUpdate>
{
public:
    LateUpdateManager() { SetExecutionOrder(1000); }
};

/// Per-frame dispatch to `IFixedUpdatable` subscribers, before the update manager's pass.
class FixedUpdateManager final
    : public UpdateManagerBase<FixedUpdateManager, IFixedUpdatable, &IFixedUpdatable::OnFixedUpdate>
{
public:
    FixedUpdateManager() { SetExecutionOrder(-1000); }
};

} // namespace Framework
