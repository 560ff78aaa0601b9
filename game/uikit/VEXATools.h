#pragma once
// VEXATools: the UI kit's static helpers. They build and walk the scene for the kit (children,
// roots, layers, activation, depth renumbering, a whole UI of root, camera and panel made from
// nothing), play interface sounds through the scene's listener, size widgets' touch colliders,
// give a camera's view sides and corners, convert colours, keep small files in the persistent
// data folder, reach the engine's copy buffer, and name types. The generic helpers (FindActive,
// FindInParents, the typed AddChild, AddWidget, Execute and ExecuteAll) are templates here.
//
// All of them run on the main thread. A missing engine object means a null reference or a
// destroyed one.
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/uikit/UIWidget.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace Game
{
struct UIPanel;
struct UIAtlas;
struct UISprite;

struct VEXATools : brevix::Object
{
    // ---- Class-wide state -------------------------------------------------------------------
    // The listener on whose object sounds play; found or made by PlaySound.
    static OrmelEngine::AudioListener* mListener;
    // Whether mGlobalVolume was read from the preference "Sound".
    static bool mLoaded;
    static float mGlobalVolume;
    // The one array GetSides and GetWorldCorners fill and return.
    static brevix::Array<OrmelEngine::Vector3>* mSides;

    // ---- Objects and the hierarchy ----------------------------------------------------------
    // An empty object; below the parent (when there is one) at its origin, unturned, unscaled,
    // on the parent's layer. undo does nothing on the device.
    static OrmelEngine::GameObject* AddChild(OrmelEngine::GameObject* parent);
    static OrmelEngine::GameObject* AddChild(OrmelEngine::GameObject* parent, bool undo);
    // A copy of the prefab placed as above; null when the copy is no game object.
    static OrmelEngine::GameObject* AddChild(OrmelEngine::GameObject* parent, OrmelEngine::GameObject* prefab);
    static OrmelEngine::GameObject* GetRoot(OrmelEngine::GameObject* go);
    // The child is the parent or lies below it; false when either is missing.
    static bool IsChild(OrmelEngine::Transform* parent, OrmelEngine::Transform* child);
    // The names from the top down to the object joined by backslashes; "" for a missing one.
    static brevix::String* GetHierarchy(OrmelEngine::GameObject* obj);
    // The object and everything below it on the layer.
    static void SetLayer(OrmelEngine::GameObject* go, int32_t layer);
    // Everything below the transform on the layer; the transform itself keeps its own.
    static void SetChildLayer(OrmelEngine::Transform* t, int32_t layer);
    // Null does nothing. While playing a game object is first taken from its parent, then the
    // engine destroys it at the end of the frame (a transform's game object goes for it);
    // otherwise it goes at once.
    static void Destroy(OrmelEngine::Object* obj);
    // Missing does nothing. Only the editor destroys at once; on the device this is the
    // engine's ordinary destroy, at the end of the frame.
    static void DestroyImmediate(OrmelEngine::Object* obj);
    // The message, with no receiver required, to every game object the engine's search finds.
    static void Broadcast(brevix::String* funcName);
    static void Broadcast(brevix::String* funcName, brevix::Object* param);
    static void MarkParentAsChanged(OrmelEngine::GameObject* go);
    // Widgets made pixel perfect, and positions and scales of everything but anchors and roots
    // rounded, through the whole branch.
    static void MakePixelPerfect(OrmelEngine::Transform* t);
    // Each component to the nearest whole number, halves away from zero.
    static OrmelEngine::Vector3 Round(OrmelEngine::Vector3 v);
    // Editor hooks: nothing on the device.
    static void RegisterUndo(OrmelEngine::Object*, brevix::String*) {}
    static void SetDirty(OrmelEngine::Object*) {}

    // ---- Activation -------------------------------------------------------------------------
    static void Activate(OrmelEngine::Transform* t);
    // The object on; in compatibility mode, when none of its children is on by itself, every
    // child the same way, so that a branch switched off level by level comes back whole.
    static void Activate(OrmelEngine::Transform* t, bool compatibilityMode);
    static void Deactivate(OrmelEngine::Transform* t);
    static void SetActiveSelf(OrmelEngine::GameObject* go, bool state);
    static void SetActiveChildren(OrmelEngine::GameObject* go, bool state);
    // Obsolete for scripts: "Use VEXATools.GetActive instead".
    static bool IsActive(OrmelEngine::Behaviour* mb);
    // CreatePanel of every widget in the branch, parents first.
    static void CallCreatePanel(OrmelEngine::Transform* t);
    // Activates (then lets the branch's widgets find their panels) or deactivates the object;
    // null does nothing.
    static void SetActive(OrmelEngine::GameObject* go, bool state);
    static void SetActive(OrmelEngine::GameObject* go, bool state, bool compatibilityMode);
    // Present and active in the hierarchy; for a behaviour also enabled.
    static bool GetActive(OrmelEngine::GameObject* go);
    static bool GetActive(OrmelEngine::Behaviour* mb);

    // ---- Depth ------------------------------------------------------------------------------
    // The object's own widget's raycast depth; else the smallest among the enabled widgets of
    // the branch (2147483647 when none is enabled, 0 when there are none).
    static int32_t CalculateRaycastDepth(OrmelEngine::GameObject* go);
    // One above the highest widget depth of the branch; 0 for a branch without widgets.
    static int32_t CalculateNextDepth(OrmelEngine::GameObject* go);
    static int32_t CalculateNextDepth(OrmelEngine::GameObject* go, bool ignoreChildrenWithColliders);
    // 0 for a missing object; 1 when it carries a panel (the branch's panels moved); 2 when
    // not (the branch's widgets moved). Inactive ones count.
    static int32_t AdjustDepth(OrmelEngine::GameObject* go, int32_t adjustment);
    static void BringForward(OrmelEngine::GameObject* go);
    static void PushBack(OrmelEngine::GameObject* go);
    static void NormalizeDepths();
    // Depths 0, 1, 2, ... in sorted order; equal depths stay equal.
    static void NormalizeWidgetDepths();
    static void NormalizePanelDepths();

    // ---- A UI from nothing ------------------------------------------------------------------
    static UIPanel* CreateUI(bool advanced3D);
    static UIPanel* CreateUI(bool advanced3D, int32_t layer);
    // The panel of the root above trans (or of the first root), built with its camera when
    // there is none of the kind asked for; trans's hierarchy is moved below it.
    static UIPanel* CreateUI(OrmelEngine::Transform* trans, bool advanced3D, int32_t layer);
    // Start and Update of the branch's widgets and panels, then the panels' LateUpdate, at once.
    // A new sprite widget below the object (as AddWidget makes one) showing the atlas's sprite
    // of that name: sliced when that sprite has a border, else simple.
    static UISprite* AddSprite(OrmelEngine::GameObject* go, UIAtlas* atlas, brevix::String* spriteName);
    static void ImmediatelyCreateDrawCalls(OrmelEngine::GameObject* root);
    // The camera that draws the layer: the first input camera's, then the main camera, then
    // the first enabled camera of the engine's list; null when none does.
    static OrmelEngine::Camera* FindCameraForLayer(int32_t layer);

    // ---- Sound ------------------------------------------------------------------------------
    // The kit's volume, read from the preference "Sound" (1 without one) the first time.
    static float get_soundVolume();
    static void set_soundVolume(float value);
    static OrmelEngine::AudioSource* PlaySound(OrmelEngine::AudioClip* clip);
    static OrmelEngine::AudioSource* PlaySound(OrmelEngine::AudioClip* clip, float volume);
    // Once, through the source on the listener's object, at volume × soundVolume; null when
    // that is 0.01 or less, the clip is missing or no listener can be had.
    static OrmelEngine::AudioSource* PlaySound(OrmelEngine::AudioClip* clip, float volume, float pitch);
    // min to max, both included.
    static int32_t RandomRange(int32_t min, int32_t max);

    // ---- Colliders --------------------------------------------------------------------------
    static void AddWidgetCollider(OrmelEngine::GameObject* go);
    // A box collider that is there is resized, another kind left alone; else a new trigger box
    // (2D when the layer's input camera works in 2D) that the widget keeps sized.
    static void AddWidgetCollider(OrmelEngine::GameObject* go, bool considerInactive);
    static void UpdateWidgetCollider(OrmelEngine::GameObject* go);
    static void UpdateWidgetCollider(OrmelEngine::GameObject* go, bool considerInactive);
    static void UpdateWidgetCollider(OrmelEngine::BoxCollider* box, bool considerInactive);
    static void UpdateWidgetCollider(OrmelEngine::BoxCollider2D* box, bool considerInactive);

    // ---- Camera views -----------------------------------------------------------------------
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

    // ---- Colours ----------------------------------------------------------------------------
    // RRGGBB in upper-case hexadecimal; alpha is left out.
    // Obsolete for scripts: "Use VEXAText.EncodeColor instead".
    static brevix::String* EncodeColor(OrmelEngine::Color c);
    // Obsolete for scripts: "Use VEXAText.ParseColor instead" and "Use VEXAText.StripSymbols instead".
    static OrmelEngine::Color ParseColor(brevix::String* text, int32_t offset);
    static brevix::String* StripSymbols(brevix::String* text);
    // Red, green and blue times alpha; an alpha of exactly 1 returns the colour as it is.
    static OrmelEngine::Color ApplyPMA(OrmelEngine::Color c);

    // ---- Files and the copy buffer ----------------------------------------------------------
    // False on the web players, true on the device.
    static bool get_fileAccess();
    // The bytes as the file of that name in the persistent data folder, written whole beside it
    // first and then put in its place, so a failed write keeps the old content; null bytes
    // delete it. A name that is absolute or holds "/", "\" or ".." is refused. False when
    // refused or failed, with the reason logged.
    static bool Save(brevix::String* fileName, brevix::Array<uint8_t>* bytes);
    // The whole file of that name from the persistent data folder; null when there is none,
    // when the name is refused as Save refuses it, and for a file over 64 MiB (logged).
    static brevix::Array<uint8_t>* Load(brevix::String* fileName);
    static constexpr int64_t kMaxLoadBytes = 64ll * 1024 * 1024;
    // The engine's copy buffer, through the immediate-mode GUI's text editor: "" when empty;
    // setting the empty text leaves it unchanged.
    static brevix::String* get_clipboard();
    static void set_clipboard(brevix::String* value);

    // ---- Type names -------------------------------------------------------------------------
    // The full name of the object's type without a leading "UI", else without a leading
    // "OrmelEngine."; "Null" for a missing object.
    static brevix::String* GetTypeName(OrmelEngine::Object* obj);
    // The type's full name (the part after its last "/" when that is not the first character),
    // then "/" and the method when there is one; "<null>" for null.
    static brevix::String* GetFuncName(brevix::Object* obj, brevix::String* method);
    // The name of a class as GetTypeName gives it.
    static std::string TypeNameOf(brevix::Class* klass);

    // ---- Generic helpers --------------------------------------------------------------------
    // Every T the engine's object search finds, in its order.
    template <class T>
    static brevix::Array<T*>* FindActive()
    {
        brevix::Array<OrmelEngine::Object*>* found = OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
        if (found == nullptr)
            return nullptr;
        auto* typed = brevix::NewArray<T*>(static_cast<uint64_t>(found->Count()));
        for (int32_t i = 0; i < found->Count(); ++i)
            (*typed)[i] = OrmelEngine::SoftCast<T>((*found)[i]);
        return typed;
    }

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

    template <class T>
    static brevix::String* GetTypeName()
    {
        return brevix::NewStringUtf8(TypeNameOf(brevix::ClassOf<T*>()));
    }

    // A new child of the parent named after T, carrying a new T.
    template <class T>
    static T* AddChild(OrmelEngine::GameObject* parent)
    {
        return AddChild<T>(parent, false);
    }
    template <class T>
    static T* AddChild(OrmelEngine::GameObject* parent, bool undo)
    {
        OrmelEngine::GameObject* go = AddChild(parent, undo);
        go->set_name(GetTypeName<T>());
        return go->AddComponent<T>();
    }

    // A child widget of 100 × 100 at the branch's next free depth, on the object's layer.
    template <class T>
    static T* AddWidget(OrmelEngine::GameObject* go)
    {
        const int32_t depth = CalculateNextDepth(go);
        T* widget = AddChild<T>(go);
        widget->set_width(100);
        widget->set_height(100);
        widget->set_depth(depth);
        widget->get_gameObject()->set_layer(go->get_layer());
        return widget;
    }

    // The instance method of that name without parameters, public or not, on every T of the
    // object in component order; components whose class has none are passed over.
    template <class T>
    static void Execute(OrmelEngine::GameObject* go, brevix::String* funcName)
    {
        brevix::Array<T*>* comps = brevix::NotNull(go)->GetComponents<T>();
        for (T* comp : *comps)
            CallByName(comp, funcName);
    }
    // Execute on the root, then on each child's branch in child order.
    template <class T>
    static void ExecuteAll(OrmelEngine::GameObject* root, brevix::String* funcName)
    {
        Execute<T>(root, funcName);
        OrmelEngine::Transform* t = root->get_transform();
        for (int32_t i = 0, count = t->get_childCount(); i < count; ++i)
            ExecuteAll<T>(t->GetChild(i)->get_gameObject(), funcName);
    }
    // Looks the method up on the object's own class and its parents; an exception it raises
    // reaches the caller.
    static void CallByName(brevix::Object* target, brevix::String* funcName);

    BREVIX_CLASS(VEXATools)
};
} // namespace Game
