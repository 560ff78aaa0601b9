/*
 * Rewrites a graphic's vertex list in place to add shadows, outlines or a second texture
 * coordinate. Setters, enabling and disabling only mark the graphic's vertices dirty; the list
 * itself changes when ModifyVertices is called, and an inactive effect leaves it as it is. Shadow
 * and Outline share ApplyShadow, which works on a range of the list and leaves the unchanged
 * source vertices at its tail, so that passes can be chained. The graphic is looked up on first
 * need and kept, and an effect without one still accepts its settings.
 */
#include "scriptapi/ui/VertexEffects.h"

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace OrmelEngine::UI
{
namespace vertexeffectsfile
{
// Truncates rather than rounds: 0.5 gives 127.5 and so 127. The two tests keep out-of-range
// channels away from the cast, whose result would be undefined for them.
uint8_t ByteOf(float channel)
{
    if (channel < 0.0f)
        return 0;
    if (channel > 1.0f)
        return 255;
    return (uint8_t)(channel * 255.0f);
}

// Symmetric about zero, for a limit that is not negative: with 600, 700 becomes 600 and -700
// becomes -600.
float Clamped(float value, float limit)
{
    if (value > limit)
        value = limit;
    if (value < -limit)
        value = -limit;
    return value;
}
} // namespace vertexeffectsfile

// ---- BaseVertexEffect ---------------------------------------------------------------------------

Graphic* BaseVertexEffect::get_graphic()
{
    // Looked up again whenever the kept reference compares equal to null. The result can still be
    // null, so the callers here test it.
    if (OrmelEngine::Object::op_Equality(m_Graphic, nullptr))
        m_Graphic = SoftCast<Graphic>(GetComponent(SystemTypeOf<Graphic>()));
    return m_Graphic;
}

void BaseVertexEffect::OnEnable()
{
    UIBehaviour::OnEnable();
    // Without this the effect would not show until something else had the graphic's vertices
    // rebuilt.
    if (Graphic* graphic = get_graphic(); OrmelEngine::Object::op_Inequality(graphic, nullptr))
        graphic->CallSetVerticesDirty();
}

void BaseVertexEffect::OnDisable()
{
    // Vertices already drawn still contain the effect; a rebuild drops it, because ModifyVertices
    // returns early once the effect is inactive.
    if (Graphic* graphic = get_graphic(); OrmelEngine::Object::op_Inequality(graphic, nullptr))
        graphic->CallSetVerticesDirty();
    UIBehaviour::OnDisable();
}

BREVIX_DEFINE_CLASS(BaseVertexEffect, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "BaseVertexEffect",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = BaseVertexEffect;
    d.AddInterface(IVertexModifier::StaticClass());
    d.AddAttribute(Attr<ExecuteInEditMode>());
    d.AddField("m_Graphic", &Self::m_Graphic, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::get_graphic>("get_graphic", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    // Opens the slot that the subclasses fill by registering ModifyVertices without the new-slot
    // flag.
    d.AddAbstractMethod<void(VertexList*)>("ModifyVertices", {"verts"},
                                           kMethodPublic | kMethodVirtual | kMethodNewSlot);
}

// ---- Shadow -------------------------------------------------------------------------------------

void Shadow::ctor()
{
    UIBehaviour::ctor();
    // Black at half alpha, which EffectBytes turns into 0, 0, 0, 127.
    m_EffectColor = Color{0.0f, 0.0f, 0.0f, 0.5f};
    m_EffectDistance = Vector2{1.0f, -1.0f};
    m_UseGraphicAlpha = true;
}

void Shadow::set_effectColor(Color value)
{
    m_EffectColor = value;
    if (Graphic* graphic = get_graphic(); OrmelEngine::Object::op_Inequality(graphic, nullptr))
        graphic->CallSetVerticesDirty();
}

void Shadow::set_effectDistance(Vector2 value)
{
    value.x = vertexeffectsfile::Clamped(value.x, kMaxEffectDistance);
    value.y = vertexeffectsfile::Clamped(value.y, kMaxEffectDistance);
    // The comparison uses the clamped value, so asking for 900 while 600 is stored on that axis
    // counts as no change and causes no redraw.
    if (value == m_EffectDistance)
        return;
    m_EffectDistance = value;
    if (Graphic* graphic = get_graphic(); OrmelEngine::Object::op_Inequality(graphic, nullptr))
        graphic->CallSetVerticesDirty();
}

void Shadow::set_useGraphicAlpha(bool value)
{
    m_UseGraphicAlpha = value;
    if (Graphic* graphic = get_graphic(); OrmelEngine::Object::op_Inequality(graphic, nullptr))
        graphic->CallSetVerticesDirty();
}

Color32 Shadow::EffectBytes(Color colour)
{
    return Color32{vertexeffectsfile::ByteOf(colour.r), vertexeffectsfile::ByteOf(colour.g),
                   vertexeffectsfile::ByteOf(colour.b), vertexeffectsfile::ByteOf(colour.a)};
}

// Appends each source vertex of the range unchanged and turns its old slot into the shadow. With
// four vertices and the range 0 to 4, slots 0 to 3 become shadows and 4 to 7 hold the sources. The
// shadows therefore come earlier in the list and lie beneath the graphic.
void Shadow::ApplyShadow(VertexList* verts, Color32 color, int32_t start, int32_t end, float x, float y)
{
    // One growth for the whole pass: every source vertex gains one copy.
    const int32_t needed = verts->get_Count() * 2;
    if (verts->get_Capacity() < needed)
        verts->set_Capacity(needed);
    // The end is a copy taken by the caller, so the loop does not run on into the vertices it
    // appends.
    for (int32_t i = start; i < end; ++i)
    {
        UIVertex vertex = verts->get_Item(i);
        // Must precede the changes below, or the source's own position and colour would be lost.
        verts->Add(vertex);
        vertex.position.x += x;
        vertex.position.y += y;
        Color32 c = color;
        // Slot i still holds the source at this point, so its alpha is the graphic's own: an
        // effect alpha of 127 over 128 gives 16256 / 255, cut to 63.
        if (m_UseGraphicAlpha)
            c.a = (uint8_t)(((int32_t)c.a * (int32_t)verts->get_Item(i).color.a) / 255);
        vertex.color = c;
        verts->set_Item(i, vertex);
    }
}

void Shadow::ModifyVertices(VertexList* verts)
{
    if (!CallIsActive())
        return;
    ApplyShadow(verts, EffectBytes(m_EffectColor), 0, verts->get_Count(), m_EffectDistance.x, m_EffectDistance.y);
}

BREVIX_DEFINE_CLASS(Shadow, BaseVertexEffect, kEngineImage, kUINamespace, "Shadow",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Shadow;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Effects/Shadow"}, {14.0}, {}, {}});
    StoredField(d.AddField("m_EffectColor", &Self::m_EffectColor, kFieldPrivate));
    StoredField(d.AddField("m_EffectDistance", &Self::m_EffectDistance, kFieldPrivate));
    StoredField(d.AddField("m_UseGraphicAlpha", &Self::m_UseGraphicAlpha, kFieldPrivate));
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_effectColor>("get_effectColor", kProperty);
    d.AddMethod<&Self::set_effectColor>("set_effectColor", kProperty, {"value"});
    d.AddMethod<&Self::get_effectDistance>("get_effectDistance", kProperty);
    d.AddMethod<&Self::set_effectDistance>("set_effectDistance", kProperty, {"value"});
    d.AddMethod<&Self::get_useGraphicAlpha>("get_useGraphicAlpha", kProperty);
    d.AddMethod<&Self::set_useGraphicAlpha>("set_useGraphicAlpha", kProperty, {"value"});
    d.AddMethod<&Self::ModifyVertices>("ModifyVertices", kMethodPublic | kMethodVirtual, {"verts"});
    d.AddMethod<&Self::ApplyShadow>("ApplyShadow", kMethodFamily, {"verts", "color", "start", "end", "x", "y"});
}

// ---- Outline and PositionAsUV1 ------------------------------------------------------------------

void Outline::ModifyVertices(VertexList* verts)
{
    if (!CallIsActive())
        return;
    const float x = m_EffectDistance.x, y = m_EffectDistance.y;
    // The four diagonal corners: a distance of (1, -1) gives (1, -1), (1, 1), (-1, -1) and (-1,
    // 1).
    const float offsets[4][2] = {{x, y}, {x, -y}, {-x, y}, {-x, -y}};
    int32_t start = 0;
    int32_t end = verts->get_Count();
    for (const auto& offset : offsets)
    {
        // Each pass takes the sources the last one appended, so shadow alpha never compounds. Four
        // vertices give the ranges 0 to 4, 4 to 8, 8 to 12 and 12 to 16, ending with 20 vertices
        // whose last four are the sources.
        ApplyShadow(verts, EffectBytes(m_EffectColor), start, end, offset[0], offset[1]);
        start = end;
        end = verts->get_Count();
    }
}

BREVIX_DEFINE_CLASS(Outline, Shadow, kEngineImage, kUINamespace, "Outline",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Effects/Outline"}, {15.0}, {}, {}});
    // Outline adds no fields, so Shadow's ctor gives it the same defaults.
    d.AddCtor<&Shadow::ctor>(kMethodFamily);
    d.AddMethod<&Outline::ModifyVertices>("ModifyVertices", kMethodPublic | kMethodVirtual, {"verts"});
}

void PositionAsUV1::ModifyVertices(VertexList* verts)
{
    if (!CallIsActive())
        return;
    // Order against a shadow matters: run before it, the shadow's copies inherit the source's uv1;
    // run after it, they get their own moved positions.
    for (int32_t i = 0; i < verts->get_Count(); ++i)
    {
        UIVertex vertex = verts->get_Item(i);
        // Only x and y fit, so the depth is dropped.
        vertex.uv1 = Vector2{vertex.position.x, vertex.position.y};
        verts->set_Item(i, vertex);
    }
}

BREVIX_DEFINE_CLASS(PositionAsUV1, BaseVertexEffect, kEngineImage, kUINamespace, "PositionAsUV1",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Effects/Position As UV1"}, {16.0}, {}, {}});
    d.AddCtor<&UIBehaviour::ctor>(kMethodFamily);
    d.AddMethod<&PositionAsUV1::ModifyVertices>("ModifyVertices", kMethodPublic | kMethodVirtual, {"verts"});
}
} // namespace OrmelEngine::UI
