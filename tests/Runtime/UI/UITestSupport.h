#pragma once
// Small canvas scenes: game objects with a rect transform and a probe component that records
// the canvas messages its game object receives, in order, as "<game object> <message>[ <mask>]".
// The probe stands for a class no canvas test program links.

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/UI/RectTransform.h"

class CanvasMessageProbe : public Behaviour
{
    ORMEL_DECLARE_OBJECT(NetworkView, Behaviour)
public:
    CanvasMessageProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    static void InitializeClass();
};

// Every message the probes received, in order.
std::vector<std::string>& CanvasMessages();
// The recorded messages of that name ("OnRectTransformDimensionsChange" ...), in order.
std::vector<std::string> CanvasMessagesNamed(const std::string& message);

// A game object with a rect transform, the probe and the given components, under the parent
// (local values kept), active. Messages are cleared afterwards.
Ormel::GameObject* MakeUIObject(const char* name, Ormel::GameObject* parent = nullptr,
                                std::initializer_list<ClassID> components = {});
UI::RectTransform* RectOf(Ormel::GameObject* gameObject);
template <class T>
T* ComponentOf(Ormel::GameObject* gameObject)
{
    return static_cast<T*>(gameObject->QueryComponentExactClass(T::kClassID));
}
// Destroys the game object with its subtree, as scripts' DestroyImmediate does.
void DestroyUIObject(Ormel::GameObject* gameObject);
// A screen manager of that size while the test runs (overlay canvases size from it).
void UseScreenSize(int width, int height);

// A recording device of a GLES kind as the current device while the scope lives: shaders'
// GLES programs are supported on it.
class UIDeviceScope
{
public:
    UIDeviceScope();
    ~UIDeviceScope();
    UIDeviceScope(const UIDeviceScope&) = delete;
    UIDeviceScope& operator=(const UIDeviceScope&) = delete;

private:
    class RecordingGfxDevice* m_Device;
};
