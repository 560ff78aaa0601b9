/*
 * Carries the script-side GUI pass through to native calls, each reached through a file-local
 * slot. BeginGUI records the skin mode and instance ID in two statics and prepares skin and
 * layout; EndGUI runs layout if the current event asks for it, reselects the recorded ID list and
 * leaves the native GUI, while EndGUIFromException leaves it when the pass was ended by an
 * ExitGUIException. In between, control code takes control IDs, keeps per-control state objects in
 * a dictionary keyed by ID, and rotates the GUI matrix with help from the clip wrappers. The class
 * definition blocks register these functions with the script runtime under their script names.
 */
#include "scriptapi/IMGUI/GUIUtility.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUI.h"
#include "scriptapi/IMGUI/GUILayoutUtility.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "scriptapi/Math/MathCommon.h"
#include "scriptapi/Math/Quaternion.h"

namespace OrmelEngine
{
namespace
{
// Adjacent string literals join, so "Pop()" style names become full ones such as
// "OrmelEngine.GUIUtility::Internal_ExitGUI()". The compiler cannot check the C++ signature in the
// angle brackets against the parameter list in the string, so change both together.
#define ORMEL_UTILITY_CALL(name) "OrmelEngine.GUIUtility::" name
InternalCallSlot<int32_t(int32_t, int32_t)> s_UtilityGetControlID(
    ORMEL_UTILITY_CALL("GetControlID(System.Int32,OrmelEngine.FocusType)"));
// Enums travel as int32_t and structs by reference here, which is why the wrappers cast FocusType
// and pass named variables rather than temporaries.
InternalCallSlot<int32_t(int32_t, int32_t, Rect&)> s_UtilityNextControlID2(ORMEL_UTILITY_CALL(
    "INTERNAL_CALL_Internal_GetNextControlID2(System.Int32,OrmelEngine.FocusType,OrmelEngine.Rect&)"));
InternalCallSlot<int32_t()> s_UtilityGetHot(ORMEL_UTILITY_CALL("Internal_GetHotControl()"));
InternalCallSlot<void(int32_t)> s_UtilitySetHot(ORMEL_UTILITY_CALL("Internal_SetHotControl(System.Int32)"));
InternalCallSlot<int32_t()> s_UtilityGetKeyboard(ORMEL_UTILITY_CALL("get_keyboardControl()"));
InternalCallSlot<void(int32_t)> s_UtilitySetKeyboard(ORMEL_UTILITY_CALL("set_keyboardControl(System.Int32)"));
InternalCallSlot<bool()> s_UtilityGetMouseUsed(ORMEL_UTILITY_CALL("get_mouseUsed()"));
InternalCallSlot<void(bool)> s_UtilitySetMouseUsed(ORMEL_UTILITY_CALL("set_mouseUsed(System.Boolean)"));
InternalCallSlot<brevix::String*()> s_UtilityGetCopyBuffer(ORMEL_UTILITY_CALL("get_systemCopyBuffer()"));
InternalCallSlot<void(brevix::String*)> s_UtilitySetCopyBuffer(
    ORMEL_UTILITY_CALL("set_systemCopyBuffer(System.String)"));
InternalCallSlot<int32_t()> s_UtilityGUIDepth(ORMEL_UTILITY_CALL("Internal_GetGUIDepth()"));
InternalCallSlot<void()> s_UtilityExitGUI(ORMEL_UTILITY_CALL("Internal_ExitGUI()"));
InternalCallSlot<brevix::Object*(int32_t)> s_UtilityDefaultSkin(
    ORMEL_UTILITY_CALL("Internal_GetDefaultSkin(System.Int32)"));
#undef ORMEL_UTILITY_CALL

#define ORMEL_CLIP_CALL(name) "OrmelEngine.GUIClip::" name
InternalCallSlot<void(Rect&, Vector2&, Vector2&, bool)> s_ClipPush(ORMEL_CLIP_CALL(
    "INTERNAL_CALL_Push(OrmelEngine.Rect&,OrmelEngine.Vector2&,OrmelEngine.Vector2&,System.Boolean)"));
InternalCallSlot<void()> s_ClipPop(ORMEL_CLIP_CALL("Pop()"));
InternalCallSlot<Matrix4x4()> s_ClipGetMatrix(ORMEL_CLIP_CALL("GetMatrix()"));
InternalCallSlot<void(Matrix4x4&)> s_ClipSetMatrix(ORMEL_CLIP_CALL("INTERNAL_CALL_SetMatrix(OrmelEngine.Matrix4x4&)"));
InternalCallSlot<void(Vector2&)> s_ClipUnclip(ORMEL_CLIP_CALL("INTERNAL_CALL_Unclip_Vector2(OrmelEngine.Vector2&)"));
#undef ORMEL_CLIP_CALL
} // namespace

// ---- ExitGUIException --------------------------------------------------------------------------

void ExitGUIException::ctor() { brevix::Exception::ctor(); }

// An exception used as a signal to leave the GUI early; EndGUIFromException tells it apart from
// real errors by this class.
BREVIX_DEFINE_CLASS(ExitGUIException, brevix::Exception, kEngineImage, kEngineNamespace, "ExitGUIException",
                    kSealedClassFlags)
{
    d.AddCtor<&ExitGUIException::ctor>();
}

// ---- GUIStateObjects ---------------------------------------------------------------------------

brevix::Dictionary<int32_t, brevix::Object*>* GUIStateObjects::s_StateCache;

void GUIStateObjects::cctor() { s_StateCache = brevix::Dictionary<int32_t, brevix::Object*>::Create(); }

// Returns the control's cached object, or makes one. The key is the control ID alone, so an ID
// holds one object at a time: asking for ID 7 with type A, then B, then A again constructs three
// objects, each replacing the last.
brevix::Object* GUIStateObjects::GetStateObject(brevix::SystemType* t, int32_t controlID)
{
    // The dictionary is created by the static constructor, so class initialization has to come
    // before s_StateCache is touched.
    brevix::RunClassInit(StaticClass());
    brevix::NotNull(t);
    brevix::Object* instance = nullptr;
    // The classes are compared for identity, so a cached object of a derived class does not count
    // as a match. The null test has to stay ahead of the klass read.
    if (s_StateCache->TryGetValue(controlID, instance) && instance != nullptr && instance->klass == t->GetClass())
        return instance;
    instance = brevix::NewObject(t->GetClass());
    // A constructor failure comes back as a return value and is raised here, before the store
    // below, so a half-built object never enters the cache and any earlier entry for the ID stays.
    if (brevix::Object* thrown = brevix::RunDefaultConstructor(instance))
        brevix::Throw(static_cast<brevix::Exception*>(thrown));
    s_StateCache->set_Item(controlID, instance);
    return instance;
}

BREVIX_DEFINE_CLASS(GUIStateObjects, brevix::Object, kEngineImage, "OrmelEngineInternal", "GUIStateObjects",
                    kStaticClassFlags)
{
    using namespace brevix;
    d.AddStaticField("s_StateCache", &GUIStateObjects::s_StateCache, kFieldPrivate);
    d.AddStaticCtor<&GUIStateObjects::cctor>();
    d.AddMethod<&GUIStateObjects::GetStateObject>("GetStateObject", kMethodAssembly, {"t", "controlID"});
}

// ---- GUIUtility --------------------------------------------------------------------------------

int32_t GUIUtility::s_SkinMode;
// The instanceID of the latest BeginGUI, kept so that EndGUI can select the same ID list again.
int32_t GUIUtility::s_OriginalID;

// Opens a pass. The skin mode is stored before the skin is reset, so a GetDefaultSkin call from
// that point on already uses the new mode. With useGUILayout at 0 the layout setup is skipped, but
// the skin and the changed flag are still reset.
void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
{
    brevix::RunClassInit(GUI::StaticClass());
    s_SkinMode = skinMode;
    s_OriginalID = instanceID;
    GUI::set_skin(nullptr);
    if (useGUILayout != 0)
    {
        GUILayoutUtility::SelectIDList(instanceID, false);
        GUILayoutUtility::Begin(instanceID);
    }
    // Every pass starts with the changed flag down, so a change from an earlier pass is not taken
    // for one in this pass.
    GUI::set_changed(false);
}

// Closes the pass opened by BeginGUI. Layout is computed only during a Layout event, and only for
// layoutType 1 or 2; with 0, or with no current event, just the cleanup runs.
void GUIUtility::EndGUI(int32_t layoutType)
{
    try
    {
        Event* current = Event::get_current();
        if (current != nullptr && current->get_type() == EventType::Layout)
        {
            if (layoutType == 1)
                GUILayoutUtility::Layout();
            else if (layoutType == 2)
                GUILayoutUtility::LayoutFromEditorWindow();
        }
        GUILayoutUtility::SelectIDList(s_OriginalID, false);
        // Contents obtained from GUIContent::Temp are shared and reset here, so nothing should
        // hold on to one beyond the pass.
        GUIContent::ClearStaticCache();
    }
    catch (...)
    {
        // Native GUI state is left even when layout or cleanup throws; the exception then goes on
        // to the caller unchanged.
        Internal_ExitGUI();
        throw;
    }
    // Kept outside the try block, so that a throw from this call cannot lead to the handler making
    // it a second time.
    Internal_ExitGUI();
}

// Returns true when the exception was only a request to exit, having left the native GUI. It looks
// at the exception itself and one level of inner exception: an ExitGUIException wrapped once is
// recognized, one wrapped twice is not. On false, null included, Internal_ExitGUI has not been
// called.
bool GUIUtility::EndGUIFromException(brevix::Exception* exception)
{
    if (exception == nullptr)
        return false;
    brevix::Class* exit = ExitGUIException::StaticClass();
    if (!brevix::IsInstanceOf(exception, exit) &&
        (exception->_innerException == nullptr || !brevix::IsInstanceOf(exception->_innerException, exit)))
        return false;
    Internal_ExitGUI();
    return true;
}

// Raises an argument exception unless at least one GUI pass is open: depth 1 passes, depth 0 does
// not.
void GUIUtility::CheckOnGUI()
{
    if (Internal_GetGUIDepth() <= 0)
        brevix::RaiseArgument("You can only call GUI functions from inside OnGUI.");
}

GUISkin* GUIUtility::GetDefaultSkin() { return Internal_GetDefaultSkin(s_SkinMode); }
GUISkin* GUIUtility::Internal_GetDefaultSkin(int32_t skinMode)
{
    return static_cast<GUISkin*>(s_UtilityDefaultSkin.Get()(skinMode));
}

// The overloads without a hint pass 0. Those taking a Rect go through a different native call,
// Internal_GetNextControlID2.
int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus) { return s_UtilityGetControlID.Get()(hint, (int32_t)focus); }
int32_t GUIUtility::GetControlID(FocusType focus) { return GetControlID(0, focus); }
int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus, Rect position)
{
    return Internal_GetNextControlID2(hint, focus, position);
}
int32_t GUIUtility::GetControlID(FocusType focus, Rect position) { return GetControlID(0, focus, position); }
int32_t GUIUtility::Internal_GetNextControlID2(int32_t hint, FocusType focusType, Rect rect)
{
    return s_UtilityNextControlID2.Get()(hint, (int32_t)focusType, rect);
}

