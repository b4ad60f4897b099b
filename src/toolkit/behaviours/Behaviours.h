#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Toolkit {

/// Base of interface components: a typed handle on the object's rectangle transform.
class UiBehaviour : public Platform::Component
{
public:
    /// The object's transform as a rectangle transform; null when it is a plain transform.
    Platform::RectTransform* RectTransform() const
    {
        return dynamic_cast<Platform::RectTransform*>(&GetGameObject().GetTransform());
    }
};

/// An interface component base whose rectangle transform is looked up once and cached; a cached
/// transform that was destroyed is looked up again.
class SerializedUiBehaviour : public Platform::Component
{
public:
    Platform::RectTransform* RectTransform()
    {
        if (!_rectTransform)
        {
            _rectTransform = dynamic_cast<Platform::RectTransform*>(&GetGameObject().GetTransform());
        }
        return _rectTransform.Get();
    }

    Platform::RectTransform* Transform() { return RectTransform(); }

private:
    Platform::Ref<Platform::RectTransform> _rectTransform;
};

/// Base of world components: a handle on the object's transform.
class WorldBehaviour : public Platform::Component
{
public:
    Platform::Transform& Transform() const { return GetGameObject().GetTransform(); }
};

/// A world component base whose transform is looked up once and cached, with the same rule.
class SerializedWorldBehaviour : public Platform::Component
{
public:
    Platform::Transform* Transform()
    {
        if (!_transform)
        {
            _transform = &GetGameObject().GetTransform();
        }
        return _transform.Get();
    }

private:
    Platform::Ref<Platform::Transform> _transform;
};

} // namespace Toolkit
