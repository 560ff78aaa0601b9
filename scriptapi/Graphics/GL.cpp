/*
 * Passes immediate-mode drawing, clearing and plug-in events from scripts to the graphics device
 * through internal call slots, and registers the class with the runtime. A primitive is drawn by
 * Begin, then Color and Vertex3 calls, then End; the state between those calls is kept on the
 * engine's side, as nothing is stored here. Both Clear overloads end in the same slot and differ
 * only in where the depth comes from.
 */
#include "scriptapi/Graphics/GL.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<void(float, float, float)> s_Vertex3("OrmelEngine.GL::Vertex3(System.Single,System.Single,System.Single)");
// Colours travel by reference, so this slot binds the INTERNAL_CALL_ name, while scripts call the
// by-value Color.
InternalCallSlot<void(OrmelEngine::Color&)> s_Color("OrmelEngine.GL::INTERNAL_CALL_Color(OrmelEngine.Color&)");
InternalCallSlot<void(int32_t)> s_Begin("OrmelEngine.GL::Begin(System.Int32)");
InternalCallSlot<void()> s_End("OrmelEngine.GL::End()");
InternalCallSlot<void(bool, bool, OrmelEngine::Color&, float)> s_Clear(
    "OrmelEngine.GL::INTERNAL_CALL_Internal_Clear(System.Boolean,System.Boolean,OrmelEngine.Color&,System.Single)");
InternalCallSlot<void(int32_t)> s_IssuePluginEvent("OrmelEngine.GL::IssuePluginEvent(System.Int32)");
} // namespace

void GL::Vertex3(float x, float y, float z) { s_Vertex3.Get()(x, y, z); }
// Within GL the plain name Color finds the static method, so the type has to be written with its
// namespace.
void GL::INTERNAL_CALL_Color(OrmelEngine::Color& c) { s_Color.Get()(c); }
void GL::Begin(int32_t mode) { s_Begin.Get()(mode); }
void GL::End() { s_End.Get()(); }
void GL::Clear(bool clearDepth, bool clearColor, OrmelEngine::Color backgroundColor)
{
    // Clears to depth 1.0 when the caller gives none: Clear(true, false, c) becomes
    // Internal_Clear(true, false, c, 1.0f) and reaches s_Clear with those four values.
    Internal_Clear(clearDepth, clearColor, backgroundColor, 1.0f);
}
void GL::Clear(bool clearDepth, bool clearColor, OrmelEngine::Color backgroundColor, float depth)
{
    // backgroundColor is this method's own copy, so the reference handed on never points at the
    // caller's colour.
    INTERNAL_CALL_Internal_Clear(clearDepth, clearColor, backgroundColor, depth);
}
void GL::Internal_Clear(bool clearDepth, bool clearColor, OrmelEngine::Color backgroundColor, float depth)
{
    INTERNAL_CALL_Internal_Clear(clearDepth, clearColor, backgroundColor, depth);
}
void GL::INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, OrmelEngine::Color& backgroundColor,
                                      float depth)
{
    s_Clear.Get()(clearDepth, clearColor, backgroundColor, depth);
}
void GL::IssuePluginEvent(int32_t eventID) { s_IssuePluginEvent.Get()(eventID); }

BREVIX_DEFINE_CLASS(GL, brevix::Object, kEngineImage, kEngineNamespace, "GL", kStaticClassFlags)
{
    using namespace brevix;
    // Clear is overloaded, so its bare address is ambiguous as a template argument; the casts to
    // these two types pick one overload each.
    typedef void (*ClearWithoutDepth)(bool, bool, OrmelEngine::Color);
    typedef void (*ClearWithDepth)(bool, bool, OrmelEngine::Color, float);
    AddBinding<&GL::Vertex3>(d, "Vertex3", kMethodPublic, {"x", "y", "z"});
    d.AddMethod<&GL::Color>("Color", kMethodPublic, {"c"});
    AddBinding<&GL::INTERNAL_CALL_Color>(d, "INTERNAL_CALL_Color", kMethodPrivate, {"c"});
    AddBinding<&GL::Begin>(d, "Begin", kMethodPublic, {"mode"});
    AddBinding<&GL::End>(d, "End", kMethodPublic);
    d.AddMethod<static_cast<ClearWithoutDepth>(&GL::Clear)>("Clear", kMethodPublic,
                                                            {"clearDepth", "clearColor", "backgroundColor"});
    // Index 3, counted from zero, is depth. The text "1.0" has to agree with the 1.0f that the
    // three-argument overload passes, or the two ways of omitting the depth would clear
    // differently.
    AddParameterDefaultValue(d.AddMethod<static_cast<ClearWithDepth>(&GL::Clear)>(
                                 "Clear", kMethodPublic, {"clearDepth", "clearColor", "backgroundColor", "depth"}),
                             3, "1.0");
    d.AddMethod<&GL::Internal_Clear>("Internal_Clear", kMethodPrivate,
                                     {"clearDepth", "clearColor", "backgroundColor", "depth"});
    AddBinding<&GL::INTERNAL_CALL_Internal_Clear>(d, "INTERNAL_CALL_Internal_Clear", kMethodPrivate,
                                                  {"clearDepth", "clearColor", "backgroundColor", "depth"});
    AddBinding<&GL::IssuePluginEvent>(d, "IssuePluginEvent", kMethodPublic, {"eventID"});
}
} // namespace OrmelEngine
