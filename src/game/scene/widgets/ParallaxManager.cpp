/*
 * Places a scenery layer and hands it to the camera with the same speed, so the start height and
 * later camera movement agree. The camera reference and both scale values are read in Deserialize,
 * so layers are added after that.
 */
#include "game/scene/widgets/ParallaxManager.h"

#include "platform/io/FieldReader.h"

namespace Game {

float ParallaxManager::Add(Platform::Transform& element, float yReference)
{
    Platform::Vector3 position = element.Position();
    // Depth 0 has no parallax; a zero maximum would divide by zero. The element stays unmoved and
    // unregistered.
    if (position.z == 0.0f || _maxZPosition == 0.0f)
    {
        return 0.0f;
    }
    const float speed = position.z / _maxZPosition * _maxZSpeedMultiplier;
    // With the default scales, depth 50 gives 50 / 100 x 0.01 = 0.005; height 30 with reference 10
    // becomes 0.995 x 20 + 10 = 29.9.
    position.y = (1.0f - speed) * (position.y - yReference) + yReference;
    element.SetPosition(position);
    if (auto* camera = _draggableCamera.Get())
    {
        camera->AddToParallax(element, speed);
    }
    return speed;
}

void ParallaxManager::AddChildren(Platform::Transform& element, float yReference)
{
    // Registering does not change the list of children; copy it anyway, it is short.
    const auto children = element.Children();
    for (Platform::Transform* child : children)
    {
        Add(*child, child->LocalPosition().y + yReference);
    }
}

void ParallaxManager::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _draggableCamera.Read(fields, "_draggableCamera");
    fields.Read("_maxZPosition", _maxZPosition);
    fields.Read("_maxZSpeedMultiplier", _maxZSpeedMultiplier);
}

} // namespace Game
