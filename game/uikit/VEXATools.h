#pragma once
// The UI kit's helpers that show, hide and destroy UI objects.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"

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
    BREVIX_CLASS(VEXATools)
};
} // namespace Game
