/*
 * Holds the one process-wide pointer through which the services reach the running engine; callers
 * that may run between engines must ask HasCurrent first.
 */
#include "platform/services/IServiceHost.h"

#include <cassert>

namespace Platform {

namespace {
IServiceHost* s_current = nullptr;
} // namespace

IServiceHost* IServiceHost::Current()
{
    return s_current;
}

void IServiceHost::SetCurrent(IServiceHost* host)
{
    s_current = host;
}

IServiceHost& ServiceHost()
{
    assert(s_current != nullptr && "the services need a running engine");
    return *s_current;
}

} // namespace Platform
