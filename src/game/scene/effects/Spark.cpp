/*
 * Places a twinkle at a random point of another sprite and gives the twinkle base access to the
 * sparkle's transform and alpha. Timing and flashing are left to the base class.
 */
#include "game/scene/effects/Spark.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/io/FieldReader.h"

namespace Game {

void Spark::Play(Platform::Render::SpriteRenderer* parentRenderer)
{
    // Stored before the base starts, because a flash may come at once and BeforeFlash reads it.
    _parentRenderer = parentRenderer;
    Twinkle<Toolkit::WorldBehaviour>::Play();
}

void Spark::BeforeFlash()
{
    Platform::Render::SpriteRenderer* parent = _parentRenderer.Get();
    if (parent == nullptr)
    {
        return;
    }
    // Bounds with x 2 and w 3 give an x from 2 to 5; z is kept. Without bounds the spark stays
    // where it is.
    if (auto bounds = parent->WorldBounds())
    {
        Platform::Vector3 position = GetTransform().Position();
        position.x = Framework::RandomHelper::Range(bounds->x, bounds->x + bounds->w);
        position.y = Framework::RandomHelper::Range(bounds->y, bounds->y + bounds->h);
        GetTransform().SetPosition(position);
    }
}

Platform::Transform* Spark::SparkleTransform()
{
    Platform::Render::SpriteRenderer* sparkle = _renderer.Get();
    return sparkle != nullptr ? &sparkle->GetTransform() : nullptr;
}

float Spark::SparkleAlpha()
{
    Platform::Render::SpriteRenderer* sparkle = _renderer.Get();
    return sparkle != nullptr ? sparkle->GetColor().a : 0.0f;
}

void Spark::SetSparkleAlpha(float alpha)
{
    if (Platform::Render::SpriteRenderer* sparkle = _renderer.Get())
    {
        auto color = sparkle->GetColor();
        color.a = alpha;
        sparkle->SetColor(color);
    }
}

void Spark::Deserialize(const Platform::FieldReader& fields)
{
    Twinkle<Toolkit::WorldBehaviour>::Deserialize(fields);
    _renderer.Read(fields, "_renderer");
}

} // namespace Game
