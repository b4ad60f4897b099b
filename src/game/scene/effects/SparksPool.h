#pragma once

#include "game/scene/effects/Spark.h"
#include "toolkit/pools/ObjectPool.h"

namespace Game {

/// The pool of sparkles played on sprites (a floor's expansion, a bought tank). Main thread only.
class SparksPool final : public Toolkit::WorldObjectPool<Spark>
{
public:
    /// Plays up to `quantity` sparks on `parent` (fewer when the pool runs dry) and stops them after
    /// `duration` seconds, each going back to the pool once its stop completes. Answers how many
    /// sparks play.
    int Activate(Platform::Render::SpriteRenderer* parent, int quantity, float duration);
};

} // namespace Game
