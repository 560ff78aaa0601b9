// The internal calls of OrmelEngine.Camera: the camera's projection values (each setter marks
// the projection for recomputing), its order, masks, clear flags, colour and viewport, the
// conversions between world, viewport and screen points, and the static main camera and camera
// lists. No value is limited to a range.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// Turns the script's camera object into the native one. The lookup raises rather than giving null,
// so the instance calls below use its result without a check.
Camera* Self(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Camera>(self);
}

// The getters and setters from here on hold no state of their own: they resolve the camera, then
// read or store one value on it.
float Camera_get_fieldOfView(ScriptingObject* self) { return Self(self)->GetFov(); }
void Camera_set_fieldOfView(ScriptingObject* self, float value) { Self(self)->SetFov(value); }
float Camera_get_nearClipPlane(ScriptingObject* self) { return Self(self)->GetNear(); }
void Camera_set_nearClipPlane(ScriptingObject* self, float value) { Self(self)->SetNear(value); }
float Camera_get_farClipPlane(ScriptingObject* self) { return Self(self)->GetFar(); }
void Camera_set_farClipPlane(ScriptingObject* self, float value) { Self(self)->SetFar(value); }
float Camera_get_orthographicSize(ScriptingObject* self) { return Self(self)->GetOrthographicSize(); }
void Camera_set_orthographicSize(ScriptingObject* self, float value) { Self(self)->SetOrthographicSize(value); }
bool Camera_get_orthographic(ScriptingObject* self) { return Self(self)->GetOrthographic(); }
void Camera_set_orthographic(ScriptingObject* self, bool value) { Self(self)->SetOrthographic(value); }
int32_t Camera_get_transparencySortMode(ScriptingObject* self) { return Self(self)->GetTransparencySortMode(); }
void Camera_set_transparencySortMode(ScriptingObject* self, int32_t value)
{
    // The mode crosses as a plain integer and is handed on without a check that it names a known
    // mode.
    Self(self)->SetTransparencySortMode(value);
}
float Camera_get_depth(ScriptingObject* self) { return Self(self)->GetDepth(); }
void Camera_set_depth(ScriptingObject* self, float value) { Self(self)->SetDepth(value); }
float Camera_get_aspect(ScriptingObject* self) { return Self(self)->GetAspect(); }
void Camera_set_aspect(ScriptingObject* self, float value) { Self(self)->SetAspect(value); }
// The mask is 32 unsigned bits natively and a signed integer in scripts. The casts keep the bit
// pattern, so a mask with all bits set, 0xFFFFFFFF, reads as -1 in a script, and setting -1
// selects all bits again.
int32_t Camera_get_cullingMask(ScriptingObject* self) { return (int32_t)Self(self)->GetCullingMask(); }
void Camera_set_cullingMask(ScriptingObject* self, int32_t value) { Self(self)->SetCullingMask((uint32_t)value); }
int32_t Camera_get_eventMask(ScriptingObject* self) { return (int32_t)Self(self)->GetEventMask(); }
void Camera_set_eventMask(ScriptingObject* self, int32_t value) { Self(self)->SetEventMask((uint32_t)value); }
// The flags cross as their bare number in both directions, so the script's values have to match
// the native ones.
int32_t Camera_get_clearFlags(ScriptingObject* self) { return (int32_t)Self(self)->GetClearFlags(); }
void Camera_set_clearFlags(ScriptingObject* self, int32_t value) { Self(self)->SetClearFlags((uint32_t)value); }

void Camera_INTERNAL_set_backgroundColor(ScriptingObject* self, ColorRGBAf& value)
{
    Self(self)->SetBackgroundColor(value);
}

void Camera_INTERNAL_get_rect(ScriptingObject* self, Rectf& value)
{
    // Rectangles go back through a reference the caller supplies, not as a return value. If the
    // camera lookup raises, that storage is left as it was.
    value = Self(self)->GetNormalizedViewportRect();
}

void Camera_INTERNAL_set_rect(ScriptingObject* self, Rectf& value)
{
    Self(self)->SetNormalizedViewportRect(value);
}

// Pixels of the target, the window's origin dropped.
void Camera_INTERNAL_get_pixelRect(ScriptingObject* self, Rectf& value)
{
    value = Self(self)->GetRenderRectangle(true);
}

ScriptingObject* Camera_get_targetTexture(ScriptingObject* self)
{
    RenderTexture* texture = Self(self)->GetTargetTexturePtr();
    // A camera without a target texture answers null to the script. The test keeps a null pointer
    // away from the script object lookup.
    return texture != nullptr ? ScriptObjectFor(texture) : nullptr;
}

Vector3f Camera_INTERNAL_CALL_WorldToScreenPoint(ScriptingObject* self, Vector3f& position)
{
    // The point conversions pass the whole vector, z included, and return the converted point by
    // value.
    return Self(self)->WorldToScreenPoint(position);
}

Vector3f Camera_INTERNAL_CALL_WorldToViewportPoint(ScriptingObject* self, Vector3f& position)
{
    return Self(self)->WorldToViewportPoint(position);
}

Vector3f Camera_INTERNAL_CALL_ViewportToWorldPoint(ScriptingObject* self, Vector3f& position)
{
    return Self(self)->ViewportToWorldPoint(position);
}

Vector3f Camera_INTERNAL_CALL_ScreenToWorldPoint(ScriptingObject* self, Vector3f& position)
{
    return Self(self)->ScreenToWorldPoint(position);
}

Vector3f Camera_INTERNAL_CALL_ScreenToViewportPoint(ScriptingObject* self, Vector3f& position)
{
    return Self(self)->ScreenToViewportPoint(position);
}

