/*
 * Plays a batch of sparks on one sprite and uses a single timer to stop them all, each returning
 * to the pool when its own stop completes.
 */
#include "game/scene/effects/SparksPool.h"

#include "platform/app/Engine.h"
#include "platform/render/SpriteRenderer.h"

#include <memory>
#include <vector>

namespace Game {

int SparksPool::Activate(Platform::Render::SpriteRenderer* parent, int quantity, float duration)
{
    if (parent == nullptr || quantity <= 0)
    {
        return 0;
    }
    // Shared with the timer's callback, which needs the list after this method has returned.
    auto sparks = std::make_shared<std::vector<Platform::Ref<Spark>>>();
    for (int i = 0; i < quantity; i++)
    {
        Spark* spark = PickFromPoolAndSetInWorld(&parent->GetTransform());
        if (spark == nullptr)
        {
            break; // an exhausted pool gives fewer sparks
        }
        sparks->emplace_back(spark);
        spark->Play(parent);
    }
    Platform::Ref<SparksPool> self(this);
    Platform::Engine::Current().GetScheduler().Delay(
        duration,
        [self, sparks]() {
            for (const auto& ref : *sparks)
            {
                if (Spark* spark = ref.Get())
                {
                    Platform::Ref<Spark> sparkRef(spark);
                    // A spark in the middle of a flash completes its stop later, so the pool and
                    // the spark are checked again at that point.
                    spark->Stop([self, sparkRef]() {
                        if (self && sparkRef)
                        {
                            self->ReturnToPool(*sparkRef.Get());
                        }
                    });
                }
            }
        },
        &GetGameObject());
    return static_cast<int>(sparks->size());
}

} // namespace Game