int32_t GUIUtility::get_hotControl() { return Internal_GetHotControl(); }
void GUIUtility::set_hotControl(int32_t value) { Internal_SetHotControl(value); }
int32_t GUIUtility::Internal_GetHotControl() { return s_UtilityGetHot.Get()(); }
void GUIUtility::Internal_SetHotControl(int32_t value) { s_UtilitySetHot.Get()(value); }
int32_t GUIUtility::get_keyboardControl() { return s_UtilityGetKeyboard.Get()(); }
void GUIUtility::set_keyboardControl(int32_t value) { s_UtilitySetKeyboard.Get()(value); }
bool GUIUtility::get_mouseUsed() { return s_UtilityGetMouseUsed.Get()(); }
void GUIUtility::set_mouseUsed(bool value) { s_UtilitySetMouseUsed.Get()(value); }
brevix::String* GUIUtility::get_systemCopyBuffer() { return s_UtilityGetCopyBuffer.Get()(); }
void GUIUtility::set_systemCopyBuffer(brevix::String* value) { s_UtilitySetCopyBuffer.Get()(value); }
int32_t GUIUtility::Internal_GetGUIDepth() { return s_UtilityGUIDepth.Get()(); }
void GUIUtility::Internal_ExitGUI() { s_UtilityExitGUI.Get()(); }