Ray Camera_INTERNAL_CALL_ScreenPointToRay(ScriptingObject* self, Vector3f& position)
{
    // Only x and y are passed on. The z of the script's position has no effect on the ray, unlike
    // in ScreenToWorldPoint, which takes all three.
    return Self(self)->ScreenPointToRay(position.x, position.y);
}

ScriptingObject* Camera_get_main()
{
    // The main camera is looked up anew on each call, and a null result reaches the script as
    // null.
    Camera* camera = FindMainCameraComponent();
    return camera != nullptr ? ScriptObjectFor(camera) : nullptr;
}

int32_t Camera_get_allCamerasCount()
{
    RenderManager* manager = GetRenderManagerPtr();
    // Without a render manager the count is 0, which makes the allCameras list an empty array
    // instead of an error.
    return manager != nullptr ? manager->GetAllCamerasCount() : 0;
}

// The cameras' script objects into the array, the rest of it null; the count. An array
// shorter than the count raises the camera list's refusal. The script side's mouse events ask
// every frame, so the list is kept between calls (one per thread).
int32_t FillCameraArray(ScriptingArray* array)
{
    const int32_t length = (int32_t)ScriptArrayLength(array);
    // Being thread_local, the buffer is not shared between threads that ask at the same time.
    // Keeping it static lets later calls reuse its storage.
    static thread_local std::vector<Camera*> cameras;
    // Sets all slots to null, including pointers left from the previous call. The loop below reads
    // all of them, so a slot that the camera list does not fill has to be null here.
    cameras.assign((size_t)length, nullptr);
    int written = 0;
    // GetAllCameras reports failure as a message and success as null. The raise comes before the
    // script array is touched, so a refused array keeps its contents.
    if (const char* refusal = GetAllCameras(cameras.data(), length, &written))
        RaiseArgumentException("%s", refusal);
    // Runs over the array's length, not the number written, so old entries in a reused array are
    // cleared. With 3 cameras and an array of 5, slots 0 to 2 get cameras, slots 3 and 4 get null,
    // and the call returns 3.
    for (int32_t i = 0; i < length; ++i)
        ScriptArraySetPointer(array, i, cameras[(size_t)i] != nullptr ? ScriptObjectFor(cameras[(size_t)i]) : nullptr);
    return written;
}

ScriptingArray* Camera_get_allCameras()
{
    // The count is taken first so that the new array has one slot per camera, which is the least
    // length FillCameraArray accepts.
    ScriptingArray* array = ScriptArrayNew(CommonClasses()->camera, (uint32_t)Camera_get_allCamerasCount());
    FillCameraArray(array);
    return array;
}

int32_t Camera_GetAllCameras(ScriptingArray* cameras)
{
    // A null array raises before its length is read. The script gets the number of cameras, since
    // its array may be longer than that.
    return FillCameraArray(NullCheckOrRaise(cameras));
}

// Ties each script method to its function above. The functions sit in an unnamed namespace, so
// this table is how they become known outside: a new call needs an entry here as well as a body.
const InternalCallRegistration kCameraInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Camera, get_fieldOfView),
    ORMEL_INTERNAL_CALL(Camera, set_fieldOfView),
    ORMEL_INTERNAL_CALL(Camera, get_nearClipPlane),
    ORMEL_INTERNAL_CALL(Camera, set_nearClipPlane),
    ORMEL_INTERNAL_CALL(Camera, get_farClipPlane),
    ORMEL_INTERNAL_CALL(Camera, set_farClipPlane),
    ORMEL_INTERNAL_CALL(Camera, get_orthographicSize),
    ORMEL_INTERNAL_CALL(Camera, set_orthographicSize),
    ORMEL_INTERNAL_CALL(Camera, get_orthographic),
    ORMEL_INTERNAL_CALL(Camera, set_orthographic),
    ORMEL_INTERNAL_CALL(Camera, get_transparencySortMode),
    ORMEL_INTERNAL_CALL(Camera, set_transparencySortMode),
    ORMEL_INTERNAL_CALL(Camera, get_depth),
    ORMEL_INTERNAL_CALL(Camera, set_depth),
    ORMEL_INTERNAL_CALL(Camera, get_aspect),
    ORMEL_INTERNAL_CALL(Camera, set_aspect),
    ORMEL_INTERNAL_CALL(Camera, get_cullingMask),
    ORMEL_INTERNAL_CALL(Camera, set_cullingMask),
    ORMEL_INTERNAL_CALL(Camera, get_eventMask),
    ORMEL_INTERNAL_CALL(Camera, set_eventMask),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_set_backgroundColor),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_get_rect),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_set_rect),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_get_pixelRect),
    ORMEL_INTERNAL_CALL(Camera, get_targetTexture),
    ORMEL_INTERNAL_CALL(Camera, get_clearFlags),
    ORMEL_INTERNAL_CALL(Camera, set_clearFlags),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_WorldToScreenPoint),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_WorldToViewportPoint),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_ViewportToWorldPoint),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_ScreenToWorldPoint),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_ScreenToViewportPoint),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_ScreenPointToRay),
    ORMEL_INTERNAL_CALL(Camera, get_main),
    ORMEL_INTERNAL_CALL(Camera, get_allCameras),
    ORMEL_INTERNAL_CALL(Camera, get_allCamerasCount),
    ORMEL_INTERNAL_CALL(Camera, GetAllCameras),
};
} // namespace

// Hands the table over for registration, and so has to stand below it.
ORMEL_HAND_IN_INTERNAL_CALLS(kCameraInternalCalls);
