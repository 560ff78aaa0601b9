#pragma once
// The full text a script class's internal-call member is resolved by, built from its
// description: "Namespace.Class::Method(ParameterType,...)".

#include <string>

#include "platform/script_runtime/Runtime.h"

namespace ormel::support
{
inline std::string InternalCallText(brevix::Class* klass, const brevix::Method* method)
{
    std::string text = klass->FullName() + "::" + method->name + "(";
    for (size_t i = 0; i < method->parameters.size(); ++i)
        text += (i ? "," : "") + brevix::TypeName(method->parameters[i].type);
    return text + ")";
}
} // namespace ormel::support
