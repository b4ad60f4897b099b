/*
 * Takes a catch from its spawn to the end of the trip: it is bound to its model, swims if it is a
 * fish, is caught once by the hook, swings with the hook's moves and is finally thrown away.
 * Swimming is a loop of tweens in which the end of a swim starts a turn and the end of a turn
 * starts the next swim. Two tween slots are shared by all of this: _moveTween holds the swim or
 * the throw, _rotateTween the turn, the settling or the swing. The hooked flag breaks the loop, so
 * it has to be set before any tween is stopped.
 */
#include "fishing/Fishable.h"

#include "fishing/DeepSeaView.h"
#include "fishing/FishableModel.h"
#include "fishing/FishablesManager.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/rewards/RandomHelper.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/scene/aquarium/FishRenderer.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "services/audio/GameAudioController.h"

#include <cmath>

namespace Fishing {

namespace {
using Audio = Services::Audio::FishingGameAudioController;
namespace Tw = Platform::Tween;
} // namespace

Fishable::~Fishable() = default;

void Fishable::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::WorldBehaviour::Deserialize(fields);
    _hookedParticles.Read(fields, "_hookedParticles");
}

// Must run before the fishable can be caught, since contacts are ignored while there is no
// manager. The manager is kept as a plain pointer and has to outlive its use here. A model without
// a reward leaves the reward controller null.
void Fishable::Init(FishableModel& model, FishablesManager& manager)
{
    _model = &model;
    _context = &manager;
    if (Framework::IReward* reward = model.Reward())
    {
        _rewardController = reward->GetController();
    }
    if (auto* particles = _hookedParticles.Get())
    {
        if (auto* renderer = particles->GetGameObject().GetComponent<Platform::Render::Renderer>())
        {
            renderer->SetSortingLayerId(manager.View().FishablesSortingLayerId());
            renderer->SetSortingOrder(model.OrderInLayer());
        }
    }
}

void Fishable::OnTriggerEnter2D(Platform::Physics::BoxCollider2D& other)
{
    if (_hooked || _context == nullptr || !_context->CanFish())
    {
        return;
    }
    // Only the hook catches; another fishable passing by is no contact of interest.
    auto* hook = other.GetGameObject().GetComponent<FishingHook>();
    if (hook == nullptr)
    {
        return;
    }
    // Set before StopMovement, which completes a turn under way: that completion calls MoveLeft or
    // MoveRight, and they start a new swim unless the flag is already up. It also makes any later
    // contact return early.
    _hooked = true;
    if (Audio::HasInstance())
    {
        Audio::Instance()->PlayHookFishSound();
    }
    StopMovement();
    _context->Hook(*this);
    if (auto* particles = _hookedParticles.Get())
    {
        particles->Play();
    }
    _fishingHook = hook;
    // The hook's Hook call runs first and gives the place to hang at; the result is applied as a
    // local position, relative to the parent the fishable has after that call.
    Transform().SetLocalPosition(hook->Hook(*this));
    _rotateTween.Kill();
    // The catch swings to its joint angle give or take 6 degrees, so a fish with a joint angle of
    // -90 ends between -96 and -84. OutBack carries it slightly past the target before it settles.
    _rotateTween = Tw::DoRotate(
        Transform(),
        JointAngle() + Framework::RandomHelper::Range(-kSettleSpread, kSettleSpread),
        1.0,
        Tw::ERotateMode::Beyond360);
    _rotateTween.SetEase(Tw::EEase::OutBack);
    _hookMoveChange =
        hook->OnMoveChange().Subscribe([this](FishingHook::EMovement movement) { OnHookMoveChange(movement); });
}

