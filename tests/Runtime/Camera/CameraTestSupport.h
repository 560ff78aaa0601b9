#pragma once
// A small scene for camera tests: a recording device of a chosen kind as the current
// device, a 1024 x 768 window, cameras on active game objects, render textures, and a probe
// component that records the camera messages its game object receives, in order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"

// Records "<game object> <message>" for "OnPreCull", "OnPreRender", "OnPostRender",
// "OnWillRenderObject", "OnBecameVisible" and "OnBecameInvisible", then runs the action given
// for that message, if any. It stands for a class no test program of the cameras links.
class CameraMessageProbe : public Behaviour
{
    ORMEL_DECLARE_OBJECT(NetworkView, Behaviour)
public:
    CameraMessageProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    static void InitializeClass();
    // "OnWillRenderObject" is wanted once set (the game object is told).
    uint32_t GetSupportedMessages() override { return wantsWillRenderObject ? uint32_t(kSupportsWillRenderObject) : 0u; }
    void SetWantsWillRenderObject(bool wants);

    std::function<void()> onPreCull;
    std::function<void()> onPreRender;
    std::function<void()> onWillRenderObject;
    bool wantsWillRenderObject = false;
};

// Every message the probes received, in order.
std::vector<std::string>& CameraMessages();

// Player settings in their slot while the scope lives, asking for the colour space (1 linear),
// with a device able to draw in linear space.
class ColorSpaceScope
{
public:
    explicit ColorSpaceScope(int colorSpace);
    ~ColorSpaceScope();
    ColorSpaceScope(const ColorSpaceScope&) = delete;
    ColorSpaceScope& operator=(const ColorSpaceScope&) = delete;

private:
    PlayerSettings m_Settings;
    Object* m_Previous;
    GraphicsCaps m_Caps;
};

// A manager made from code and put in its context slot; removal destroys it.
template <class T>
T* InstallManager(int slot, ClassID classID)
{
    T* manager = static_cast<T*>(CreateGameManagerFromCode(classID));
    SetManagerInContext(slot, manager);
    return manager;
}
void RemoveManager(int slot);

class CameraScene : public ::testing::Test
{
protected:
    void SetUp() override { UseDevice(kGfxRendererMetal); }
    void TearDown() override;

    // A fresh recording device of that kind becomes the current one; its capabilities are
    // the process's.
    void UseDevice(GfxRendererKind kind);
    RecordingGfxDevice& Device() { return *m_Device; }
    RenderManager& Manager() { return GetRenderManager(); }

    // An active game object with a transform and a camera (and a probe with withProbe).
    Camera* MakeCamera(const char* name, float depth = 0.0f, bool withProbe = false);
    CameraMessageProbe* ProbeOf(Camera* camera);
    RenderTexture* MakeRenderTexture(int width, int height);
    // The names of the cameras of a list, in order.
    std::vector<std::string> Names(const RenderManager::CameraContainer& list);
    // The viewports the device was given, in order.
    std::vector<std::vector<int>> Viewports();
    // Destroyed when the test ends, in reverse order with the cameras.
    void Track(Object* object) { m_Made.push_back(object->GetInstanceID()); }

private:
    std::unique_ptr<RecordingGfxDevice> m_Device;
    std::vector<InstanceID> m_Made;
};
