#pragma once
// VEXADebug: the kit's on-screen debug overlay. One behaviour on an object of its own
// ("_VEXA Debug", kept across scene loads) draws in the immediate-mode GUI the last 21 lines
// logged through it, or, when none were and ray-cast debugging is on, the scene path of the
// object last under the input camera's pointer. Outside play logged lines go to the engine log
// and nothing is made. The state is class-wide and main-thread only.
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Bounds.h"

namespace Game
{
struct VEXADebug : OrmelEngine::BrevixBehaviour
{
    static bool mRayDebug;
    static brevix::List<brevix::String*>* mLines;
    static VEXADebug* mInstance;

    void ctor() { BrevixBehaviour::ctor(); }
    static void cctor();

    static bool get_debugRaycast() { return mRayDebug; }
    // Only in play; switching it on makes the overlay.
    static void set_debugRaycast(bool value);
    static void CreateInstance();
    // The arguments' texts joined with ", ".
    static void Log(brevix::Array<brevix::Object*>* objs);
    // Draws the box's rectangle in the plane of its centre as four red debug lines.
    static void DrawBounds(OrmelEngine::Bounds b);
    // What OnGUI labels this frame, top to bottom.
    static brevix::List<brevix::String*>* GetShownLines();
    void OnGUI();
    BREVIX_CLASS(VEXADebug)

private:
    // In parentheses: the engine's log header has a macro of this name.
    static void(LogString)(brevix::String* text);
};
} // namespace Game
