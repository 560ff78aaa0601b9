#include "scriptapi/ui/RoleComponents.h"

#include <algorithm>

#include "platform/script_runtime/Runtime.h"

namespace OrmelEngine::UI
{
bool OnScriptMainThread()
{
    static thread_local int8_t known = -1;
    if (known < 0)
        known = brevix::IsMainThread() ? 1 : 0;
    return known == 1;
}

namespace rolecomponentsfile
{

inline size_t Slot(Component* on, brevix::SystemType* role, size_t mask)
{
    const uintptr_t key = ((uintptr_t)on >> 4) ^ ((uintptr_t)role >> 3) * 0x2545F4914F6CDD1Dull;
    return (size_t)(key * 0x9E3779B97F4A7C15ull >> 32) & mask;
}

void Insert(brevix::Array<brevix::Object*>* table, brevix::Object* on, brevix::Object* role, brevix::Object* found)
{
    const size_t mask = (size_t)table->Count() / 3 - 1;
    size_t slot = Slot(static_cast<Component*>(on), static_cast<brevix::SystemType*>(role), mask);
    while ((*table)[3 * slot] != nullptr)
        slot = (slot + 1) & mask;
    (*table)[3 * slot] = on;
    (*table)[3 * slot + 1] = role;
    (*table)[3 * slot + 2] = found;
}

brevix::Array<Component*>* Asked(Component* on, brevix::SystemType* role)
{
    brevix::Array<Component*>* found = on->GetComponents(role);
    return found != nullptr && found->Count() > 0 ? found : nullptr;
}
} // namespace rolecomponentsfile

brevix::Array<brevix::Object*>* RoleComponents::s_Table;
brevix::Array<Component*>* RoleComponents::s_None;
int32_t RoleComponents::s_Count;
int32_t RoleComponents::s_Generation;

brevix::Array<Component*>* RoleComponents::Of(Component* on, brevix::SystemType* role)
{
    brevix::NotNull(on);
    if (!OnScriptMainThread())
        return rolecomponentsfile::Asked(on, role);
    const int32_t generation = GameObject::Internal_GetComponentStructureGeneration();
    if (s_Table == nullptr)
    {
        s_Table = brevix::NewArray<brevix::Object*>(3 * 64);
        s_None = brevix::NewArray<Component*>(0);
    }
    else if (generation != s_Generation && s_Count > 0)
    {
        // Answers already handed out stay with their holders.
        std::fill(s_Table->begin(), s_Table->end(), nullptr);
        s_Count = 0;
    }
    s_Generation = generation;
    const size_t mask = (size_t)s_Table->Count() / 3 - 1;
    for (size_t slot = rolecomponentsfile::Slot(on, role, mask);; slot = (slot + 1) & mask)
    {
        brevix::Object* key = (*s_Table)[3 * slot];
        if (key == nullptr)
            break;
        if (key == on && (*s_Table)[3 * slot + 1] == role)
        {
            auto* found = static_cast<brevix::Array<Component*>*>((*s_Table)[3 * slot + 2]);
            return found == s_None ? nullptr : found;
        }
    }
    brevix::Array<Component*>* found = rolecomponentsfile::Asked(on, role);
    // The query runs no script, but a component made by it would move the generation: the
    // answer is kept only for the generation it was asked in.
    if (GameObject::Internal_GetComponentStructureGeneration() != generation)
        return found;
    if ((size_t)(s_Count + 1) * 2 > (size_t)s_Table->Count() / 3)
    {
        auto* grown = brevix::NewArray<brevix::Object*>((uint64_t)s_Table->Count() * 2);
        for (int32_t i = 0; i < s_Table->Count(); i += 3)
            if ((*s_Table)[(size_t)i] != nullptr)
                rolecomponentsfile::Insert(grown, (*s_Table)[(size_t)i], (*s_Table)[(size_t)i + 1],
                                           (*s_Table)[(size_t)i + 2]);
        s_Table = grown;
    }
    rolecomponentsfile::Insert(s_Table, on, role, found != nullptr ? static_cast<brevix::Object*>(found) : s_None);
    ++s_Count;
    return found;
}

BREVIX_DEFINE_CLASS(RoleComponents, brevix::Object, kEngineImage, kUINamespace, "RoleComponents",
                    brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddStaticField("s_Table", &RoleComponents::s_Table, kFieldPrivate);
    d.AddStaticField("s_None", &RoleComponents::s_None, kFieldPrivate);
    d.AddStaticField("s_Count", &RoleComponents::s_Count, kFieldPrivate);
    d.AddStaticField("s_Generation", &RoleComponents::s_Generation, kFieldPrivate);
}
} // namespace OrmelEngine::UI
