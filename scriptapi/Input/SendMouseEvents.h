#pragma once
// OrmelEngine.SendMouseEvents: once a frame, after the input and GUI passes, finds what lies
// under the mouse pointer through every camera (legacy GUI elements, 3D colliders and 2D
// colliders, each kind on its own) and sends the objects "OnMouseEnter", "OnMouseOver",
// "OnMouseExit", "OnMouseDown", "OnMouseDrag", "OnMouseUp" and "OnMouseUpAsButton". The player
// loop calls DoSendMouseEvents when the build settings ask for mouse events. A hit through
// another camera is another hit; a destroyed object or camera is no hit at all, so it hears
// neither an exit nor a release.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics2D/Physics2D.h"

namespace OrmelEngine
{
struct SendMouseEvents : brevix::Object
{
    // What one kind of hit found: the object and the camera through which it was seen.
    struct HitInfo
    {
        GameObject* target;
        Camera* camera;

        // Target and camera both live engine objects.
        static bool op_Implicit(HitInfo exists);
        static bool Compare(HitInfo lhs, HitInfo rhs);
        // To the target, silent when nothing receives it.
        void SendMessage(brevix::String* name);
        BREVIX_VALUETYPE(HitInfo)
    };

    static constexpr int32_t m_HitIndexGUI = 0;
    static constexpr int32_t m_HitIndexPhysics3D = 1;
    static constexpr int32_t m_HitIndexPhysics2D = 2;

    // Per kind: the previous frame's hit, the hit the button went down on, this frame's hit.
    static brevix::Array<HitInfo>* m_LastHit;
    static brevix::Array<HitInfo>* m_MouseDownHit;
    static brevix::Array<HitInfo>* m_CurrentHit;
    static brevix::Array<RaycastHit2D>* m_MouseRayHits2D;
    // Reused while the number of cameras stays the same.
    static brevix::Array<Camera*>* m_Cameras;

    static void cctor();
    // mouseUsed: the immediate-mode GUI used the mouse this frame (then nothing is hit);
    // skipRTCameras: cameras rendering into textures take no part.
    static void DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras);
    static void SendEvents(int32_t i, HitInfo hit);
    BREVIX_CLASS(SendMouseEvents)
};
} // namespace OrmelEngine
