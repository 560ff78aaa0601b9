#pragma once
// The renderers' custom animation bindings: which material a renderer's material slot holds
// (an object-reference curve on "m_Materials.Array.data[N]"), a shader property value seen
// through the renderer (a float curve on "material.<name>" or "material.<name>.<letter>",
// written into the renderer's own property values, never into the shared material), and which
// sprite a sprite renderer shows (an object-reference curve on "m_Sprite"). Stateless; one of
// each is made by its renderer class's initialisation and freed by its clean-up.

#include "Runtime/Animation/AnimationBinding.h"

// The custom binding types they are registered under.
const int32_t kRendererMaterialSlotBindingType = 21;
const int32_t kRendererMaterialPropertyBindingType = 22;
const int32_t kSpriteRendererSpriteBindingType = 23;

// A material property curve's attribute: bits 0-27 the property name's hash (after binding,
// the low 28 bits of the property identifier), bits 28-29 the component, bits 30-31 the kind.
enum MaterialCurveKind : uint32_t
{
    kMaterialCurveVector = 0,
    kMaterialCurveColor = 1,
    kMaterialCurveFloat = 2
};
const uint32_t kMaterialCurvePropertyMask = 0x0FFFFFFFu;
inline uint32_t MaterialCurveComponent(uint32_t attribute)
{
    return (attribute >> 28) & 3u;
}
inline uint32_t MaterialCurveKindOf(uint32_t attribute)
{
    return attribute >> 30;
}

// A binding of object-reference curves: float curves read 0 and write nothing.
class ObjectReferenceAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
};

class RendererAnimationBinding : public ObjectReferenceAnimationBinding
{
public:
    // The material in the bound slot; nothing and 0 for a slot past the renderer's materials.
    void SetObjectReference(const BoundCurve& bound, InstanceID value) const override;
    InstanceID GetObjectReference(const BoundCurve& bound) const override;
    // "m_Materials.Array.data[" slot "]" on an object-reference curve; the slot a decimal
    // number of 0 or more.
    bool ParseAttribute(const std::string& path, bool isObjectReferenceCurve,
                        GenericBinding& outputBinding) const override;
    // Materials (class 21).
    ClassID BindCurve(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const override;
};

class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    // From the renderer's own values first, else from its first material that has the
    // property; 0 when none has.
    float GetFloatValue(const BoundCurve& bound) const override;
    // Into the renderer's own values, the entry added (zeros) when missing.
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetObjectReference(const BoundCurve&, InstanceID) const override {}
    InstanceID GetObjectReference(const BoundCurve&) const override { return 0; }
    bool ParseAttribute(const std::string& path, bool isObjectReferenceCurve,
                        GenericBinding& outputBinding) const override;
    // Resolves the name's hash to the property identifier; always binds, as a float.
    ClassID BindCurve(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const override;
};

class SpriteRendererAnimationBinding : public ObjectReferenceAnimationBinding
{
public:
    // SpriteRenderer::SetSprite.
    void SetObjectReference(const BoundCurve& bound, InstanceID value) const override;
    InstanceID GetObjectReference(const BoundCurve& bound) const override;
    // Exactly "m_Sprite" on an object-reference curve.
    bool ParseAttribute(const std::string& path, bool isObjectReferenceCurve,
                        GenericBinding& outputBinding) const override;
    // Sprites (class 213).
    ClassID BindCurve(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const override;
};
