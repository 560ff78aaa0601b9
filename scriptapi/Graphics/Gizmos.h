/*
 * Splits each gizmo call into a public inline method taking vectors and colours by value and an
 * INTERNAL_ method taking them by reference, which enters the internal call.
 */
#pragma once
// OrmelEngine.Gizmos: debug drawing, which the player does not do. Every member returns at
// once.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Gizmos : brevix::Object
{
    // The by-value parameters are named objects, so they can bind to the non-const references of
    // the inner method; a temporary such as a freshly built Vector3 could not be passed there
    // directly.
    static void DrawLine(Vector3 from, Vector3 to) { INTERNAL_CALL_DrawLine(from, to); }
    static void DrawWireSphere(Vector3 center, float radius) { INTERNAL_CALL_DrawWireSphere(center, radius); }
    static void DrawSphere(Vector3 center, float radius) { INTERNAL_CALL_DrawSphere(center, radius); }
    static void DrawWireCube(Vector3 center, Vector3 size) { INTERNAL_CALL_DrawWireCube(center, size); }
    static void DrawIcon(Vector3 center, brevix::String* name, bool allowScaling = true)
    {
        INTERNAL_CALL_DrawIcon(center, name, allowScaling);
    }
    static void set_color(Color value) { INTERNAL_set_color(value); }

    // The references are valid only for the duration of the call, since the wrappers above pass
    // their own parameters.
    static void INTERNAL_CALL_DrawLine(Vector3& from, Vector3& to);
    static void INTERNAL_CALL_DrawWireSphere(Vector3& center, float radius);
    static void INTERNAL_CALL_DrawSphere(Vector3& center, float radius);
    static void INTERNAL_CALL_DrawWireCube(Vector3& center, Vector3& size);
    static void INTERNAL_CALL_DrawIcon(Vector3& center, brevix::String* name, bool allowScaling);
    static void INTERNAL_set_color(Color& value);
    BREVIX_CLASS(Gizmos)
};
} // namespace OrmelEngine
