#pragma once
// The UI kit's helpers that show, hide and destroy UI objects.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
struct VEXATools : brevix::Object
{
    // Activates or deactivates the object; null does nothing. The compatibility mode only
    // changed how the kit's older widgets were told, which the least kit has none of.
    static void SetActive(OrmelEngine::GameObject* go, bool state);
    static void SetActive(OrmelEngine::GameObject* go, bool state, bool compatibilityMode);
    // Destroys the object at the end of the frame, its game object for a transform; null does
    // nothing.
    static void Destroy(OrmelEngine::Object* obj);
    // Missing does nothing. Only the editor destroys at once; on the device this is the engine's
    // ordinary destroy, at the end of the frame.
    static void DestroyImmediate(OrmelEngine::Object* obj);
    // The camera that draws the layer: the main camera when it does, else the first enabled
    // camera of the engine's list that does; null when none does. The kit's input cameras,
    // which come first, come with the kit's input.
    static OrmelEngine::Camera* FindCameraForLayer(int32_t layer);
    // Present and active in the hierarchy; for a behaviour also enabled.
    static bool GetActive(OrmelEngine::GameObject* go);
    static bool GetActive(OrmelEngine::Behaviour* mb);

    // The transform and everything below it on the layer.
    static void SetChildLayer(OrmelEngine::Transform* t, int32_t layer);

    // The screen's size in pixels.
    static OrmelEngine::Vector2 get_screenSize();
    // The midpoints of the left, top, right and bottom edges, and the bottom-left, top-left,
    // top-right and bottom-right corners, of the camera's view at the depth (halfway between its
    // clip planes unless given), in world space or in relativeTo's. The view is the orthographic
    // one whatever the projection. Both write the one class-wide array they return.
    static brevix::Array<OrmelEngine::Vector3>* GetSides(OrmelEngine::Camera* cam);
    static brevix::Array<OrmelEngine::Vector3>* GetSides(OrmelEngine::Camera* cam, float depth);
    static brevix::Array<OrmelEngine::Vector3>* GetSides(OrmelEngine::Camera* cam, OrmelEngine::Transform* relativeTo);
    static brevix::Array<OrmelEngine::Vector3>* GetSides(OrmelEngine::Camera* cam, float depth,
                                                         OrmelEngine::Transform* relativeTo);
    static brevix::Array<OrmelEngine::Vector3>* GetWorldCorners(OrmelEngine::Camera* cam);
    static brevix::Array<OrmelEngine::Vector3>* GetWorldCorners(OrmelEngine::Camera* cam, float depth);
    static brevix::Array<OrmelEngine::Vector3>* GetWorldCorners(OrmelEngine::Camera* cam,
                                                                OrmelEngine::Transform* relativeTo);
    static brevix::Array<OrmelEngine::Vector3>* GetWorldCorners(OrmelEngine::Camera* cam, float depth,
                                                                OrmelEngine::Transform* relativeTo);

    // The first T on the object, then on its parent and so on up; null for a missing start.
    template <class T>
    static T* FindInParents(OrmelEngine::GameObject* go)
    {
        if (!OrmelEngine::Object::op_Implicit(go))
            return nullptr;
        T* found = go->GetComponent<T>();
        for (OrmelEngine::Transform* t = go->get_transform()->get_parent(); found == nullptr && OrmelEngine::Object::op_Implicit(t);
             t = t->get_parent())
            found = t->GetComponent<T>();
        return found;
    }
    template <class T>
    static T* FindInParents(OrmelEngine::Transform* trans)
    {
        return OrmelEngine::Object::op_Implicit(trans) ? FindInParents<T>(trans->get_gameObject()) : nullptr;
    }

    static brevix::Array<OrmelEngine::Vector3>* mSides;
    BREVIX_CLASS(VEXATools)
};
} // namespace Game
