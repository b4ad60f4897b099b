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

namespace {

/// Shared by the coins of one burst: the completion goes once, when every coin has landed or
/// been destroyed on the way (its flight dropped with it), so the counter waiting for the amount
/// is never left behind.
struct Burst
{
    explicit Burst(std::function<void()> complete)
        : onComplete(std::move(complete))
    { }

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
            onComplete = nullptr;
            call();
        }
    }

    /// Finishes from a coin's destruction: that happens while the tween engine drops the coin's
    /// flight, so the completion waits for the next frame rather than run inside that clean-up.
    void FinishLater()
    {
        if (done)
        {
            return;
        }
        done = true;
        auto call = std::move(onComplete);
        onComplete = nullptr;
        if (!call)
        {
            return;
        }
        if (Platform::Engine::HasCurrent())
        {
            Platform::Engine::Current().GetScheduler().NextFrame(std::move(call));
            return;
        }
        call();
    }

    void CoinEnded(bool landed)
    {
        flying--;
        if (flying > 0)
        {
            return;
        }
        if (landed)
        {
            Finish();
        }
        else
        {
            FinishLater();
        }
    }
};

/// One coin's way into the counter; destroyed with the coin's tween, it tells the burst the coin
/// will not land.
class CoinFlight
{
public:
    explicit CoinFlight(std::shared_ptr<Burst> burst)
        : _burst(std::move(burst))
    { }

    CoinFlight(const CoinFlight&) = delete;
    CoinFlight& operator=(const CoinFlight&) = delete;

    ~CoinFlight()
    {
        if (!_ended)
        {
            _burst->CoinEnded(false);
        }
    }

    void Land()
    {
        if (_ended)
        {
            return;
        }
        _ended = true;
        _burst->CoinEnded(true);
    }

private:
    std::shared_ptr<Burst> _burst;
    bool _ended = false;
};

} // namespace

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

    auto burst = std::make_shared<Burst>(std::move(onComplete));

    const Platform::Vector3 parentPosition = parent != nullptr ? parent->Position() : Platform::Vector3{};
    const Platform::Vector3 local{
        worldPosition.x - parentPosition.x, worldPosition.y - parentPosition.y, 1.0f - parentPosition.z};
    const Platform::Vector3 destiny = DestinyWorldPosition(parentPosition);
    const Platform::Vector3 destinyLocal{
        destiny.x - parentPosition.x, destiny.y - parentPosition.y, destiny.z - parentPosition.z};

    Platform::Ref<CurrencyExplossionEffectPool> self(this);
    // The loop holds the burst open, so a coin that ends at once cannot finish it early.
    burst->flying++;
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
        auto flight = std::make_shared<CoinFlight>(burst);
        Platform::Ref<CurrencyExplossionEffect> coinRef(coin);
        coin->Play(destinyLocal, [self, coinRef, flight]() {
            CurrencyExplossionEffectPool* pool = self.Get();
            CurrencyExplossionEffect* landed = coinRef.Get();
            if (pool != nullptr && landed != nullptr)
            {
                pool->ReturnToPool(*landed);
            }
            flight->Land();
        });
    }
    burst->CoinEnded(true);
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
