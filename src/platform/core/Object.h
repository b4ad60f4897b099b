#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

/// Base of every engine object: data assets, scene objects and components. An object can be
/// destroyed before its memory is released; `Ref` reads as gone from that moment on.
class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }

    void SetName(std::string name) { _name = std::move(name); }

    uint64_t InstanceId() const { return _instanceId; }

    /// False once the object has been destroyed (its memory may still be held until the end of
    /// the frame).
    bool IsAlive() const { return _life != nullptr; }

    std::weak_ptr<const void> LifeToken() const { return _life; }

    /// How many objects have been destroyed or released so far, all engines together. A list of
    /// `Ref`s that only needs tidying when one of them may have gone compares it with the count it
    /// last tidied at.
    static uint64_t DestroyedCount();

protected:
    /// Marks the object as destroyed; every `Ref` to it reads as gone from now on.
    void MarkDestroyed();

private:
    std::string _name;
    std::shared_ptr<const void> _life;
    uint64_t _instanceId;
};

/// An observing reference that reads as null once its object has been destroyed.
template <typename T>
class Ref final
{
public:
    Ref() = default;

    Ref(T* object) // NOLINT(google-explicit-constructor): a Ref stands in for a pointer
        : _object(object)
    {
        if (object != nullptr)
        {
            _life = object->LifeToken();
        }
    }

    T* Get() const { return _life.expired() ? nullptr : _object; }

    T* operator->() const { return Get(); }

    T& operator*() const { return *Get(); }

    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }

    bool operator==(const T* other) const { return Get() == other; }

    void Reset()
    {
        _object = nullptr;
        _life.reset();
    }

private:
    T* _object = nullptr;
    std::weak_ptr<const void> _life;
};

/// Whether a possibly destroyed object is there and alive.
inline bool IsAlive(const Object* object)
{
    return object != nullptr && object->IsAlive();
}

} // namespace Platform
