#pragma once
// The legacy screen-space GUI: flat elements drawn over a camera's picture. An element (a text,
// GUIText.h, or a texture, GUITexture.h) is a behaviour whose Transform places it in fractions
// of the camera's pixel rectangle; the local z of that transform orders the elements. A camera
// shows them when its game object carries an enabled GUILayer, which draws them after the
// scene, back to front, and answers which element lies under a screen point.
//
// Elements register in one process-wide registry: a set of instance identifiers, changed only
// when a GUI layer renders, through a queue of adds and removes. So an element enabled this
// frame is hit only after the next render, and a disabled one until then.
//
// Main thread only.

#include <cmath>
#include <cstdint>

#include "Runtime/Core/Transfer/TransferOptions.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class Camera;

class GUIElement : public Behaviour
{
    ORMEL_DECLARE_OBJECT(GUIElement, Behaviour)
public:
    explicit GUIElement(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode) {}

    // Queue the element's add to, or removal from, the registry.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Draws the element for a camera whose pixel rectangle is given.
    virtual void Draw(const Rectf& cameraRect) = 0;
    // The element's rectangle in pixels, y upwards from the bottom left of the camera's
    // rectangle.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // Whether the point lies in the screen rectangle: x <= px < x + width, y <= py < y + height.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);

protected:
    // The meta flags of the fields that text and texture elements show in the simple editor.
    static constexpr TransferMetaFlags kSimpleEditorMetaFlags = 0x800;

    // The Transform's world position and lossy scale; (0, 0, 0) and (1, 1, 1) without one.
    Vector3f GetTransformPosition() const;
    Vector3f GetTransformScale() const;
};

// The nearest whole pixel, halves up.
inline float RoundToPixel(float value)
{
    return std::floor(value + 0.5f);
}

class GUILayer : public Behaviour
{
    ORMEL_DECLARE_OBJECT(GUILayer, Behaviour)
public:
    explicit GUILayer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode) {}

    // Applies the registry's queue, then draws the registered elements whose layer the culling
    // mask of the camera on this game object includes, by ascending local z. Without elements
    // it returns before it looks for the camera.
    void RenderGUILayer();
    // The topmost element under the screen position (pixels) of this game object's camera:
    // the highest local z, of equal z the lowest instance identifier; never one on layer 2.
    // The registry as the last render left it. Null when none.
    GUIElement* HitTest(const Vector2f& screenPosition);
};

// The registry, for tests: whether an element is in the set, and how many wait in the queue.
bool IsGUIElementRegistered(InstanceID element);
size_t GetGUIElementQueueSize();
