#include "game/scene/effects/CurrencyExplossionEffectPool.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "services/audio/AudioEvent.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Game {

Platform::Vector3 CurrencyExplossionEffectPool::DestinyWorldPosition(Platform::Vector3 fallback) const
{
    const Platform::Transform* target = _currencyDestiny.Get();
    if (target == nullptr)
    {
        return fallback;
    }
    // A counter on a screen canvas: its place on the screen, seen through the main camera.
    const auto* rect = dynamic_cast<const Platform::RectTransform*>(target);
    const Platform::UI::Canvas* canvas = rect != nullptr ? Platform::UI::NearestCanvas(*rect) : nullptr;
    if (canvas != nullptr && canvas->RenderMode() == Platform::UI::ECanvasRenderMode::ScreenSpace)
    {
        const Platform::Render::Camera* camera = Platform::Engine::Current().GetRenderPipeline().MainCamera();
        if (camera == nullptr)
        {
            return fallback;
        }
        const Platform::Vector2 screen = canvas->RootToScreen(rect->PivotInRoot());
        const Platform::Vector2 world = camera->ScreenToWorld(screen);
        return {world.x, world.y, fallback.z};
    }
    return target->Position();
}

int CurrencyExplossionEffectPool::CoinsFor(double currency) const
{
    if (!(currency >= 1.0)) // also refuses NaN
    {
        return 0;
    }
    return static_cast<int>(std::min(currency, static_cast<double>(std::max(_maxObjects, 0))));
}

void CurrencyExplossionEffectPool::Activate(
    double currency, Platform::Transform* parent, Platform::Vector3 worldPosition, std::function<void()> onComplete)
{
    if (auto* sound = _explossionSoundEvent.Get())
    {
        sound->Play();
    }
    const int coins = CoinsFor(currency);
    if (coins < 1)
    {
        if (onComplete)
        {
            onComplete();
        }
        return;
    }

    // Shared by the coins of this burst: the callback goes once, with the last coin created.
    struct Burst
    {
        int flying = 0;
        bool done = false;
        std::function<void()> onComplete;

        void Finish()
        {
            if (done)
            {
                return;
            }
            done = true;
            if (onComplete)
            {
                auto call = std::move(onComplete);
                call();
            }
        }
    };

    auto burst = std::make_shared<Burst>();
    burst->onComplete = std::move(onComplete);

    const Platform::Vector3 parentPosition = parent != nullptr ? parent->Position() : Platform::Vector3{};
    const Platform::Vector3 local{
        worldPosition.x - parentPosition.x, worldPosition.y - parentPosition.y, 1.0f - parentPosition.z};
    const Platform::Vector3 destiny = DestinyWorldPosition(parentPosition);
    const Platform::Vector3 destinyLocal{
        destiny.x - parentPosition.x, destiny.y - parentPosition.y, destiny.z - parentPosition.z};

    Platform::Ref<CurrencyExplossionEffectPool> self(this);
    for (int i = 0; i < coins; i++)
    {
        CurrencyExplossionEffect* coin = PickFromPoolAndSetInWorld(parent, local, false);
        if (coin == nullptr)
        {
            // Out of coins: the burst ends here; those already flying land without a callback.
            burst->Finish();
            return;
        }
        burst->flying++;
        Platform::Ref<CurrencyExplossionEffect> coinRef(coin);
        coin->Play(destinyLocal, [self, coinRef, burst]() {
            CurrencyExplossionEffectPool* pool = self.Get();
            CurrencyExplossionEffect* landed = coinRef.Get();
            if (pool != nullptr && landed != nullptr)
            {
                pool->ReturnToPool(*landed);
            }
            burst->flying--;
            if (burst->flying == 0)
            {
                burst->Finish();
            }
        });
    }
}

void CurrencyExplossionEffectPool::Deserialize(const Platform::FieldReader& fields)
{
    WorldObjectPool::Deserialize(fields);
    _currencyDestiny.Read(fields, "_currencyDestiny");
    fields.Read("_maxObjects", _maxObjects);
    if (_maxObjects < 0 || _maxObjects > 1000)
    {
        fields.Error("_maxObjects out of range");
        _maxObjects = kDefaultMaxObjects;
    }
    Services::Audio::AudioEvent* sound = nullptr;
    if (fields.ReadAsset("_explossionSoundEvent", sound))
    {
        _explossionSoundEvent = sound;
    }
}

} // namespace Game
