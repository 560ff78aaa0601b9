/*
 * Answers questions about a script class from its attributes: which ancestor forbids duplicates,
 * which components it requires, and whether it runs in edit mode. Each query climbs the base types
 * from the given class and stops before BrevixBehaviour, or at the root for a class that does not
 * derive from it. Nothing is cached between calls.
 */
#include "scriptapi/Core/AttributeHelperEngine.h"

#include <vector>

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
namespace
{
// The class's own attributes of one kind, in declaration order.
brevix::Array<brevix::Object*>* OwnAttributes(brevix::SystemType* type, brevix::Class* attribute)
{
    // False leaves inherited attributes out. The callers climb the hierarchy themselves, so
    // including them would count one attribute at several levels.
    return type->GetCustomAttributesOfType(brevix::TypeOfClass(attribute), false);
}

bool IsBrevixBehaviour(brevix::SystemType* type)
{
    return type->GetClass() == BrevixBehaviour::StaticClass();
}
}

brevix::SystemType* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(brevix::SystemType* type)
{
    // From `type` up to just below BrevixBehaviour, then looked at from the top down.
    std::vector<brevix::SystemType*> chain;
    for (brevix::SystemType* current = type; current != nullptr && !IsBrevixBehaviour(current);
         current = current->get_BaseType())
        chain.push_back(current);
    // The topmost carrier wins: if B derives from BrevixBehaviour, A derives from B, and both
    // carry the attribute, asking about A returns B.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (OwnAttributes(*it, DisallowMultipleComponent::StaticClass())->Count() > 0)
            return *it;
    return nullptr;
}

brevix::Array<brevix::SystemType*>* AttributeHelperEngine::GetRequiredComponents(brevix::SystemType* klass)
{
    // Types are held by the runtime for the process, so a plain list of them is safe.
    std::vector<brevix::SystemType*> list;
    bool found = false;
    for (brevix::SystemType* current = klass; current != nullptr && !IsBrevixBehaviour(current);
         current = current->get_BaseType())
    {
        brevix::Array<brevix::Object*>* attributes = OwnAttributes(current, RequireComponent::StaticClass());
        for (brevix::Object* object : *attributes)
        {
            auto* attribute = static_cast<RequireComponent*>(object);
            brevix::SystemType* parent = current->get_BaseType();
            // Shortcut for a class directly below BrevixBehaviour with a single attribute and
            // nothing collected from derived classes. Its three slots are returned as they are,
            // nulls included: one required type X gives [X, null, null]. Callers must therefore
            // accept null elements.
            if (!found && attributes->Count() == 1 && parent != nullptr && IsBrevixBehaviour(parent))
            {
                auto* types = brevix::NewArray<brevix::SystemType*>(3);
                (*types)[0] = attribute->m_Type0;
                (*types)[1] = attribute->m_Type1;
                (*types)[2] = attribute->m_Type2;
                return types;
            }
            // Set even if all three types are null, so that case yields an empty array and not
            // null.
            found = true;
            // Otherwise nulls are skipped and duplicates kept, derived classes first: X on the
            // class and Y, Z on its base give [X, Y, Z].
            for (brevix::SystemType* type : {attribute->m_Type0, attribute->m_Type1, attribute->m_Type2})
                if (type != nullptr)
                    list.push_back(type);
        }
    }
    // Null means that no class in the chain carries the attribute.
    if (!found)
        return nullptr;
    auto* types = brevix::NewArray<brevix::SystemType*>(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        (*types)[i] = list[i];
    return types;
}

bool AttributeHelperEngine::CheckIsEditorScript(brevix::SystemType* klass)
{
    // One carrier anywhere in the chain is enough, so a derived class inherits edit-mode execution
    // from its base.
    for (brevix::SystemType* current = klass; current != nullptr && !IsBrevixBehaviour(current);
         current = current->get_BaseType())
        if (OwnAttributes(current, ExecuteInEditMode::StaticClass())->Count() > 0)
            return true;
    return false;
}

BREVIX_DEFINE_CLASS(AttributeHelperEngine, brevix::Object, kEngineImage, kEngineNamespace, "AttributeHelperEngine",
                    kStaticClassFlags)
{
    using namespace brevix;
    d.AddMethod<&AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion>(
        "GetParentTypeDisallowingMultipleInclusion", kMethodPrivate, {"type"});
    d.AddMethod<&AttributeHelperEngine::GetRequiredComponents>("GetRequiredComponents", kMethodPrivate, {"klass"});
    d.AddMethod<&AttributeHelperEngine::CheckIsEditorScript>("CheckIsEditorScript", kMethodPrivate, {"klass"});
}
} // namespace OrmelEngine
