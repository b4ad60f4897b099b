/*
 * Moves a texture offset by velocity times frame time and pushes it to the image on the same
 * object. Awake zeroes the offset and joins the update manager, OnUpdate advances both axes, and
 * OnDestroy leaves the manager again.
 */
#include "game/scene/widgets/ScrollGraphic.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFields.h"

#include <cmath>

namespace Game {

float ScrollGraphic::Wrap(float offset, float step)
{
    offset += step;
    // A NaN or infinite sum would persist in later frames, so the axis restarts at 0.
    if (!std::isfinite(offset))
    {
        return 0.0f;
    }
    // fmod keeps a long frame (or a fast velocity) from looping many times.
    if ((step > 0.0f && offset >= 1.0f) || (step < 0.0f && offset <= -1.0f))
    {
        // The remainder keeps its sign: 0.9 + 0.3 gives 0.2, and -0.9 - 0.3 gives -0.2.
        offset = std::fmod(offset, 1.0f);
    }
    return offset;
}

void ScrollGraphic::Show()
{
    if (auto* image = GetGameObject().GetComponent<Platform::UI::Image>())
    {
        image->SetTextureOffset(_offset);
    }
}

void ScrollGraphic::Awake()
{
    _offset = {};
    Show();
    if (auto* manager = Framework::UpdateManager::Instance())
    {
        // Remembered so that OnDestroy leaves the manager that was joined, if it still exists.
        _updateManager = manager;
        manager->Add(*this);
    }
}

void ScrollGraphic::OnUpdate()
{
    const float dt = static_cast<float>(Platform::Engine::Current().GetTime().DeltaTime());
    _offset.x = Wrap(_offset.x, _velocity.x * dt);
    _offset.y = Wrap(_offset.y, _velocity.y * dt);
    Show();
}

void ScrollGraphic::OnDestroy()
{
    if (auto* manager = _updateManager.Get())
    {
        manager->Remove(this);
    }
}

void ScrollGraphic::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Platform::UI::ReadVector(fields, "_velocity", _velocity);
}

} // namespace Game
