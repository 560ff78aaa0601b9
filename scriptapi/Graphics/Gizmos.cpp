/*
 * Carries the gizmo calls from the INTERNAL_ methods to the engine's internal call slots and
 * registers both layers with the script runtime. A script's DrawLine enters the public inline
 * method of the header, which passes its own copies by reference to INTERNAL_CALL_DrawLine, and
 * that calls the slot. Nothing is kept between calls on this side, the colour included: set_color
 * just hands it on.
 */
#include "scriptapi/Graphics/Gizmos.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// Builds the signature text by joining adjacent string literals, so both arguments must be
// literals. With "INTERNAL_CALL_DrawLine" and two vectors it gives
// "OrmelEngine.Gizmos::INTERNAL_CALL_DrawLine(OrmelEngine.Vector3&,OrmelEngine.Vector3&)". It is
// undefined again after the last slot.
#define ORMEL_GIZMOS_CALL(name, args) "OrmelEngine.Gizmos::" name "(" args ")"

InternalCallSlot<void(Vector3&, Vector3&)> s_DrawLine(
    ORMEL_GIZMOS_CALL("INTERNAL_CALL_DrawLine", "OrmelEngine.Vector3&,OrmelEngine.Vector3&"));
// The wire and the solid sphere share one C++ type, so only the name in the text keeps them apart.
InternalCallSlot<void(Vector3&, float)> s_DrawWireSphere(
    ORMEL_GIZMOS_CALL("INTERNAL_CALL_DrawWireSphere", "OrmelEngine.Vector3&,System.Single"));
InternalCallSlot<void(Vector3&, float)> s_DrawSphere(
    ORMEL_GIZMOS_CALL("INTERNAL_CALL_DrawSphere", "OrmelEngine.Vector3&,System.Single"));
InternalCallSlot<void(Vector3&, Vector3&)> s_DrawWireCube(
    ORMEL_GIZMOS_CALL("INTERNAL_CALL_DrawWireCube", "OrmelEngine.Vector3&,OrmelEngine.Vector3&"));
InternalCallSlot<void(Vector3&, brevix::String*, bool)> s_DrawIcon(
    ORMEL_GIZMOS_CALL("INTERNAL_CALL_DrawIcon", "OrmelEngine.Vector3&,System.String,System.Boolean"));
InternalCallSlot<void(Color&)> s_SetColor(ORMEL_GIZMOS_CALL("INTERNAL_set_color", "OrmelEngine.Color&"));

#undef ORMEL_GIZMOS_CALL
} // namespace

void Gizmos::INTERNAL_CALL_DrawLine(Vector3& from, Vector3& to) { s_DrawLine.Get()(from, to); }
void Gizmos::INTERNAL_CALL_DrawWireSphere(Vector3& center, float radius) { s_DrawWireSphere.Get()(center, radius); }
void Gizmos::INTERNAL_CALL_DrawSphere(Vector3& center, float radius) { s_DrawSphere.Get()(center, radius); }
void Gizmos::INTERNAL_CALL_DrawWireCube(Vector3& center, Vector3& size) { s_DrawWireCube.Get()(center, size); }
void Gizmos::INTERNAL_CALL_DrawIcon(Vector3& center, brevix::String* name, bool allowScaling)
{
    s_DrawIcon.Get()(center, name, allowScaling);
}
void Gizmos::INTERNAL_set_color(Color& value) { s_SetColor.Get()(value); }

BREVIX_DEFINE_CLASS(Gizmos, brevix::Object, kEngineImage, kEngineNamespace, "Gizmos", kStaticClassFlags)
{
    using namespace brevix;
    // The by-reference layer is registered as private, which leaves scripts the by-value methods.
    constexpr uint32_t kHidden = kMethodPrivate;
    d.AddMethod<&Gizmos::DrawLine>("DrawLine", kMethodPublic, {"from", "to"});
    d.AddMethod<&Gizmos::DrawWireSphere>("DrawWireSphere", kMethodPublic, {"center", "radius"});
    d.AddMethod<&Gizmos::DrawSphere>("DrawSphere", kMethodPublic, {"center", "radius"});
    d.AddMethod<&Gizmos::DrawWireCube>("DrawWireCube", kMethodPublic, {"center", "size"});
    // Index 2 is allowScaling. Its default is written twice, as "true" here for scripts and as =
    // true in the header for C++ callers, and both have to stay equal.
    AddParameterDefaultValue(
        d.AddMethod<&Gizmos::DrawIcon>("DrawIcon", kMethodPublic, {"center", "name", "allowScaling"}), 2, "true");
    // The special-name flag marks this as a property accessor; color has a setter only, with no
    // getter registered.
    d.AddMethod<&Gizmos::set_color>("set_color", kMethodPublic | kMethodSpecialName, {"value"});
    AddBinding<&Gizmos::INTERNAL_CALL_DrawLine>(d, "INTERNAL_CALL_DrawLine", kHidden, {"from", "to"});
    AddBinding<&Gizmos::INTERNAL_CALL_DrawWireSphere>(d, "INTERNAL_CALL_DrawWireSphere", kHidden, {"center", "radius"});
    AddBinding<&Gizmos::INTERNAL_CALL_DrawSphere>(d, "INTERNAL_CALL_DrawSphere", kHidden, {"center", "radius"});
    AddBinding<&Gizmos::INTERNAL_CALL_DrawWireCube>(d, "INTERNAL_CALL_DrawWireCube", kHidden, {"center", "size"});
    AddBinding<&Gizmos::INTERNAL_CALL_DrawIcon>(d, "INTERNAL_CALL_DrawIcon", kHidden,
                                                {"center", "name", "allowScaling"});
    AddBinding<&Gizmos::INTERNAL_set_color>(d, "INTERNAL_set_color", kHidden, {"value"});
}
} // namespace OrmelEngine
