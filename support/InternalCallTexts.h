#pragma once
// The full text a script class's internal-call member is resolved by, built from its
// description: "Namespace.Class::Method(ParameterType,...)".

#include <initializer_list>
#include <set>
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
// The texts of every internal-call member the classes describe.
inline std::set<std::string> DescribedInternalCalls(std::initializer_list<brevix::Class*> classes)
{
    std::set<std::string> texts;
    for (brevix::Class* klass : classes)
    {
        brevix::EnsureMembers(klass);
        for (const brevix::Method* method : brevix::ClassMethods(klass))
            if (method->flags & brevix::kMethodInternalCall)
                texts.insert(InternalCallText(klass, method));
    }
    return texts;
}
} // namespace ormel::support
