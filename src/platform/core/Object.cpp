#include "platform/core/Object.h"

#include <atomic>

namespace Platform {

namespace {
std::atomic<uint64_t> s_nextInstanceId{1};
}

Object::Object()
    : _life(std::make_shared<char>(0))
    , _instanceId(s_nextInstanceId++)
{ }

Object::~Object() = default;

} // namespace Platform
