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
// the low 28 bits of the property identifier) and in the top four bits what the curve drives:
// 0 to 3 a vector component (x, y, z, w), 4 to 7 a colour component (r, g, b, a), 8 a float.
enum MaterialCurveKind : uint32_t
{
    kMaterialCurveVector = 0,
    kMaterialCurveColor = 1,
    kMaterialCurveFloat = 2,
    kMaterialCurveNone = 3
};
const uint32_t kMaterialCurvePropertyMask = 0x0FFFFFFFu;
const uint32_t kMaterialCurveColorSelector = 4;
const uint32_t kMaterialCurveFloatSelector = 8;
inline uint32_t MaterialCurveSelector(uint32_t attribute)
{
    return attribute >> 28;
}
inline uint32_t MaterialCurveComponent(uint32_t attribute)
{
    return MaterialCurveSelector(attribute) & 3u;
}
inline uint32_t MaterialCurveKindOf(uint32_t attribute)
{
    const uint32_t selector = MaterialCurveSelector(attribute);
    if (selector == kMaterialCurveFloatSelector)
        return kMaterialCurveFloat;
    if (selector >= kMaterialCurveColorSelector && selector < kMaterialCurveFloatSelector)
        return kMaterialCurveColor;
    return selector < kMaterialCurveColorSelector ? kMaterialCurveVector : kMaterialCurveNone;
}

// A binding of object-reference curves: float curves read 0 and write nothing.
class ObjectReferenceAnimationBinding : public IAnimationBinding
{
public:
    float ReadFloat(const BoundValueHandle&) const override { return 0.0f; }
    void WriteFloat(const BoundValueHandle&, float) const override {}
};

class RendererAnimationBinding : public ObjectReferenceAnimationBinding
{
public:
    // The material in the bound slot; nothing and 0 for a slot past the renderer's materials.
    void WriteReference(const BoundValueHandle& bound, InstanceID value) const override;
    InstanceID ReadReference(const BoundValueHandle& bound) const override;
    // "m_Materials.Array.data[" slot "]" on an object-reference curve; the slot a decimal
    // number of 0 or more.
    bool AttributeFromName(const std::string& path, bool isReference,
                        GenericBinding& binding) const override;
    // Materials (class 21).
    ClassID BindTarget(Object& target, const GenericBinding& binding, BoundValueHandle& bound) const override;
};

class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    // From the renderer's own values first, else from its first material that has the
    // property; 0 when none has.
    float ReadFloat(const BoundValueHandle& bound) const override;
    // Into the renderer's own values, the entry added (zeros) when missing.
    void WriteFloat(const BoundValueHandle& bound, float value) const override;
    void WriteReference(const BoundValueHandle&, InstanceID) const override {}
    InstanceID ReadReference(const BoundValueHandle&) const override { return 0; }
    bool AttributeFromName(const std::string& path, bool isReference,
                        GenericBinding& binding) const override;
    // Resolves the name's hash to the property identifier; always binds, as a float.
    ClassID BindTarget(Object& target, const GenericBinding& binding, BoundValueHandle& bound) const override;
};

class SpriteRendererAnimationBinding : public ObjectReferenceAnimationBinding
{
public:
    // SpriteRenderer::SetSprite.
    void WriteReference(const BoundValueHandle& bound, InstanceID value) const override;
    InstanceID ReadReference(const BoundValueHandle& bound) const override;
    // Exactly "m_Sprite" on an object-reference curve.
    bool AttributeFromName(const std::string& path, bool isReference,
                        GenericBinding& binding) const override;
    // Sprites (class 213).
    ClassID BindTarget(Object& target, const GenericBinding& binding, BoundValueHandle& bound) const override;
};
