#pragma once
// OrmelEngine.Object: the script twin of an engine object, and the script-side classes of
// the engine's object kinds that the bridge binds twins of.
//
// The twin's one stored field, m_OrmelRuntimeReferenceData, holds the engine object's
// InstanceID and its cached native address; the bridge writes both when it binds the twin
// and clears the address when the engine object goes away. The script side never writes
// them: whether a twin is alive is the native side's answer (CompareBaseObjectsInternal),
// so a destroyed object compares equal to null while keeping its instance identifier.
//
// Every member that needs the engine is a binding: it resolves its internal call once, by
// its full text, and calls it with the twin first for instance members. Null and
// destroyed receivers raise System.NullReferenceException with an empty message on the
// native side.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
enum class HideFlags : int32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSave = 4,
    NotEditable = 8,
    HideAndDontSave = 13
};

enum class SendMessageOptions : int32_t
{
    RequireReceiver = 0,
    DontRequireReceiver = 1
};

enum class PrimitiveType : int32_t
{
    Sphere = 0,
    Capsule = 1,
    Cylinder = 2,
    Cube = 3,
    Plane = 4,
    Quad = 5
};

struct ReferenceData
{
    int32_t instanceID;
    void* cachedPtr;
    BREVIX_VALUETYPE(ReferenceData)
};

struct Object : brevix::Object
{
    ReferenceData m_OrmelRuntimeReferenceData;

    void ctor() {}

    // Equality with anything that is not an OrmelEngine.Object is equality with null.
    bool Equals(brevix::Object* o);
    int32_t GetHashCode() { return m_OrmelRuntimeReferenceData.instanceID; }
    // Unchanged by the object's destruction.
    int32_t GetInstanceID() { return m_OrmelRuntimeReferenceData.instanceID; }

    // Null and dead handles are equal to each other; live handles are equal when they
    // name the same object.
    static bool CompareBaseObjects(Object* lhs, Object* rhs);
    static bool op_Equality(Object* x, Object* y);
    static bool op_Inequality(Object* x, Object* y);
    // True exactly when the handle is not null and its object is alive.
    static bool op_Implicit(Object* exists);

    // A copy of the original named with "(Clone)"; a game object or component comes with
    // its whole hierarchy. A null reference raises System.ArgumentException.
    static Object* Instantiate(Object* original);
    static Object* Instantiate(Object* original, Vector3 position, Quaternion rotation);

    // Destroys the object after t seconds (at the next delayed-call pass for 0 or less,
    // when a behaviour is also disabled at once). Null and dead objects are ignored.
    static void Destroy(Object* obj, float t);
    static void Destroy(Object* obj);
    static void DestroyImmediate(Object* obj, bool allowDestroyingAssets);
    static void DestroyImmediate(Object* obj);

    // The running scene's objects of the type, hidden and asset objects left out.
    static brevix::Array<Object*>* FindObjectsOfType(brevix::SystemType* type);
    // The first of them, or null.
    static Object* FindObjectOfType(brevix::SystemType* type);

    brevix::String* get_name();
    void set_name(brevix::String* value);
    // A null or dead target is ignored.
    static void DontDestroyOnLoad(Object* target);
    void set_hideFlags(HideFlags value);
    // "Name (OrmelEngine.Class)", or "null" for a dead object.
    brevix::String* ToString();

    // The bindings themselves.
    static bool CompareBaseObjectsInternal(Object* lhs, Object* rhs);
    static Object* Internal_CloneSingle(Object* data);
    static Object* Internal_InstantiateSingle(Object* data, Vector3 pos, Quaternion rot);
    static Object* INTERNAL_CALL_Internal_InstantiateSingle(Object* data, Vector3& pos, Quaternion& rot);
    // System.ArgumentException with the message for a null reference; a destroyed but
    // non-null object passes.
    static void CheckNullArgument(brevix::Object* arg, brevix::String* message);

    BREVIX_CLASS(Object)
};

// typeof(T): the class's one type object, which the runtime keeps for the process, so
// the generic forms look it up once per T.
template <class T>
brevix::SystemType* SystemTypeOf()
{
    static brevix::SystemType* const type = static_cast<brevix::SystemType*>(brevix::TypeObjectOf(T::StaticClass()));
    return type;
}

// The two conversions of the generic accessors' results to T (each written once, over T's
// run-time class). The soft cast answers null for null and for an object of another class,
// and never raises. The strict cast passes null and instances of T, and raises
// System.InvalidCastException "Unable to cast object of type 'A' to type 'B'." for anything
// else; the searches never hand it anything else.
template <class T>
T* SoftCast(brevix::Object* value)
{
    return brevix::IsInstanceOf(value, brevix::ClassOf<T*>()) ? static_cast<T*>(value) : nullptr;
}
template <class T>
T* StrictCast(brevix::Object* value)
{
    return static_cast<T*>(brevix::CastClass(value, brevix::ClassOf<T*>()));
}

