/*
 * Gives each object a process-wide number and a life token, whose release makes weak references to
 * it expire.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace Platform {

namespace {
std::atomic<uint64_t> s_nextInstanceId{1};
std::atomic<uint64_t> s_destroyedCount{0};
} // namespace

Object::Object()
    : _life(std::make_shared<char>(0))
    , _instanceId(s_nextInstanceId++)
{ }

Object::~Object()
{
    // An object that went through MarkDestroyed has no token left, so it is not counted twice.
    if (_life != nullptr)
    {
        s_destroyedCount.fetch_add(1, std::memory_order_relaxed);
    }
}

void Object::MarkDestroyed()
{
    if (_life != nullptr)
    {
        _life.reset();
        s_destroyedCount.fetch_add(1, std::memory_order_relaxed);
    }
}

uint64_t Object::DestroyedCount()
{
    return s_destroyedCount.load(std::memory_order_relaxed);
}

} // namespace Platform
