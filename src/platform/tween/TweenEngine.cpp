#include "platform/tween/TweenEngine.h"

#include "platform/core/LogSink.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace Platform::Tween {

namespace {
constexpr std::string_view kLogClass = "Tween";
TweenEngine* s_current = nullptr;
/// A frame that crosses more passes than this (a tiny pass and a huge frame) skips the callbacks
/// of the passes in between instead of stalling the frame.
constexpr int kMaxPassesPerStep = 1000;
/// Counts every change that can take a node out of the engine's root list (ended, held, paused,
/// placed in a sequence, stepped when drawn) or off its halfway step (loops, an update callback,
/// values set when drawn): a step in which none happened has nothing to drop, and a node found
/// halfway since then is still so.
uint64_t s_rootChanges = 0;
} // namespace

namespace Detail {

double Node::FullDuration() const
{
    if (loops < 0)
    {
        return std::numeric_limits<double>::infinity();
    }
    return delay + LoopDuration() * static_cast<double>(std::max(loops, 1));
}

void Node::SetOwner(const Object* owner)
{
    _hasOwner = owner != nullptr;
    _ownerPointer = owner;
    _owner = owner != nullptr ? owner->LifeToken() : std::weak_ptr<const void>();
}

bool Node::OwnerAlive() const
{
    if (_hasOwner && _owner.expired())
    {
        return false;
    }
    return parent == nullptr || parent->OwnerAlive();
}

bool Node::Call(const std::function<void()>& call)
{
    if (killed)
    {
        return false;
    }
    // Nothing runs, so nothing can have ended an owner since the node last looked: every step
    // checks its owners before it starts and after each call it makes.
    if (!call)
    {
        return true;
    }
    if (!OwnerAlive())
    {
        killed = true;
        s_rootChanges++;
        return false;
    }
    call();
    if (!OwnerAlive())
    {
        killed = true;
        s_rootChanges++;
    }
    return !killed;
}

void Node::CatchUp()
{
    if (drawnClock == nullptr)
    {
        return;
    }
    const double now = unscaled ? drawnClock->unscaled : drawnClock->scaled;
    if (!killed && !paused && pauses == 0)
    {
        elapsed += std::max(0.0, now - drawnAt) * timeScale;
    }
    drawnAt = now;
}

void Node::Goto(double total)
{
    if (killed)
    {
        return;
    }
    if (!OwnerAlive())
    {
        killed = true;
        s_rootChanges++;
        return;
    }
    if (total < 0.0)
    {
        total = 0.0;
    }
    elapsed = total;
    valueBehind = false;
    const double passes = loops < 0 ? std::numeric_limits<double>::infinity() : std::max(loops, 1);
    const double pass = LoopDuration();
    if (total < delay)
    {
        // Only a sequence playing backwards brings a started node back into its delay.
        if (started)
        {
            completedLoops = 0;
            completed = false;
            Apply(0.0, 0);
        }
        return;
    }
    if (!started)
    {
        started = true;
        Startup();
        if (!Call(onStart))
        {
            return;
        }
    }
    const double t = total - delay;
    bool done = false;
    int loopIndex = 0;
    double local = 0.0;
    if (pass <= 0.0 || t >= pass * passes)
    {
        done = true;
        loopIndex = static_cast<int>(passes) - 1;
        local = pass;
    }
    else
    {
        loopIndex = static_cast<int>(std::floor(t / pass));
        local = t - pass * loopIndex;
    }
    const auto backwards = [this](int index) {
        return loopType == ELoopType::Yoyo && index % 2 == 1;
    };
    if (loopIndex < completedLoops)
    {
        completedLoops = loopIndex;
        completed = false;
    }
    if (loopIndex - completedLoops > kMaxPassesPerStep || (drawnClock != nullptr && !onStepComplete))
    {
        // Passes nobody hears end are not played one by one: the last one shows.
        completedLoops = std::max(completedLoops, loopIndex - 1);
    }
    while (completedLoops < loopIndex)
    {
        Apply(backwards(completedLoops) ? 0.0 : pass, completedLoops);
        completedLoops++;
        if (!Call(onStepComplete))
        {
            return;
        }
    }
    Apply(backwards(loopIndex) ? pass - local : local, loopIndex);
    if (!Call(onUpdate))
    {
        return;
    }
    if (done && !completed)
    {
        completed = true;
        completedLoops = loopIndex + 1;
        if (!Call(onStepComplete))
        {
            return;
        }
        Call(onComplete);
    }
}

void Node::Kill(bool complete)
{
    if (killed)
    {
        return;
    }
    if (valueBehind && !complete)
    {
        // Stops where a tween stepped every frame would stand.
        Goto(elapsed);
    }
    if (complete && !completed)
    {
        if (loops < 0)
        {
            // An endless loop completes at the end of the pass it is in.
            const double pass = LoopDuration();
            const double t = std::max(0.0, elapsed - delay);
            const double end = pass > 0.0 ? (std::floor(t / pass) + 1.0) * pass : 0.0;
            Goto(delay + end);
            if (!Call(onComplete))
            {
                return;
            }
        }
        else
        {
            Goto(FullDuration());
        }
    }
    if (killed)
    {
        return;
    }
    if (OwnerAlive())
    {
        // Keep the call alive while it runs: it may drop the last handle to it.
        auto call = std::move(onKill);
        killed = true;
        s_rootChanges++;
        if (call)
        {
            call();
        }
        return;
    }
    killed = true;
    s_rootChanges++;
}

bool SequenceNode::Insert(double at, const std::shared_ptr<Node>& node)
{
    if (!node || node.get() == this || node->nested || node->started || node->killed || node->drawnClock != nullptr)
    {
        LogLine(ELogLevel::Warning, kLogClass, "a tween that runs, has run or sits in a sequence cannot be placed");
        return false;
    }
    if (node->loops < 0)
    {
        LogLine(ELogLevel::Warning, kLogClass, "an endless loop plays one pass inside a sequence");
        node->loops = 1;
    }
    node->nested = true;
    s_rootChanges++;
    node->parent = this;
    at = std::max(0.0, at);
    Item item;
    item.start = at;
    item.node = node;
    // Keep items in start order, later insertions after earlier ones at the same time.
    auto it = std::upper_bound(
        _items.begin(), _items.end(), at, [](double value, const Item& other) { return value < other.start; });
    _items.insert(it, std::move(item));
    _lastStart = at;
    Extend(at + node->FullDuration());
    return true;
}

void SequenceNode::InsertCallback(double at, std::function<void()> callback)
{
    at = std::max(0.0, at);
    Item item;
    item.start = at;
    item.callback = std::move(callback);
    auto it = std::upper_bound(
        _items.begin(), _items.end(), at, [](double value, const Item& other) { return value < other.start; });
    _items.insert(it, std::move(item));
    _lastStart = at;
    Extend(at);
}

void SequenceNode::Shift(double seconds)
{
    for (auto& item : _items)
    {
        item.start += seconds;
    }
    _duration += seconds;
}

void SequenceNode::Forward(double from, double to)
{
    // Items are in start order; one that ends the sequence's life stops the walk.
    for (size_t i = 0; i < _items.size(); i++)
    {
        Item& item = _items[i];
        if (item.start > to)
        {
            break;
        }
        if (item.node)
        {
            Node& child = *item.node;
            const double end = item.start + child.FullDuration();
            if (from > end && child.completed)
            {
                continue;
            }
            child.Goto(std::min(to - item.start, child.FullDuration()));
        }
        else if (item.start > from && item.start <= to)
        {
            if (!Call(item.callback))
            {
                return;
            }
        }
        if (killed || !OwnerAlive())
        {
            killed = true;
            s_rootChanges++;
            return;
        }
    }
}

void SequenceNode::Backward(double from, double to)
{
    for (size_t i = _items.size(); i-- > 0;)
    {
        Item& item = _items[i];
        if (!item.node || item.start > from || !item.node->started)
        {
            continue;
        }
        item.node->Goto(std::max(0.0, to - item.start));
        if (killed || !OwnerAlive())
        {
            killed = true;
            s_rootChanges++;
            return;
        }
    }
}

void SequenceNode::Apply(double position, int loopIndex)
{
    const bool newPass = loopIndex != _lastLoop;
    _lastLoop = loopIndex;
    if (newPass && loopType != ELoopType::Yoyo && _position >= 0.0)
    {
        // A restarting pass puts every item back to its start, then plays forwards again.
        Backward(_position, 0.0);
        _position = -1.0;
    }
    if (killed)
    {
        return;
    }
    if (position >= _position)
    {
        Forward(_position, position);
    }
    else
    {
        Backward(_position, position);
    }
    _position = position;
}

} // namespace Detail