struct GameObject;
struct Transform;
struct Animation;
struct AudioSource;
struct Camera;
struct Collider;
struct ParticleSystem;
struct ParticleEmitter;
struct Collider2D;
struct GUIText;
struct GUITexture;
struct HingeJoint;
struct Light;
struct Renderer;
struct Rigidbody;

struct Component : Object
{
    // The game object's Transform or RectTransform.
    Transform* get_transform() { return InternalGetTransform(); }
    Transform* InternalGetTransform();
    GameObject* get_gameObject() { return InternalGetGameObject(); }
    // Null when the component has no game object.
    GameObject* InternalGetGameObject();
    // The first renderer on the same game object, or null (defined in scriptapi/Graphics, which
    // knows the class).
    Renderer* get_renderer();

    // The other typed shortcuts: the first component of the class on the game object (exactly
    // the class for light, the class or one derived from it for the others), or null. A
    // component without a game object raises OrmelEngine.OrmelException. Each is defined by the
    // script side of the area that knows the class (scriptapi/Graphics, Physics, Physics2D).
    Light* get_light();
    GUIText* get_guiText();
    GUITexture* get_guiTexture();
    Collider2D* get_collider2D();
    HingeJoint* get_hingeJoint();

    // The first component of the type on the game object, active or not, or null.
    Component* GetComponent(brevix::SystemType* type);
    Component* GetComponent(brevix::String* type);
    Component* GetComponentInChildren(brevix::SystemType* t);
    brevix::Array<Component*>* GetComponentsInChildren(brevix::SystemType* t);
    brevix::Array<Component*>* GetComponentsInChildren(brevix::SystemType* t, bool includeInactive);
    brevix::Array<Component*>* GetComponents(brevix::SystemType* type);
    void GetComponents(brevix::SystemType* type, brevix::List<Component*>* results);

    brevix::String* get_tag();
    void set_tag(brevix::String* value);

    // The shortcuts to the game object's camera, audio source, legacy animation, collider and
    // rigid body (the class or one derived from it; null when it has none). Each is defined by
    // the script side that knows the class (scriptapi/Graphics, Audio, Animation, Physics).
    Camera* get_camera();
    AudioSource* get_audio();
    Animation* get_animation();
    Collider* get_collider();
    Rigidbody* get_rigidbody();
    // The game object's particle system, or null (defined in scriptapi/Particles).
    ParticleSystem* get_particleSystem();

