#pragma once

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace Platform {

/// The simple name of a type, without namespaces or template arguments' namespaces stripped.
template <typename T>
std::string SimpleTypeName()
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    const auto templateStart = name.find('<');
    const auto lastColon = name.rfind("::", templateStart);
    if (lastColon != std::string::npos)
    {
        name = name.substr(lastColon + 2);
    }
    return name;
}

} // namespace Platform