brevix::Object* GUIUtility::GetStateObject(brevix::SystemType* t, int32_t controlID)
{
    return GUIStateObjects::GetStateObject(t, controlID);
}

// Rotates everything drawn afterwards by angle degrees about pivotPoint, on top of the current
// matrix.
void GUIUtility::RotateAroundPivot(float angle, Vector2 pivotPoint)
{
    const Matrix4x4 saved = GUI::get_matrix();
    // The pivot is unclipped with the identity in force, so the saved matrix is not applied to it;
    // the final set_matrix brings that matrix back as part of the product.
    GUI::set_matrix(Matrix4x4::get_identity());
    const Vector2 p = GUIClip::Unclip(pivotPoint);
    const Vector3 one{1.0f, 1.0f, 1.0f};
    // Degrees become radians, as Internal_FromEulerRad expects: 90 * 0.017453292 is about 1.5708.
    Vector3 euler{0.0f, 0.0f, angle * 0.017453292f};
    // Read right to left: move the pivot to the origin, rotate, move it back. With pivot (100, 50)
    // and 90 degrees, point (110, 50) becomes (10, 0), then (0, 10), then (100, 60), while the
    // pivot itself stays put. Swapping the factors would rotate about a different point.
    const Matrix4x4 rotation =
        Matrix4x4::op_Multiply(Matrix4x4::TRS(Vector3{p.x, p.y, 0.0f}, Quaternion::Internal_FromEulerRad(euler), one),
                               Matrix4x4::TRS(Vector3{-p.x, -p.y, 0.0f}, Quaternion::get_identity(), one));
    GUI::set_matrix(Matrix4x4::op_Multiply(rotation, saved));
}