// Leans the catch when the hook goes sideways and lets it settle when the hook stops. The sign
// depends on the way the picture faces. For a joint angle of -90 and a swing of 30, a move to the
// right turns a left-facing fish to -120 and a right-facing one to -60; a move to the left gives
// the opposite.
void Fishable::OnHookMoveChange(FishingHook::EMovement movement)
{
    const FishingHook* hook = _fishingHook.Get();
    if (hook == nullptr)
    {
        return;
    }
    const float swing = movement == FishingHook::EMovement::Right || movement == FishingHook::EMovement::Left
        ? Framework::RandomHelper::Range(15.0f, 60.0f)
        : 0.0f;
    const float side = IsLookingAtLeft() ? -1.0f : 1.0f;
    switch (movement)
    {
        case FishingHook::EMovement::Right:
            TurnTo(JointAngle() + side * swing, 0.2, false);
            break;
        case FishingHook::EMovement::Left:
            TurnTo(JointAngle() - side * swing, 0.2, false);
            break;
        case FishingHook::EMovement::None:
        case FishingHook::EMovement::Idle:
            // The hook still holds its previous movement: only a swing settles.
            if (hook->Movement() == FishingHook::EMovement::Left || hook->Movement() == FishingHook::EMovement::Right)
            {
                TurnTo(JointAngle() + Framework::RandomHelper::Range(-kSettleSpread, kSettleSpread), 0.3, true);
            }
            break;
    }
}

void Fishable::TurnTo(float angle, double duration, bool /*settle*/)
{
    // A new angle replaces the turn under way, otherwise two tweens would drive the same rotation.
    _rotateTween.Kill();
    _rotateTween = Tw::DoRotate(Transform(), angle, duration);
}

// The swim is killed so that its end does not start another turn. The turn is completed instead,
// because killing it halfway would leave the picture folded to a fraction of its width.
void Fishable::StopMovement()
{
    _moveTween.Kill();
    _rotateTween.Complete();
}

// Unlike StopMovement, this drops the rotation where it is, without running its completion.
// OnDestroy relies on it, since the tweens and the hook subscription call back into this object.
void Fishable::Kill()
{
    _moveTween.Kill();
    _rotateTween.Kill();
    _hookMoveChange = {};
}

// Expects a catch that is done with the trip, as the object is released when the animation ends.
// The subscription and the hook go first so that no new swing starts during the throw.
void Fishable::ThrowAway()
{
    _hookMoveChange = {};
    _fishingHook.Reset();
    Transform().SetParent(nullptr, true);
    // Read after leaving the parent, so the jump below starts from and aims at world coordinates.
    const Platform::Vector3 p = Transform().Position();
    Tw::Sequence sequence = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    // The fade is optional: without a sprite the spin, the shrinking and the jump still run. All
    // parts are joined, so they play side by side for one second.
    if (auto* sprite = GetGameObject().GetComponentInChildren<Platform::Render::SpriteRenderer>())
    {
        Platform::Ref<Platform::Render::SpriteRenderer> ref(sprite);
        // The sprite is reached through a reference at each step, as it may disappear before the
        // fade ends. Only the alpha is written; the colour is read afresh each time and kept.
        auto fade = Tw::DoFloat(
            &sprite->GetGameObject(),
            [ref]() { return ref ? ref->GetColor().a : 0.0f; },
            [ref](float a) {
                if (auto* alive = ref.Get())
                {
                    Platform::Render::Color c = alive->GetColor();
                    c.a = a;
                    alive->SetColor(c);
                }
            },
            0.0f,
            1.0);
        sequence.Join(fade.SetEase(Tw::EEase::InQuad));
    }
    sequence.Join(
        Tw::DoRotate(Transform(), Framework::RandomHelper::Range(90.0f, 720.0f), 1.0, Tw::ERotateMode::Beyond360));
    sequence.Join(Tw::DoScale(Transform(), 0.5f, 1.0).SetEase(Tw::EEase::InQuad));
    // The landing point is one unit lower and up to 1.5 to either side: from (0, 0) it is at y -1
    // with x between -1.5 and 1.5.
    sequence.Join(Tw::DoJump(
        Transform(),
        {p.x + Framework::RandomHelper::Range(-1.5f, 1.5f), p.y - 1.0f, p.z},
        Framework::RandomHelper::Range(1.5f, 2.0f),
        1,
        1.0));
    Platform::Ref<Platform::GameObject> object(&GetGameObject());
    sequence.OnComplete([object]() {
        if (Platform::GameObject* alive = object.Get())
        {
            Framework::AssetsHelper::ReleaseInstance(*alive);
        }
    });
    // Stored in the movement slot so that Kill, and with it OnDestroy, can stop the throw.
    _moveTween = sequence;
}

