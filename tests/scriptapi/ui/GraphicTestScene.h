/*
 * Each test builds a small live scene through the fixture and inspects what reaches the renderers.
 * The constructor sets up global state (world playing, graphics device, built-in textures) and a
 * root canvas. Make then adds objects under a parent, Frame runs one canvas update, and the static
 * lookups go from a game object back to its script or native components. Objects made here are
 * noted by instance ID in m_Made, which the destructor uses to destroy them before it undoes the
 * global state.
 */
#pragma once
// The scene of the graphic tests: the recording device, the built-in textures, a time manager,
// a root overlay canvas and helpers making game objects with rect transforms, canvas renderers
// and script components, materials on shaders of their own, and one canvas update.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/ui/Graphic.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Core/GameCode/GameCodeTestSupport.h"
#include "tests/scriptapi/ui/UITestClasses.h"

namespace uitest
{
using ScriptMaterial = OrmelEngine::Material;

inline brevix::String* Text(const char* text)
{
    return brevix::NewStringUtf8(text);
}

class GraphicScene : public ::testing::Test
{
protected:
    GraphicScene()
    {
        // The journal outlives a single test, so lines left by an earlier one would break
        // comparisons of its whole content.
        uitest::Journal().clear();
        // As in the player: copies given up are destroyed (at once, with no delayed calls here).
        SetIsWorldPlaying(true);
        SetGfxDevice(&m_Device);
        // A linear falloff: t = 0.25 gives 0.75.
        CreateBuiltinTextures([](float t) { return 1.0f - t; });
        m_Root = Make("canvas", nullptr, {});
        CreateAndAddComponent(*m_Root, kClassCanvas, nullptr);
        NativeCanvas(m_Root)->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    }
    ~GraphicScene() override
    {
        // Runs queued rebuilds while their graphics and renderers still exist, before the loop
        // below destroys them.
        Frame();
        // Going by ID lets an object the test already destroyed, or one that went with its parent,
        // resolve to null and be skipped.
        for (InstanceID identifier : m_Made)
            if (Object* made = FindObjectByInstanceID(identifier))
                DestroyObjectHighLevel(made);
        // Released while the device is still installed; the next line takes it away.
        ReleaseBuiltinTextures();
        SetGfxDevice(nullptr);
        SetIsWorldPlaying(false);
    }

    // A game object with a rect transform of the size (pivot in the middle), a canvas renderer
    // when a script class is given, and script behaviours of the classes, under the parent.
    Ormel::GameObject* Make(const char* name, Ormel::GameObject* parent, std::initializer_list<brevix::Class*> scripts,
                            Vector2f size = Vector2f(100.0f, 50.0f), bool activate = true)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        auto* rect = static_cast<UI::RectTransform*>(CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr));
        // With the pivot in the middle, the default 100 by 50 spans -50 to 50 in x and -25 to 25
        // in y.
        rect->SetSizeDelta(size);
        if (scripts.size() > 0)
            CreateAndAddComponent(*gameObject, kClassCanvasRenderer, nullptr);
        for (brevix::Class* klass : scripts)
        {
            auto* behaviour =
                static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
            // Scripts are attached before the object is parented and activated, so a graphic
            // already has its renderer and its place under the canvas when it is enabled. Tests
            // rely on this: a new graphic is in its canvas's registry list without a Frame.
            behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(klass)));
        }
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent->GetTransform(), kLocalPositionStays);
        if (activate)
            gameObject->Activate();
        m_Made.push_back(gameObject->GetInstanceID());
        return gameObject;
    }
    // Gives the first behaviour in component order whose script object is a T or derives from it,
    // so Script<Graphic> on an object with a RawImage and a VertexProbe finds the RawImage. Null
    // when none matches.
    template <class T>
    static T* Script(Ormel::GameObject* gameObject)
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<BrevixBehaviour*>(gameObject->GetComponentAtIndex(i)))
                if (brevix::IsInstanceOf(behaviour->GetScriptObject(), T::StaticClass()))
                    return static_cast<T*>(behaviour->GetScriptObject());
        return nullptr;
    }
    // Null for an object made with no scripts, or once its renderer has been destroyed.
    static UI::CanvasRenderer* Renderer(Ormel::GameObject* gameObject)
    {
        return static_cast<UI::CanvasRenderer*>(gameObject->QueryComponentExactClass(kClassCanvasRenderer));
    }
    static UI::Canvas* NativeCanvas(Ormel::GameObject* gameObject)
    {
        return static_cast<UI::Canvas*>(gameObject->QueryComponentExactClass(kClassCanvas));
    }
    static OrmelEngine::Canvas* CanvasOf(Ormel::GameObject* gameObject)
    {
        return static_cast<OrmelEngine::Canvas*>(ScriptObjectFor(NativeCanvas(gameObject)));
    }
    static void Frame()
    {
        // The result is unused; the call makes sure the registry is there before the canvases
        // update.
        OrmelEngine::UI::CanvasUpdateRegistry::get_instance();
        OrmelEngine::Canvas::ForceUpdateCanvases();
    }
    static bool QueuedForGraphics(OrmelEngine::UI::Graphic* graphic)
    {
        // The cast keeps the graphic's address as it is, so the queue is searched for that same
        // object.
        return OrmelEngine::UI::CanvasUpdateRegistry::get_instance()->m_GraphicRebuildQueue->Contains(
            reinterpret_cast<OrmelEngine::UI::ICanvasElement*>(graphic));
    }
    // A material named "M" on a shader of its own.
    ScriptMaterial* NewMaterial(const char* shader, const char* name = "M")
    {
        auto* material = brevix::New<ScriptMaterial>();
        material->ctor_contents(Text(shader));
        material->set_name(Text(name));
        m_Made.push_back(material->GetInstanceID());
        // The shader is an object of its own, so it is noted too, after the material that uses it.
        m_Made.push_back(static_cast<Ormel::Material*>(PPtrToObject(material->GetInstanceID()))->GetShaderPPtr().GetInstanceID());
        return material;
    }
    static Ormel::Material* Native(ScriptMaterial* material)
    {
        return material != nullptr ? static_cast<Ormel::Material*>(PPtrToObject(material->GetInstanceID())) : nullptr;
    }
    // The ID must name a material or nothing: the cast is unchecked, and an ID that resolves to no
    // object gives "none".
    static std::string NameOf(InstanceID material)
    {
        Object* object = PPtrToObject(material);
        return object != nullptr ? static_cast<Ormel::Material*>(object)->GetName() : "none";
    }
    static float FloatOf(ScriptMaterial* material, const char* property)
    {
        return material->GetFloat(Text(property));
    }

    ManualClockTimeManager m_Clock;
    // Installed globally by address; members outlive the destructor's body, so it is still alive
    // when that body uninstalls it.
    RecordingGfxDevice m_Device;
    bridgetest::ObjectTestScene m_Scene;
    // In order of creation, so a parent stands before its children; tests add the textures they
    // make themselves.
    std::vector<InstanceID> m_Made;
    Ormel::GameObject* m_Root = nullptr;
};

} // namespace uitest
