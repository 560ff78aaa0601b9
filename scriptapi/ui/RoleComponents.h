#pragma once
// What GetComponents finds of one role on a game object (enabled or not), kept per component
// and role. An answer is good while no component joins or leaves any game object and no script
// instance is replaced (GameObject's component structure generation); after such a change an
// answer asked for again is checked against the game object's components through a kept list
// (which allocates nothing) and stays when they are the same, so that a component added
// elsewhere (a tween, a kart's launcher) does not make the whole UI ask anew. A behaviour
// switched off and on keeps its place in every answer, so the enable and disable paths of the
// canvas UI (the canvas search up the parents, the layout root search, the sibling listeners)
// make new answers only after components of their own game objects were added or removed.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/ui/UICommon.h"

namespace OrmelEngine::UI
{
// Whether this thread is the script runtime's main thread, asked once per thread (the main
// thread is fixed before any script object exists); the layout and role searches ask it for
// every rect transform.
bool OnScriptMainThread();

struct RoleComponents : brevix::Object
{
    // The components of the role on the game object of `on`, in component order, as
    // GetComponents answers them; null when there are none. An answer handed out is never
    // changed, so a caller may walk it while the components it calls change the game object.
    // Kept on the main thread only; elsewhere each call asks afresh.
    static brevix::Array<Component*>* Of(Component* on, brevix::SystemType* role);

    // Triples of the component, the role and the answer (s_None for none), a power of two of
    // them, open addressing, and their count; for each, the structure generation its answer was
    // last found good in. Entries of destroyed components go when the table would grow.
    static brevix::Array<brevix::Object*>* s_Table;
    static brevix::Array<int32_t>* s_Checked;
    static brevix::Array<Component*>* s_None;
    static brevix::List<Component*>* s_Scratch;
    static int32_t s_Count;
    BREVIX_CLASS(RoleComponents)
};
} // namespace OrmelEngine::UI