void Fishable::OnDestroy()
{
    Kill();
}

// --- Fish ---

void GameFish::Deserialize(const Platform::FieldReader& fields)
{
    Fishable::Deserialize(fields);
    fields.Read("_jointAngle", _jointAngle);
    fields.Read("_speed", _speed);
}

// An unflipped picture faces left. A fish whose picture has not arrived also counts as facing
// left.
bool GameFish::IsLookingAtLeft() const
{
    const Game::FishRenderer* renderer = _renderer.Get();
    const Platform::Render::SpriteRenderer* sprite = renderer != nullptr ? renderer->Sprite() : nullptr;
    return sprite == nullptr || !sprite->FlipX();
}

void GameFish::Init(FishableModel& model, FishablesManager& manager)
{
    // The base has to go first: it makes the reward controller that is examined below for a
    // special fish.
    Fishable::Init(model, manager);
    // The template address is the key plus a suffix, so a model with the key "Cod" asks for
    // "CodRenderer". For a special fish the key of the picked fish is used instead.
    std::string look = model.Key() + "Renderer";
    _specialLook = false;
    if (const auto* special = dynamic_cast<const Game::SpecialFishByRarityRewardController*>(RewardController()))
    {
        look = special->PickedFish().Key() + "Renderer";
        _specialLook = true;
    }
    // Replaces any speed set before. The range starts at 0.2, so the divisions by speed in
    // MoveLeft and MoveRight cannot meet a zero.
    _speed = Framework::RandomHelper::Range(MIN_CURRENCY_FISH_SPEED, MAX_CURRENCY_FISH_SPEED);
    Platform::Ref<GameFish> self(this);
    // The picture may arrive after the fish is gone. It is then released here, as no fish is left
    // to own it.
    Framework::AssetsHelper::Instantiate<Game::FishRenderer>(look, Transform(), [self](Game::FishRenderer* renderer) {
        if (GameFish* fish = self.Get())
        {
            fish->RendererReady(renderer);
        }
        else if (renderer != nullptr)
        {
            Framework::AssetsHelper::ReleaseInstance(*renderer);
        }
    });
}

// Swimming starts here and not in Init, so a fish stays where it was spawned until its picture
// arrives, and for good if none does.
void GameFish::RendererReady(Game::FishRenderer* renderer)
{
    if (renderer == nullptr || Manager() == nullptr || Model() == nullptr)
    {
        return;
    }
    _renderer = renderer;
    if (_specialLook)
    {
        // A special fish wears its tank look, drawn for the tower's scale.
        renderer->GetTransform().SetLocalScale({kSpecialLookScale, kSpecialLookScale, 1.0f});
    }
    renderer->Init(
        Manager()->View().FishablesSortingLayerId(),
        Model()->OrderInLayer(),
        Platform::Render::EMaskInteraction::VisibleOutsideMask);
    // The fish may have been hooked while its picture was loading. StopMovement had no picture to
    // stop then, so it is stopped now.
    if (IsHooked())
    {
        renderer->Stop();
        return;
    }
    if (Framework::RandomHelper::Range(0.0f, 1.0f) > 0.5f)
    {
        renderer->LookAtRight();
        MoveRight();
    }
    else
    {
        MoveLeft();
    }
}