    void SendMessage(brevix::String* methodName, brevix::Object* value = nullptr,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(brevix::String* methodName, brevix::Object* parameter = nullptr,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(brevix::String* methodName, SendMessageOptions options);

    // The generic forms: the non-generic query with typeof(T), the result as T (soft casts
    // for GetComponent, strict ones otherwise). The children forms go through the game object,
    // which must exist (System.NullReferenceException before any search); without the flag
    // they leave inactive game objects out. Defined after GameObject.
    template <class T>
    T* GetComponent();
    template <class T>
    T* GetComponentInChildren();
    template <class T>
    brevix::Array<T*>* GetComponents();
    template <class T>
    void GetComponents(brevix::List<T*>* results);
    template <class T>
    brevix::Array<T*>* GetComponentsInChildren(bool includeInactive);
    template <class T>
    brevix::Array<T*>* GetComponentsInChildren();
    template <class T>
    void GetComponentsInChildren(bool includeInactive, brevix::List<T*>* results);
    template <class T>
    void GetComponentsInChildren(brevix::List<T*>* results);

    // The bindings themselves.
    brevix::Array<Component*>* GetComponentsWithCorrectReturnType(brevix::SystemType* type);
    void GetComponentsForListInternal(brevix::SystemType* searchType, brevix::SystemType* listElementType,
                                      bool recursive, bool includeInactive, brevix::Object* resultList);

    BREVIX_CLASS(Component)
};

struct GameObject : Object
{
    // A new game object named "New Game Object", or by the name, with one Transform,
    // bound to this handle.
    void ctor();
    void ctor_name(brevix::String* name);
    // Then the components in array order; a null array raises System.NullReferenceException
    // after the game object exists.
    void ctor_components(brevix::String* name, brevix::Array<brevix::SystemType*>* components);

    static GameObject* CreatePrimitive(PrimitiveType type);
    // Moves whenever the answer of any component query may have changed (a component added
    // or removed, a behaviour entering or leaving its managers, a script instance replaced):
    // while it stays the same, answers kept from earlier queries still hold.
    static int32_t Internal_GetComponentQueryGeneration();
    // The same without a behaviour's liveness: moves only when a component is added or removed
    // or a script instance replaced, so answers that count components enabled or not (what
    // GetComponents finds) still hold while it stays the same.
    static int32_t Internal_GetComponentStructureGeneration();
    // The Transform or RectTransform; null when there is none.
    Transform* get_transform();
    // The first renderer on the game object, or null (defined in scriptapi/Graphics).
    Renderer* get_renderer();
    // The GUIText component (or one derived from it), or null when there is none. Defined by the
    // legacy GUI's script side (scriptapi/Graphics/GUIElement.cpp), which knows the class; a
    // destroyed game object raises System.NullReferenceException.
    GUIText* get_guiText();
    // The game object's other typed shortcuts (light exact, the others derived), defined the
    // same way by the script side that knows the class (scriptapi/Graphics, Physics).
    Rigidbody* get_rigidbody();
    Light* get_light();
    GUITexture* get_guiTexture();
    Collider* get_collider();
    // Its audio source, legacy animation, particle system and legacy particle emitter
    // (scriptapi/Audio, Animation, Particles), the class or one derived from it, or null.
    AudioSource* get_audio();
    Animation* get_animation();
    ParticleSystem* get_particleSystem();
    ParticleEmitter* get_particleEmitter();
    GameObject* get_gameObject() { return this; }

    Component* GetComponent(brevix::SystemType* type);
    Component* GetComponent(brevix::String* type);
    // Depth first in pre-order over this game object and its descendants; game objects
    // not active in the hierarchy contribute nothing, but their children are visited.
    Component* GetComponentInChildren(brevix::SystemType* type);
    brevix::Array<Component*>* GetComponents(brevix::SystemType* type);
    void GetComponents(brevix::SystemType* type, brevix::List<Component*>* results);
    brevix::Array<Component*>* GetComponentsInChildren(brevix::SystemType* type, bool includeInactive = false);

    void set_isStatic(bool value);
    int32_t get_layer();
    // Outside 0 ... 31 refused with a logged error.
    void set_layer(int32_t value);
    void SetActive(bool value);
    bool get_activeSelf();
    bool get_activeInHierarchy();
    brevix::String* get_tag();
    void set_tag(brevix::String* value);

    void SendMessage(brevix::String* methodName, brevix::Object* value, SendMessageOptions options);
    void SendMessage(brevix::String* methodName);
    void SendMessage(brevix::String* methodName, SendMessageOptions options);

    // A refused component is logged against this game object and gives null.
    Component* AddComponent(brevix::String* className);
    Component* AddComponent(brevix::SystemType* componentType);

    // The first game object active in the hierarchy whose name, or "/"-separated path of
    // names, matches; a leading "/" anchors the first name at a root.
    static GameObject* Find(brevix::String* name);

    // The generic forms, as Component's: soft casts for GetComponent and AddComponent (a
    // missing or refused component is null, never an exception), strict ones otherwise. The
    // arrays are made with T as their element class; GetComponents takes inactive game
    // objects' components too, the children forms only when asked.
    template <class T>
    T* GetComponent()
    {
        return SoftCast<T>(GetComponent(SystemTypeOf<T>()));
    }
    template <class T>
    T* GetComponentInChildren()
    {
        return StrictCast<T>(GetComponentInChildren(SystemTypeOf<T>()));
    }
    template <class T>
    T* AddComponent()
    {
        return SoftCast<T>(Internal_AddComponentWithType(SystemTypeOf<T>()));
    }
    template <class T>
    brevix::Array<T*>* GetComponents()
    {
        return StrictCast<brevix::Array<T*>>(GetComponentsInternal(SystemTypeOf<T>(), true, false, true, false));
    }
    template <class T>
    brevix::Array<T*>* GetComponentsInChildren(bool includeInactive = false)
    {
        return StrictCast<brevix::Array<T*>>(
            GetComponentsInternal(SystemTypeOf<T>(), true, true, includeInactive, false));
    }
    template <class T>
    brevix::Array<T*>* GetComponentsInParent(bool includeInactive = false)
    {
        return StrictCast<brevix::Array<T*>>(
            GetComponentsInternal(SystemTypeOf<T>(), true, true, includeInactive, true));
    }
    template <class T>
    void GetComponents(brevix::List<T*>* results)
    {
        GetComponentsForListInternal(SystemTypeOf<T>(), SystemTypeOf<T>(), false, true, false, results);
    }
    template <class T>
    void GetComponentsInChildren(bool includeInactive, brevix::List<T*>* results)
    {
        GetComponentsForListInternal(SystemTypeOf<T>(), SystemTypeOf<T>(), true, includeInactive, false,
                                     results);
    }
    template <class T>
    void GetComponentsInParent(bool includeInactive, brevix::List<T*>* results)
    {
        GetComponentsForListInternal(SystemTypeOf<T>(), SystemTypeOf<T>(), true, includeInactive, true,
                                     results);
    }

    // The bindings themselves.
    static void Internal_CreateGameObject(GameObject* self, brevix::String* name);
    Component* GetComponentByName(brevix::String* type);
    brevix::Array<Component*>* GetComponentsInternal(brevix::SystemType* type, bool isGenericTypeArray, bool recursive,
                                                     bool includeInactive, bool reverse);
    void GetComponentsForListInternal(brevix::SystemType* searchType, brevix::SystemType* listElementType,
                                      bool recursive, bool includeInactive, bool reverse, brevix::Object* resultList);
    Component* Internal_AddComponentWithType(brevix::SystemType* componentType);

    BREVIX_CLASS(GameObject)
};

template <class T>
T* Component::GetComponent()
{
    return SoftCast<T>(GetComponent(SystemTypeOf<T>()));
}
template <class T>
T* Component::GetComponentInChildren()
{
    return StrictCast<T>(GetComponentInChildren(SystemTypeOf<T>()));
}
template <class T>
brevix::Array<T*>* Component::GetComponents()
{
    return StrictCast<brevix::Array<T*>>(GetComponentsWithCorrectReturnType(SystemTypeOf<T>()));
}
template <class T>
void Component::GetComponents(brevix::List<T*>* results)
{
    GetComponentsForListInternal(SystemTypeOf<T>(), SystemTypeOf<T>(), false, true, results);
}
template <class T>
brevix::Array<T*>* Component::GetComponentsInChildren(bool includeInactive)
{
    return brevix::NotNull(get_gameObject())->template GetComponentsInChildren<T>(includeInactive);
}
template <class T>
brevix::Array<T*>* Component::GetComponentsInChildren()
{
    return GetComponentsInChildren<T>(false);
}
template <class T>
void Component::GetComponentsInChildren(bool includeInactive, brevix::List<T*>* results)
{
    brevix::NotNull(get_gameObject())->template GetComponentsInChildren<T>(includeInactive, results);
}
template <class T>
void Component::GetComponentsInChildren(brevix::List<T*>* results)
{
    GetComponentsInChildren<T>(false, results);
}

// A component that can be switched off; enabled and on an active game object, it gets its
// per-frame calls.
struct Behaviour : Component
{
    bool get_enabled();
    // Takes effect at once: the behaviour joins or leaves its update managers.
    void set_enabled(bool value);
    bool get_isActiveAndEnabled();
    BREVIX_CLASS(Behaviour)
};

struct Coroutine;

// The base of script behaviours: invokes by method name and coroutines (BrevixBehaviour.cpp).
struct BrevixBehaviour : Behaviour
{
    void ctor();
    // The method of that name after `time` seconds, once; InvokeRepeating then every
    // `repeatRate` seconds (0: once), any other rate not above 0.00001 raising OrmelException.
    void Invoke(brevix::String* methodName, float time);
    void InvokeRepeating(brevix::String* methodName, float time, float repeatRate);
    void CancelInvoke(brevix::String* methodName);
    bool IsInvoking(brevix::String* methodName);
    // The handle of the running coroutine; null when it ended in its first step.
    Coroutine* StartCoroutine(brevix::IEnumerator* routine);
    Coroutine* StartCoroutine_Auto(brevix::IEnumerator* routine);
    // The same for native callers that have no use for the handle (they stop the coroutine
    // with StopAllCoroutines or by its enumerator): no handle is made, which would hold the
    // engine's record of the coroutine until the collector finalizes it. Not part of the
    // scripts' class description.
    void StartCoroutineWithoutHandle(brevix::IEnumerator* routine);
    // The method of that name, with `value` as its one argument when not null.
    Coroutine* StartCoroutine(brevix::String* methodName, brevix::Object* value);
    Coroutine* StartCoroutine(brevix::String* methodName);
    void StopCoroutine(brevix::String* methodName);
    void StopCoroutine(brevix::IEnumerator* routine);
    void StopCoroutineViaEnumerator_Auto(brevix::IEnumerator* routine);
    void StopCoroutine(Coroutine* routine);
    void StopCoroutine_Auto(Coroutine* routine);
    void StopAllCoroutines();
    BREVIX_CLASS(BrevixBehaviour)
};

// An asset that holds a text or bytes. A destroyed asset raises
// System.NullReferenceException with an empty message.
struct TextAsset : Object
{
    // The bytes read as UTF-8 text up to the first zero byte.
    brevix::String* get_text();
    // Every byte, zero bytes included; a new array each time.
    brevix::Array<uint8_t>* get_bytes();
    brevix::String* ToString() { return get_text(); }
    BREVIX_CLASS(TextAsset)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::HideFlags)
BREVIX_ENUM_DECL(OrmelEngine::SendMessageOptions)
BREVIX_ENUM_DECL(OrmelEngine::PrimitiveType)