bool Tween::IsActive() const
{
    const Detail::Node* node = Raw();
    return node != nullptr;
}

bool Tween::IsPlaying() const
{
    const Detail::Node* node = Raw();
    return node != nullptr && !node->paused && node->pauses == 0 && !node->completed;
}

bool Tween::IsComplete() const
{
    auto node = _node.lock();
    return node != nullptr && node->completed;
}

double Tween::Duration() const
{
    auto node = _node.lock();
    return node ? node->FullDuration() : 0.0;
}

double Tween::Elapsed() const
{
    auto node = _node.lock();
    if (node)
    {
        node->CatchUp();
    }
    return node ? node->elapsed : 0.0;
}

int Tween::CompletedLoops() const
{
    auto node = _node.lock();
    return node ? node->completedLoops : 0;
}

Detail::Node* Tween::Raw() const
{
    auto node = _node.lock();
    return node != nullptr && !node->killed ? node.get() : nullptr;
}

Tween& Tween::SetEase(EEase ease, float overshootOrAmplitude, float period)
{
    if (auto* node = Raw())
    {
        node->ease = ease;
        node->overshoot = overshootOrAmplitude;
        node->period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(double seconds)
{
    if (auto* node = Raw(); node != nullptr && !node->started && !node->nested)
    {
        node->delay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, ELoopType type)
{
    if (auto* node = Raw(); node != nullptr && !node->nested)
    {
        node->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        s_rootChanges++;
        node->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative)
{
    if (auto* node = Raw(); node != nullptr && !node->started)
    {
        node->SetRelative(relative);
    }
    return *this;
}

Tween& Tween::From()
{
    if (auto* node = Raw(); node != nullptr && !node->started)
    {
        node->SetFrom();
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled)
{
    if (auto* node = Raw())
    {
        node->CatchUp();
        node->unscaled = unscaled;
        if (const Detail::DrawnClock* clock = node->drawnClock)
        {
            // From now on it counts on the other clock.
            node->drawnAt = unscaled ? clock->unscaled : clock->scaled;
        }
    }
    return *this;
}

Tween& Tween::SetTimeScale(float scale)
{
    if (auto* node = Raw())
    {
        node->CatchUp();
        node->timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> call)
{
    if (auto* node = Raw())
    {
        node->onStart = std::move(call);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call)
{
    if (auto* node = Raw())
    {
        node->onUpdate = std::move(call);
        s_rootChanges++;
    }
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> call)
{
    if (auto* node = Raw())
    {
        node->onStepComplete = std::move(call);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call)
{
    if (auto* node = Raw())
    {
        node->onComplete = std::move(call);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> call)
{
    if (auto* node = Raw())
    {
        node->onKill = std::move(call);
    }
    return *this;
}

void Tween::Kill(bool complete)
{
    auto node = _node.lock();
    if (node && !node->nested)
    {
        node->Kill(complete);
    }
}

void Tween::Pause()
{
    if (auto* node = Raw())
    {
        node->CatchUp();
        node->paused = true;
        s_rootChanges++;
    }
}

void Tween::Play()
{
    if (auto* node = Raw())
    {
        node->CatchUp();
        node->paused = false;
        s_rootChanges++;
    }
}

void Tween::TogglePause()
{
    if (auto* node = Raw())
    {
        node->CatchUp();
        node->paused = !node->paused;
        s_rootChanges++;
    }
}

Sequence& Sequence::Append(const Tween& tween)
{
    auto sequence = _sequence.lock();
    auto node = tween.Lock();
    if (sequence && !sequence->killed && node)
    {
        sequence->Insert(sequence->LoopDuration(), node);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    auto sequence = _sequence.lock();
    auto node = tween.Lock();
    if (sequence && !sequence->killed && node)
    {
        sequence->Insert(sequence->LastStart(), node);
    }
    return *this;
}

Sequence& Sequence::Insert(double seconds, const Tween& tween)
{
    auto sequence = _sequence.lock();
    auto node = tween.Lock();
    if (sequence && !sequence->killed && node)
    {
        sequence->Insert(seconds, node);
    }
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween)
{
    auto sequence = _sequence.lock();
    auto node = tween.Lock();
    if (sequence && !sequence->killed && node && !node->nested && !node->started && !node->killed)
    {
        const double length = node->loops < 0 ? node->delay + node->LoopDuration() : node->FullDuration();
        sequence->Shift(length);
        sequence->Insert(0.0, node);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds)
{
    if (auto sequence = _sequence.lock(); sequence && std::isfinite(seconds) && seconds > 0.0)
    {
        sequence->Extend(sequence->LoopDuration() + seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds)
{
    if (auto sequence = _sequence.lock(); sequence && std::isfinite(seconds) && seconds > 0.0)
    {
        sequence->Shift(seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call)
{
    if (auto sequence = _sequence.lock())
    {
        sequence->InsertCallback(sequence->LoopDuration(), std::move(call));
    }
    return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> call)
{
    if (auto sequence = _sequence.lock())
    {
        sequence->InsertCallback(sequence->LastStart(), std::move(call));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(double seconds, std::function<void()> call)
{
    if (auto sequence = _sequence.lock())
    {
        const double at = sequence->LastStart();
        sequence->InsertCallback(seconds, std::move(call));
        // A callback placed by time does not move the point that the next join uses.
        sequence->SetLastStart(at);
    }
    return *this;
}

TweenEngine::TweenEngine()
    : _previous(s_current)
{
    s_current = this;
}

TweenEngine::~TweenEngine()
{
    Clear();
    if (s_current == this)
    {
        s_current = _previous;
    }
}

TweenEngine& TweenEngine::Current()
{
    assert(s_current != nullptr && "no tween engine is running");
    return *s_current;
}

bool TweenEngine::HasCurrent()
{
    return s_current != nullptr;
}

void TweenEngine::Add(const std::shared_ptr<Detail::Node>& node)
{
    if (_updating)
    {
        _added.push_back(node);
    }
    else
    {
        _roots.push_back(node);
    }
}

Sequence TweenEngine::CreateSequence(const Object* owner)
{
    auto node = std::make_shared<Detail::SequenceNode>();
    node->SetOwner(owner);
    node->ease = EEase::Linear;
    Add(node);
    return Sequence(std::weak_ptr<Detail::SequenceNode>(node));
}

Tween TweenEngine::DelayedCall(const Object* owner, double seconds, std::function<void()> call)
{
    auto node = std::make_shared<Detail::SequenceNode>();
    node->SetOwner(owner);
    const double at = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    node->Extend(at);
    node->InsertCallback(at, std::move(call));
    Add(node);
    return Tween(std::weak_ptr<Detail::Node>(node));
}

void TweenEngine::Update(double deltaTime, double unscaledDeltaTime)
{
    if (_updating)
    {
        return;
    }
    _updating = true;
    // The list is tidied after a step that passed over a node standing still, changed a node or
    // destroyed an object (a held node's owner, say): otherwise every node is where it was.
    const uint64_t changesBefore = s_rootChanges;
    const uint64_t destroyedBefore = Object::DestroyedCount();
    bool tidy = _paused;
    if (!_paused)
    {
        _clock.scaled += std::max(0.0, deltaTime);
        _clock.unscaled += std::max(0.0, unscaledDeltaTime);
        _clock.steps++;
        // Index loop: a callback may kill tweens (they are only flagged) or make new ones (queued).
        for (size_t i = 0; i < _roots.size(); i++)
        {
            // The list holds the node for the whole pass: new nodes wait in _added.
            Detail::Node* node = _roots[i].get();
            if (node->halfwayAt == s_rootChanges)
            {
                // Found halfway with nothing to call, and nothing that could change that has
                // happened since: the step counts its time, unless it reaches the end.
                const double delta = (node->unscaled ? unscaledDeltaTime : deltaTime) * node->timeScale;
                const double total = node->elapsed + std::max(0.0, delta);
                if (total - node->delay < node->passLength)
                {
                    node->elapsed = total;
                    node->valueBehind = true;
                    _valuesBehind = true;
                    continue;
                }
            }
            if (node->killed || node->nested || node->paused || node->pauses > 0 || node->drawnClock != nullptr)
            {
                tidy = true;
                continue;
            }
            const double delta = (node->unscaled ? unscaledDeltaTime : deltaTime) * node->timeScale;
            const double total = node->elapsed + std::max(0.0, delta);
            if (node->valuesWhenDrawn && node->started && node->loops == 1 && !node->onUpdate
                && total - node->delay < node->passLength)
            {
                // Halfway, with nothing to call: a full step would only set the value. An owner
                // that ended meanwhile is seen at the end or the next drawn frame, before either
                // touches anything of it.
                node->halfwayAt = s_rootChanges;
                node->elapsed = total;
                node->valueBehind = true;
                _valuesBehind = true;
                continue;
            }
            node->Goto(total);
            if (node->completed && !node->killed)
            {
                node->Kill(false);
            }
        }
    }
    // A node that stepped has looked at its owners already (and is killed if one ended); only the
    // ones that stood still need asking.
    const bool stepped = !_paused;
    if (tidy || s_rootChanges != changesBefore || Object::DestroyedCount() != destroyedBefore)
    {
        std::erase_if(_roots, [stepped](const std::shared_ptr<Detail::Node>& node) {
            return node->killed || node->nested || node->drawnClock != nullptr
                || ((!stepped || node->paused || node->pauses > 0) && !node->OwnerAlive());
        });
    }
    _updating = false;
    for (auto& node : _added)
    {
        _roots.push_back(std::move(node));
    }
    _added.clear();
}

bool TweenEngine::StepWhenDrawn(const Tween& tween)
{
    std::shared_ptr<Detail::Node> node = tween.Lock();
    if (!node || node->killed || node->nested || node->started || node->drawnClock != nullptr)
    {
        return false;
    }
    node->drawnClock = &_clock;
    s_rootChanges++;
    node->drawnAt = node->unscaled ? _clock.unscaled : _clock.scaled;
    // Out of the lists stepped each frame; during a step the root list drops it afterwards.
    std::erase(_added, node);
    if (!_updating)
    {
        std::erase(_roots, node);
    }
    if (!_sampling && _drawn.size() >= _drawnPruneAt)
    {
        std::erase_if(
            _drawn, [](const std::shared_ptr<Detail::Node>& drawn) { return drawn->killed || !drawn->OwnerAlive(); });
        _drawnPruneAt = std::max<size_t>(16, _drawn.size() * 2);
    }
    _drawn.push_back(std::move(node));
    return true;
}

bool TweenEngine::SetValuesWhenDrawn(const Tween& tween)
{
    Detail::Node* node = tween.Raw();
    if (node == nullptr || !node->SetsValue() || node->nested || node->drawnClock != nullptr || node->loops != 1
        || node->onUpdate)
    {
        return false;
    }
    node->valuesWhenDrawn = true;
    node->passLength = node->LoopDuration();
    s_rootChanges++;
    return true;
}

void TweenEngine::SampleDrawn()
{
    if (_sampling || _sampledStep == _clock.steps)
    {
        return;
    }
    _sampledStep = _clock.steps;
    if (_valuesBehind)
    {
        _valuesBehind = false;
        // Halfway and with nothing to call, so setting the value is all a step does here.
        for (const auto& node : _roots)
        {
            if (node->valueBehind && !node->killed)
            {
                node->Goto(node->elapsed);
            }
        }
    }
    if (_drawn.empty())
    {
        return;
    }
    _sampling = true;
    // Tweens made stepped-when-drawn by a callback wait for the next drawn frame.
    const size_t count = _drawn.size();
    bool ended = false;
    for (size_t i = 0; i < count; i++)
    {
        Detail::Node* node = _drawn[i].get();
        // A held one shows where it stood when it was held.
        if (!node->killed)
        {
            node->CatchUp();
            node->Goto(node->elapsed);
            if (node->completed && !node->killed)
            {
                node->Kill(false);
            }
        }
        ended = ended || node->killed;
    }
    if (ended)
    {
        std::erase_if(_drawn, [](const std::shared_ptr<Detail::Node>& node) { return node->killed; });
    }
    _sampling = false;
}

size_t TweenEngine::Kill(const Object* owner, bool complete)
{
    size_t count = 0;
    const auto killOwned = [&](std::vector<std::shared_ptr<Detail::Node>>& nodes) {
        for (size_t i = 0; i < nodes.size(); i++)
        {
            std::shared_ptr<Detail::Node> node = nodes[i];
            if (!node->killed && !node->nested && owner != nullptr && node->OwnerPointer() == owner)
            {
                node->Kill(complete);
                count++;
            }
        }
    };
    killOwned(_roots);
    killOwned(_added);
    killOwned(_drawn);
    return count;
}

void TweenEngine::KillAll(bool complete)
{
    for (auto* nodes : {&_roots, &_added, &_drawn})
    {
        // Index loop: a kill's callback may make new tweens.
        for (size_t i = 0; i < nodes->size(); i++)
        {
            std::shared_ptr<Detail::Node> node = (*nodes)[i];
            if (!node->nested)
            {
                node->Kill(complete);
            }
        }
    }
}

void TweenEngine::Clear()
{
    for (auto& node : _roots)
    {
        node->killed = true;
        s_rootChanges++;
    }
    for (auto& node : _added)
    {
        node->killed = true;
        s_rootChanges++;
    }
    for (auto& node : _drawn)
    {
        node->killed = true;
        s_rootChanges++;
    }
    if (!_updating)
    {
        _roots.clear();
        _added.clear();
    }
    if (!_sampling)
    {
        _drawn.clear();
    }
}

TweenPause TweenEngine::PauseRunning()
{
    TweenPause pause;
    for (const auto* nodes : {&_roots, &_added, &_drawn})
    {
        for (const auto& node : *nodes)
        {
            if (!node->killed && !node->nested)
            {
                node->CatchUp();
                node->pauses++;
                s_rootChanges++;
                pause.nodes.push_back(node);
            }
        }
    }
    return pause;
}

void TweenEngine::Resume(TweenPause& pause)
{
    for (const auto& weak : pause.nodes)
    {
        if (auto node = weak.lock(); node && node->pauses > 0)
        {
            node->CatchUp();
            node->pauses--;
            s_rootChanges++;
        }
    }
    pause.nodes.clear();
}

size_t TweenEngine::ActiveCount() const
{
    size_t count = 0;
    for (const auto& node : _roots)
    {
        count += !node->killed && !node->nested && node->OwnerAlive() ? 1 : 0;
    }
    for (const auto& node : _added)
    {
        count += !node->killed && !node->nested ? 1 : 0;
    }
    for (const auto& node : _drawn)
    {
        count += !node->killed && node->OwnerAlive() ? 1 : 0;
    }
    return count;
}

} // namespace Platform::Tween
