#pragma once
// What the race's pools of prefab copies share (the power-ups' launchers, their own effects): a
// slot holds the prefab, the copy's component (the member named) and whether it is in use. A
// copy taken again is placed as a new copy of the prefab stands and shown; one given back is
// hidden without a parent. Slots whose copy was destroyed (with the race's scene, or with its
// kart) are forgotten when met.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"

namespace Game::prefabcopypool
{
// The copy of an unused slot of the prefab, placed and marked in use; `beforeShow` runs on it
// just before it is shown. Null when every copy of the prefab is in use.
template <class Slot, class Copy, class BeforeShow>
Copy* TakeUnused(brevix::List<Slot>* slots, OrmelEngine::GameObject* prefab, Copy* Slot::*copy, BeforeShow beforeShow)
{
    for (int32_t i = slots->get_Count() - 1; i >= 0; --i)
    {
        Slot slot = slots->get_Item(i);
        if (!OrmelEngine::Object::op_Implicit(slot.*copy))
        {
            slots->RemoveAt(i);
            continue;
        }
        if (slot.prefab != prefab || slot.inUse)
            continue;
        OrmelEngine::Transform* from = prefab->get_transform();
        OrmelEngine::Transform* self = (slot.*copy)->get_transform();
        self->set_localPosition(from->get_localPosition());
        self->set_localRotation(from->get_localRotation());
        self->set_localScale(from->get_localScale());
        beforeShow(slot.*copy);
        (slot.*copy)->get_gameObject()->SetActive(true);
        slot.inUse = true;
        slots->set_Item(i, slot);
        return slot.*copy;
    }
    return nullptr;
}

// What a take reads of the prefab, read when the pool's copies are made: the script object of
// the prefab's transform, which the first take would otherwise make.
inline void MeetPrefab(OrmelEngine::GameObject* prefab)
{
    prefab->get_transform();
}

// The prefab's copies that are still there; with `unusedOnly`, those not in use.
template <class Slot, class Copy>
int32_t CountOf(brevix::List<Slot>* slots, OrmelEngine::GameObject* prefab, Copy* Slot::*copy, bool unusedOnly)
{
    int32_t count = 0;
    for (int32_t i = 0; i < slots->get_Count(); ++i)
    {
        const Slot& slot = slots->get_Item(i);
        count += slot.prefab == prefab && (!unusedOnly || !slot.inUse) && OrmelEngine::Object::op_Implicit(slot.*copy);
    }
    return count;
}

// The copy back in its slot, hidden and without a parent, `beforeHide` run on it first; false
// when the pool did not make it.
template <class Slot, class Copy, class BeforeHide>
bool GiveBack(brevix::List<Slot>* slots, Copy* back, Copy* Slot::*copy, BeforeHide beforeHide)
{
    for (int32_t i = 0; i < slots->get_Count(); ++i)
    {
        Slot slot = slots->get_Item(i);
        if (slot.*copy != back)
            continue;
        beforeHide(back);
        back->get_gameObject()->SetActive(false);
        back->get_transform()->set_parent(nullptr);
        slot.inUse = false;
        slots->set_Item(i, slot);
        return true;
    }
    return false;
}
} // namespace Game::prefabcopypool
