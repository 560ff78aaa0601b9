#pragma once
// OrmelEngine.Camera: the script face of the engine's camera component. Every member forwards
// to one internal call (the rectangle, colour, point and ray members through their INTERNAL_
// twins, which pass values by reference); nothing is checked on this side. A null or destroyed
// receiver raises System.NullReferenceException on the native side. No value is limited to a
// range: the camera stores what it is given.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/RenderTexture.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Ray.h"
#include "scriptapi/Math/Rect.h"

namespace OrmelEngine
{
// Passed to the native camera unchanged; Color and SolidColor are one flag.
enum class CameraClearFlags : int32_t
{
    Skybox = 1,
    Color = 2,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4
};

enum class TransparencySortMode : int32_t
{
    Default = 0,
    Perspective = 1,
    Orthographic = 2
};

struct Camera : Behaviour
{
    // Degrees.
    float get_fieldOfView();
    void set_fieldOfView(float value);
    float get_nearClipPlane();
    void set_nearClipPlane(float value);
    float get_farClipPlane();
    void set_farClipPlane(float value);
    float get_orthographicSize();
    void set_orthographicSize(float value);
    bool get_orthographic();
    void set_orthographic(bool value);
    // The orthographic getter under its older name: the same call through the same slot.
    bool get_isOrthoGraphic();
    TransparencySortMode get_transparencySortMode();
    void set_transparencySortMode(TransparencySortMode value);
    // Setting it on an enabled camera moves the camera in the rendering order at once.
    float get_depth();
    void set_depth(float value);
    // The width-to-height ratio the camera renders with.
    float get_aspect();
    // Fixes the aspect: later viewport changes keep it.
    void set_aspect(float value);
    int32_t get_cullingMask();
    void set_cullingMask(int32_t value);
    int32_t get_eventMask();
    void set_eventMask(int32_t value);
    void set_backgroundColor(Color value);
    // The normalized viewport rectangle.
    Rect get_rect();
    void set_rect(Rect value);
    // The viewport in pixels of the camera's target, from the target's origin.
    Rect get_pixelRect();
    // The render texture the camera renders into; null when it renders to the screen.
    RenderTexture* get_targetTexture();
    CameraClearFlags get_clearFlags();
    void set_clearFlags(CameraClearFlags value);

    Vector3 WorldToScreenPoint(Vector3 position) { return INTERNAL_CALL_WorldToScreenPoint(this, position); }
    Vector3 WorldToViewportPoint(Vector3 position) { return INTERNAL_CALL_WorldToViewportPoint(this, position); }
    Vector3 ViewportToWorldPoint(Vector3 position) { return INTERNAL_CALL_ViewportToWorldPoint(this, position); }
    Vector3 ScreenToWorldPoint(Vector3 position) { return INTERNAL_CALL_ScreenToWorldPoint(this, position); }
    Vector3 ScreenToViewportPoint(Vector3 position) { return INTERNAL_CALL_ScreenToViewportPoint(this, position); }
    // From the camera through the pixel (x, y; z is not used).
    Ray ScreenPointToRay(Vector3 position) { return INTERNAL_CALL_ScreenPointToRay(this, position); }

    // The first enabled camera on the game objects tagged "MainCamera"; null when none.
    static Camera* get_main();
    // The cameras rendering to the screen, then those rendering into textures, each in
    // rendering order; a new array every call.
    static brevix::Array<Camera*>* get_allCameras();
    static int32_t get_allCamerasCount();
    // Fills the caller's array as allCameras would be and nulls the rest; the count.
    // System.NullReferenceException for null, System.ArgumentException when it is too short.
    static int32_t GetAllCameras(brevix::Array<Camera*>* cameras);

    // The bindings themselves.
    void INTERNAL_set_backgroundColor(Color& value);
    void INTERNAL_get_rect(Rect& value);
    void INTERNAL_set_rect(Rect& value);
    void INTERNAL_get_pixelRect(Rect& value);
    static Vector3 INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3& position);
    static Vector3 INTERNAL_CALL_WorldToViewportPoint(Camera* self, Vector3& position);
    static Vector3 INTERNAL_CALL_ViewportToWorldPoint(Camera* self, Vector3& position);
    static Vector3 INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3& position);
    static Vector3 INTERNAL_CALL_ScreenToViewportPoint(Camera* self, Vector3& position);
    static Ray INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3& position);
    BREVIX_CLASS(Camera)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::CameraClearFlags)
BREVIX_ENUM_DECL(OrmelEngine::TransparencySortMode)