BREVIX_DEFINE_CLASS(GUIUtility, brevix::Object, kEngineImage, kEngineNamespace, "GUIUtility", kSealedClassFlags)
{
    using namespace brevix;
    using Self = GUIUtility;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    constexpr uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    d.AddStaticField("s_SkinMode", &Self::s_SkinMode, kFieldAssembly);
    d.AddStaticField("s_OriginalID", &Self::s_OriginalID, kFieldAssembly);
    d.AddMethod<&Self::BeginGUI>("BeginGUI", kMethodPrivate, {"skinMode", "instanceID", "useGUILayout"});
    d.AddMethod<&Self::EndGUI>("EndGUI", kMethodPrivate, {"layoutType"});
    d.AddMethod<&Self::EndGUIFromException>("EndGUIFromException", kMethodPrivate, {"exception"});
    d.AddMethod<&Self::CheckOnGUI>("CheckOnGUI", kMethodAssembly);
    d.AddMethod<&Self::GetDefaultSkin>("GetDefaultSkin", kMethodAssembly);
    // AddBinding is used where the native call carries the method's own name and parameters;
    // AddMethod is used where C++ code stands in between, for instance to pass a Rect by
    // reference.
    AddBinding<&Self::Internal_GetDefaultSkin>(d, "Internal_GetDefaultSkin", kMethodPrivate, {"skinMode"});
    // GetControlID is overloaded, so each registration needs a cast to pick the function whose
    // address is meant.
    AddBinding<static_cast<int32_t (*)(int32_t, FocusType)>(&Self::GetControlID)>(d, "GetControlID", kStatic,
                                                                                 {"hint", "focus"});
    d.AddMethod<static_cast<int32_t (*)(FocusType)>(&Self::GetControlID)>("GetControlID", kStatic, {"focus"});
    d.AddMethod<static_cast<int32_t (*)(int32_t, FocusType, Rect)>(&Self::GetControlID)>(
        "GetControlID", kStatic, {"hint", "focus", "position"});
    d.AddMethod<static_cast<int32_t (*)(FocusType, Rect)>(&Self::GetControlID)>("GetControlID", kStatic,
                                                                              {"focus", "position"});
    d.AddMethod<&Self::Internal_GetNextControlID2>("Internal_GetNextControlID2", kMethodPrivate,
                                                   {"hint", "focusType", "rect"});
    d.AddMethod<&Self::get_hotControl>("get_hotControl", kAccessor);
    d.AddMethod<&Self::set_hotControl>("set_hotControl", kAccessor, {"value"});
    AddBinding<&Self::Internal_GetHotControl>(d, "Internal_GetHotControl", kMethodPrivate);
    AddBinding<&Self::Internal_SetHotControl>(d, "Internal_SetHotControl", kMethodPrivate, {"value"});
    AddBinding<&Self::get_keyboardControl>(d, "get_keyboardControl", kAccessor);
    AddBinding<&Self::set_keyboardControl>(d, "set_keyboardControl", kAccessor, {"value"});
    AddBinding<&Self::get_mouseUsed>(d, "get_mouseUsed", kAccessor);
    AddBinding<&Self::set_mouseUsed>(d, "set_mouseUsed", kAccessor, {"value"});
    AddBinding<&Self::get_systemCopyBuffer>(d, "get_systemCopyBuffer", kAccessor);
    AddBinding<&Self::set_systemCopyBuffer>(d, "set_systemCopyBuffer", kAccessor, {"value"});
    AddBinding<&Self::Internal_GetGUIDepth>(d, "Internal_GetGUIDepth", kMethodPrivate);
    AddBinding<&Self::Internal_ExitGUI>(d, "Internal_ExitGUI", kMethodPrivate);
    d.AddMethod<&Self::GetStateObject>("GetStateObject", kStatic, {"t", "controlID"});
    d.AddMethod<&Self::RotateAroundPivot>("RotateAroundPivot", kStatic, {"angle", "pivotPoint"});
}

