#pragma once

#include "platform/app/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/scene/Component.h"

namespace Framework {

/// One component of type T per scene, found or created on first use of `Instance`. After the
/// application has begun to quit, `Instance` answers null and creates nothing. Main thread only.
template <typename T>
class Singleton : public Platform::Component
{
public:
    /// The live instance: found among the loaded scenes or created. Null after quit.
    static T* Instance()
    {
        if (!Platform::Engine::HasCurrent())
        {
            return nullptr;
        }
        auto& engine = Platform::Engine::Current();
        if (s_destroyedGeneration == engine.Generation())
        {
            return nullptr;
        }
        if (T* live = s_instance.Get())
        {
            return live;
        }
        if (T* found = engine.FindObjectOfType<T>())
        {
            Register(found);
            return found;
        }
        Platform::GameObject& object = engine.CreateGameObject(Platform::SimpleTypeName<T>());
        T& created = object.AddComponent<T>();
        Register(&created);
        return &created;
    }

    /// Whether a live instance exists; never creates one.
    static bool HasInstance()
    {
        if (!Platform::Engine::HasCurrent() || s_destroyedGeneration == Platform::Engine::Current().Generation())
        {
            return false;
        }
        return static_cast<bool>(s_instance);
    }

protected:
    /// Registers the first live component as the instance; a second one changes nothing.
    void Awake() override
    {
        if (!s_instance)
        {
            Register(static_cast<T*>(this));
        }
        OnSingletonAwake();
    }

    /// The component's own wake-up, after registration.
    virtual void OnSingletonAwake() { }

public:
    /// Whether the object survives scene changes.
    static constexpr bool kGlobal = false;

private:
    static void Register(T* instance)
    {
        if (s_instance.Get() == instance)
        {
            return;
        }
        s_instance = instance;
        auto& engine = Platform::Engine::Current();
        if (T::kGlobal)
        {
            engine.GetScenes().DontDestroyOnLoad(instance->GetGameObject());
        }
        const uint64_t generation = engine.Generation();
        s_quitSubscription = engine.GetApplication().OnQuit().Subscribe([generation]() {
            s_instance.Reset();
            s_destroyedGeneration = generation;
        });
    }

    static inline Platform::Ref<T> s_instance;
    static inline uint64_t s_destroyedGeneration = 0;
    static inline Platform::Subscription s_quitSubscription;
};

/// A singleton whose component can hold fields of interface type.
template <typename T>
class SerializedSingleton : public Singleton<T>
{ };

/// A singleton whose object survives the replacement of scenes.
template <typename T>
class GlobalSingleton : public Singleton<T>
{
public:
    static constexpr bool kGlobal = true;
};

} // namespace Framework
