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
const uint64_t kFirstSlots = 1024;

inline size_t Slot(Component* on, brevix::SystemType* role, size_t mask)
{
    const uintptr_t key = ((uintptr_t)on >> 4) ^ ((uintptr_t)role >> 3) * 0x2545F4914F6CDD1Dull;
    return (size_t)(key * 0x9E3779B97F4A7C15ull >> 32) & mask;
}

void Insert(brevix::Array<brevix::Object*>* table, brevix::Array<int32_t>* checked, brevix::Object* on,
            brevix::Object* role, brevix::Object* found, int32_t generation)
{
    const size_t mask = (size_t)table->Count() / 3 - 1;
    size_t slot = Slot(static_cast<Component*>(on), static_cast<brevix::SystemType*>(role), mask);
    while ((*table)[3 * slot] != nullptr)
        slot = (slot + 1) & mask;
    (*table)[3 * slot] = on;
    (*table)[3 * slot + 1] = role;
    (*table)[3 * slot + 2] = found;
    (*checked)[slot] = generation;
}

brevix::Array<Component*>* Asked(Component* on, brevix::SystemType* role)
{
    brevix::Array<Component*>* found = on->GetComponents(role);
    return found != nullptr && found->Count() > 0 ? found : nullptr;
}

// Whether the kept answer (s_None for none) is what GetComponents answers now, in order.
bool StillAnswers(Component* on, brevix::SystemType* role, brevix::Array<Component*>* kept)
{
    brevix::List<Component*>* now = RoleComponents::s_Scratch;
    on->GetComponents(role, now);
    const int32_t count = now->get_Count();
    bool same = kept == RoleComponents::s_None ? count == 0 : count == kept->Count();
    for (int32_t i = 0; same && i < count; ++i)
        same = (*now->_items)[i] == (*kept)[i];
    // The list keeps no component alive.
    now->Clear();
    return same;
}

// The table rebuilt without the entries of destroyed components, twice as large when the
// live ones still fill half of it.
void Rebuild()
{
    brevix::Array<brevix::Object*>* old = RoleComponents::s_Table;
    brevix::Array<int32_t>* oldChecked = RoleComponents::s_Checked;
    int32_t live = 0;
    for (int32_t i = 0; i < old->Count(); i += 3)
        if ((*old)[(size_t)i] != nullptr && OrmelEngine::Object::op_Implicit(static_cast<Component*>((*old)[(size_t)i])))
            ++live;
    uint64_t slots = (uint64_t)old->Count() / 3;
    if ((uint64_t)(live + 1) * 2 > slots)
        slots *= 2;
    auto* table = brevix::NewArray<brevix::Object*>(3 * slots);
    auto* checked = brevix::NewArray<int32_t>(slots);
    for (int32_t i = 0; i < old->Count(); i += 3)
    {
        brevix::Object* on = (*old)[(size_t)i];
        if (on != nullptr && OrmelEngine::Object::op_Implicit(static_cast<Component*>(on)))
            Insert(table, checked, on, (*old)[(size_t)i + 1], (*old)[(size_t)i + 2], (*oldChecked)[(size_t)i / 3]);
    }
    RoleComponents::s_Table = table;
    RoleComponents::s_Checked = checked;
    RoleComponents::s_Count = live;
}
} // namespace rolecomponentsfile

brevix::Array<brevix::Object*>* RoleComponents::s_Table;
brevix::Array<int32_t>* RoleComponents::s_Checked;
brevix::Array<Component*>* RoleComponents::s_None;
brevix::List<Component*>* RoleComponents::s_Scratch;
int32_t RoleComponents::s_Count;

brevix::Array<Component*>* RoleComponents::Of(Component* on, brevix::SystemType* role)
{
    brevix::NotNull(on);
    if (!OnScriptMainThread())
        return rolecomponentsfile::Asked(on, role);
    const int32_t generation = GameObject::Internal_GetComponentStructureGeneration();
    if (s_Table == nullptr)
    {
        // Room for the answers a game's interface asks for (the race's HUD some two hundred):
        // entries stay until their components are destroyed, and the table grows in the middle
        // of a game only past that.
        s_Table = brevix::NewArray<brevix::Object*>(3 * rolecomponentsfile::kFirstSlots);
        s_Checked = brevix::NewArray<int32_t>(rolecomponentsfile::kFirstSlots);
        s_None = brevix::NewArray<Component*>(0);
        s_Scratch = brevix::List<Component*>::Create(8);
    }
    const size_t mask = (size_t)s_Table->Count() / 3 - 1;
    size_t slot = rolecomponentsfile::Slot(on, role, mask);
    for (;; slot = (slot + 1) & mask)
    {
        brevix::Object* key = (*s_Table)[3 * slot];
        if (key == nullptr)
            break;
        if (key != on || (*s_Table)[3 * slot + 1] != role)
            continue;
        auto* found = static_cast<brevix::Array<Component*>*>((*s_Table)[3 * slot + 2]);
        if ((*s_Checked)[slot] != generation)
        {
            // Answers already handed out stay with their holders: a changed one is replaced.
            const bool same = rolecomponentsfile::StillAnswers(on, role, found);
            if (GameObject::Internal_GetComponentStructureGeneration() != generation)
                return rolecomponentsfile::Asked(on, role);
            if (!same)
            {
                brevix::Array<Component*>* now = rolecomponentsfile::Asked(on, role);
                if (GameObject::Internal_GetComponentStructureGeneration() != generation)
                    return now;
                (*s_Table)[3 * slot + 2] = now != nullptr ? static_cast<brevix::Object*>(now) : s_None;
                found = now != nullptr ? now : s_None;
            }
            (*s_Checked)[slot] = generation;
        }
        return found == s_None ? nullptr : found;
    }
    brevix::Array<Component*>* found = rolecomponentsfile::Asked(on, role);
    // The query runs no script, but a component made by it would move the generation: the
    // answer is kept only for the generation it was asked in.
    if (GameObject::Internal_GetComponentStructureGeneration() != generation)
        return found;
    if ((size_t)(s_Count + 1) * 2 > (size_t)s_Table->Count() / 3)
        rolecomponentsfile::Rebuild();
    rolecomponentsfile::Insert(s_Table, s_Checked, on, role, found != nullptr ? static_cast<brevix::Object*>(found) : s_None,
                               generation);
    ++s_Count;
    return found;
}

BREVIX_DEFINE_CLASS(RoleComponents, brevix::Object, kEngineImage, kUINamespace, "RoleComponents",
                    brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddStaticField("s_Table", &RoleComponents::s_Table, kFieldPrivate);
    d.AddStaticField("s_Checked", &RoleComponents::s_Checked, kFieldPrivate);
    d.AddStaticField("s_None", &RoleComponents::s_None, kFieldPrivate);
    d.AddStaticField("s_Scratch", &RoleComponents::s_Scratch, kFieldPrivate);
    d.AddStaticField("s_Count", &RoleComponents::s_Count, kFieldPrivate);
}
} // namespace OrmelEngine::UI