// ---- GUIClip -----------------------------------------------------------------------------------

void GUIClip::Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
{
    s_ClipPush.Get()(screenRect, scrollOffset, renderOffset, resetOffset);
}
void GUIClip::Pop() { s_ClipPop.Get()(); }
Matrix4x4 GUIClip::GetMatrix() { return s_ClipGetMatrix.Get()(); }
void GUIClip::SetMatrix(Matrix4x4 m) { s_ClipSetMatrix.Get()(m); }
// pos is a by-value copy that the native call rewrites in place, so the caller's vector is
// untouched and the result is the return value.
Vector2 GUIClip::Unclip(Vector2 pos)
{
    s_ClipUnclip.Get()(pos);
    return pos;
}

// Clearing kTypePublic and registering the methods with assembly access keeps this class out of
// the public script API.
BREVIX_DEFINE_CLASS(GUIClip, brevix::Object, kEngineImage, kEngineNamespace, "GUIClip",
                    kSealedClassFlags & ~brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kInternal = kMethodAssembly | kMethodStatic;
    d.AddMethod<&GUIClip::Push>("Push", kInternal, {"screenRect", "scrollOffset", "renderOffset", "resetOffset"});
    AddBinding<&GUIClip::Pop>(d, "Pop", kInternal);
    AddBinding<&GUIClip::GetMatrix>(d, "GetMatrix", kInternal);
    d.AddMethod<&GUIClip::SetMatrix>("SetMatrix", kInternal, {"m"});
    d.AddMethod<&GUIClip::Unclip>("Unclip", kInternal, {"pos"});
}
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::FocusType, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "FocusType")
{
    using OrmelEngine::FocusType;
    BREVIX_ENUM_VALUE(FocusType, Native);
    BREVIX_ENUM_VALUE(FocusType, Keyboard);
    BREVIX_ENUM_VALUE(FocusType, Passive);
}