// Swims to the left bound at constant speed, so the time depends on the distance: from x 0.3 at
// speed 0.2 it takes 0.8 / 0.2 = 4 seconds. A fish already past the bound gets a duration of 0
// instead of a negative one. At the end GoRight turns it round.
void GameFish::MoveLeft()
{
    if (IsHooked())
    {
        return;
    }
    const float x = Transform().Position().x;
    _moveTween.Kill();
    _moveTween = Tw::DoMove(
        Transform(),
        {-DeepSeaView::X_LIMIT, Transform().Position().y, Transform().Position().z},
        std::max(0.0f, x + DeepSeaView::X_LIMIT) / _speed);
    _moveTween.SetEase(Tw::EEase::Linear).OnComplete([this]() { GoRight(); });
}

// The mirror of MoveLeft: from x 0.3 at speed 0.2 the remaining 0.2 units take one second, then
// GoLeft takes over.
void GameFish::MoveRight()
{
    if (IsHooked())
    {
        return;
    }
    const float x = Transform().Position().x;
    _moveTween.Kill();
    _moveTween = Tw::DoMove(
        Transform(),
        {DeepSeaView::X_LIMIT, Transform().Position().y, Transform().Position().z},
        std::max(0.0f, DeepSeaView::X_LIMIT - x) / _speed);
    _moveTween.SetEase(Tw::EEase::Linear).OnComplete([this]() { GoLeft(); });
}

void GameFish::GoLeft()
{
    if (IsHooked())
    {
        return;
    }
    // No fold is needed when the picture already faces the right way for the swim.
    if (IsLookingAtLeft())
    {
        MoveLeft();
        return;
    }
    Game::FishRenderer* renderer = _renderer.Get();
    if (renderer == nullptr)
    {
        MoveLeft();
        return;
    }
    Turn(*renderer, false);
}

void GameFish::GoRight()
{
    if (IsHooked())
    {
        return;
    }
    Game::FishRenderer* renderer = _renderer.Get();
    // The check for a picture matters here, because a fish without one reports that it looks left
    // and would otherwise reach Turn with nothing to turn.
    if (!IsLookingAtLeft() || renderer == nullptr)
    {
        MoveRight();
        return;
    }
    Turn(*renderer, true);
}

void GameFish::Turn(Game::FishRenderer& renderer, bool toRight)
{
    // The picture folds flat, faces the other way and unfolds: a turn about the vertical axis.
    Platform::Transform& look = renderer.GetTransform();
    // This scale is what the picture unfolds back to, so a turn must not begin while another is
    // halfway: the folded width would be taken for the full one.
    const Platform::Vector3 scale = look.LocalScale();
    Platform::Ref<Game::FishRenderer> ref(&renderer);
    Tw::Sequence turn = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    turn.Append(Tw::DoScale(look, Platform::Vector3{0.0f, scale.y, scale.z}, kTurnDuration / 2.0));
    // The flip happens at zero width, where the change of side cannot be seen.
    turn.AppendCallback([ref, toRight]() {
        if (Game::FishRenderer* alive = ref.Get())
        {
            toRight ? alive->LookAtRight() : alive->LookAtLeft();
        }
    });
    turn.Append(Tw::DoScale(look, scale, kTurnDuration / 2.0));
    turn.OnComplete([this, toRight]() { toRight ? MoveRight() : MoveLeft(); });
    _rotateTween.Kill();
    // Kept in the rotation slot, where StopMovement completes it when the hook strikes in
    // mid-turn.
    _rotateTween = turn;
}

void GameFish::StopMovement()
{
    // The base goes first, so the turn is finished before the picture is told to stop.
    Fishable::StopMovement();
    if (Game::FishRenderer* renderer = _renderer.Get())
    {
        renderer->Stop();
    }
}

// --- Chest ---

void GameChest::Init(FishableModel& model, FishablesManager& manager)
{
    Fishable::Init(model, manager);
    // A chest carries its sprite from the start, so the sorting is set at once; a fish has to wait
    // for RendererReady.
    if (auto* sprite = GetGameObject().GetComponentInChildren<Platform::Render::SpriteRenderer>())
    {
        sprite->SetSortingLayerId(manager.View().FishablesSortingLayerId());
        sprite->SetSortingOrder(model.OrderInLayer());
    }
}

} // namespace Fishing
