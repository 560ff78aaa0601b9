#include "platform/script_runtime/Domain.h"

#include "platform/script_runtime/Runtime.h"

namespace brevix {

Domain* CurrentDomain() {
    static Domain* const domain = new Domain{RootDomainName()}; // lives for the whole process
    return domain;
}

Image* DomainAssemblyOpen(Domain* domain, std::string_view fileName) {
    if (domain == nullptr || fileName.empty()) return nullptr;
    return FindImage(std::string(fileName));
}

} // namespace brevix
