// The internal calls of OrmelEngine.Gizmos, which draw nothing in the player: each returns at
// once.

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
void Gizmos_INTERNAL_CALL_DrawLine(const Vector3f&, const Vector3f&) {}
void Gizmos_INTERNAL_CALL_DrawWireSphere(const Vector3f&, float) {}
void Gizmos_INTERNAL_CALL_DrawSphere(const Vector3f&, float) {}
void Gizmos_INTERNAL_CALL_DrawWireCube(const Vector3f&, const Vector3f&) {}
void Gizmos_INTERNAL_CALL_DrawIcon(const Vector3f&, ScriptingString*, bool) {}
void Gizmos_INTERNAL_set_color(const ColorRGBAf&) {}

const InternalCallRegistration kGraphicsInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_CALL_DrawLine),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_CALL_DrawWireSphere),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_CALL_DrawSphere),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_CALL_DrawWireCube),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_CALL_DrawIcon),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_set_color),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kGraphicsInternalCalls);
