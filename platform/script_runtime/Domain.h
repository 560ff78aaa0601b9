#pragma once
// The application domain that scripts run in. There is one, the root domain, named at
// start-up; its assemblies are the images that the compiled scripts' metadata registered.
#include <string>
#include <string_view>

#include "platform/script_runtime/Metadata.h"

namespace brevix {

struct Domain {
    std::string friendlyName;
};

// The root domain, created on first use under the name Initialize was given.
Domain* CurrentDomain();
// The image of the assembly with that file name; null when no compiled script registered one.
Image* DomainAssemblyOpen(Domain* domain, std::string_view fileName);

} // namespace brevix
