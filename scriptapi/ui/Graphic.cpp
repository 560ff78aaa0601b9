/*
 * Turns changes to a canvas element's colour, material, rectangle or place in the hierarchy into
 * dirty marks, and later into vertices and a material on its CanvasRenderer. The Set...Dirty
 * methods set a flag and queue the graphic with CanvasUpdateRegistry, or pass layout on to
 * LayoutRebuilder; Rebuild then does the flagged work in the PreRender stage. Geometry is written
 * straight to the renderer when the class and its lack of vertex modifiers allow it, and otherwise
 * goes through a borrowed vertex list. Calls that a derived script class may override go through
 * the Call... wrappers. Enabling, disabling and reparenting keep GraphicRegistry's per-canvas sets
 * in step with the cached canvas.
 */
#include "scriptapi/ui/Graphic.h"

#include <cstring>

#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/RectTransformUtility.h"
#include "scriptapi/ui/LayoutRebuilder.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "scriptapi/ui/RoleComponents.h"
#include "scriptapi/ui/SetPropertyUtility.h"

namespace OrmelEngine::UI
{
namespace graphicfile
{
// Vertex lists come out of the pool with room for a quad-rich element and go back empty.
void PrepareVertexList(VertexList* list)
{
    // The capacity is raised but not lowered, so a list that grew for a large element keeps its
    // storage for the next user.
    if (brevix::NotNull(list)->get_Capacity() < Graphic::kVboCapacity)
        list->set_Capacity(Graphic::kVboCapacity);
}
void ClearVertexList(VertexList* list)
{
    brevix::NotNull(list)->Clear();
}

// Each slot names an engine function by its full signature, and Get() yields the function to call.
// The text and the C++ parameter list have to agree, since the compiler cannot compare them.
InternalCallSlot<void(RectTransform*, Rect&, Vector2&)> s_GetRectAndPivot(
    "OrmelEngine.RectTransform::INTERNAL_GetRectAndPivot(OrmelEngine.Rect&,OrmelEngine.Vector2&)");
InternalCallSlot<int64_t()> s_GetRectChangeCount("OrmelEngine.RectTransform::Internal_GetRectChangeCount()");
InternalCallSlot<bool(RectTransform*, int32_t&, uint32_t&)> s_TryGetRectTableSlot(
    "OrmelEngine.RectTransform::INTERNAL_TryGetRectTableSlot(System.Int32&,System.UInt32&)");
InternalCallSlot<const void*(int32_t&)> s_GetRectTable("OrmelEngine.RectTransform::INTERNAL_GetRectTable(System.Int32&)");
InternalCallSlot<bool(CanvasRenderer*, int32_t&, uint32_t&)> s_TryGetStatePlace(
    "OrmelEngine.CanvasRenderer::INTERNAL_TryGetStatePlace(System.Int32&,System.UInt32&)");
InternalCallSlot<bool(CanvasRenderer*, brevix::Object*)> s_TrySetVertices(
    "OrmelEngine.CanvasRenderer::INTERNAL_TrySetVertices(System.Collections.Generic.List`1<OrmelEngine.UIVertex>)");
InternalCallSlot<bool(CanvasRenderer*, const UIVertex&, const Vector4&, const Vector4&)> s_TrySetQuad(
    "OrmelEngine.CanvasRenderer::INTERNAL_TrySetQuad(OrmelEngine.UIVertex&,OrmelEngine.Vector4&,OrmelEngine.Vector4&)");

// The classes whose geometry can be written in place, and how: a class qualifies when the
// OnFillVBO and mainTexture it dispatches to are those the writer reproduces. Resolved for the
// last class seen, per thread (a pass meets long runs of one class).
using InPlaceQuadWriter = bool (*)(Graphic*);
using InPlaceRunWriter = int32_t (*)(ICanvasElement* const*, int32_t, brevix::Class*, int64_t);
bool WriteGraphicQuadInPlace(Graphic* graphic);
int32_t WriteGraphicQuadsInPlace(ICanvasElement* const* items, int32_t count, brevix::Class* klass, int64_t generation);
struct InPlaceWriterOfClass
{
    brevix::Class* klass = nullptr;
    // Null means that the class has no in-place form and its geometry goes through a vertex list.
    InPlaceQuadWriter writer = nullptr;
    InPlaceRunWriter runWriter = nullptr;
    // The class rebuilds through Graphic's Rebuild and UpdateGeometry, so a run may be written
    // without dispatching to either.
    bool runs = false;
};
thread_local InPlaceWriterOfClass t_InPlaceWriter;

// The result refers to the thread's single entry, so a later call for another class overwrites
// what an earlier caller still holds.
const InPlaceWriterOfClass& InPlaceWriterOf(brevix::Class* k)
{
    InPlaceWriterOfClass& cached = t_InPlaceWriter;
    if (cached.klass == k)
        return cached;
    // The methods that the class really dispatches to are compared with the known ones, so an
    // override at any level of the hierarchy shows up as a different method.
    const brevix::Method* fill = brevix::ClassVirtualMethod(k, BREVIX_METHOD(Graphic, "OnFillVBO", 1));
    const brevix::Method* texture = brevix::ClassVirtualMethod(k, BREVIX_METHOD(Graphic, "get_mainTexture", 0));
    cached = InPlaceWriterOfClass{};
    // The texture is not compared here because Graphic's own fill does not read it: its texture
    // coordinates run from 0 to 1 whatever get_mainTexture returns. The RawImage branch asks for
    // both methods to match.
    if (fill == BREVIX_METHOD(Graphic, "OnFillVBO", 1))
    {
        cached.writer = &WriteGraphicQuadInPlace;
        cached.runWriter = &WriteGraphicQuadsInPlace;
    }
    else if (fill == BREVIX_METHOD(RawImage, "OnFillVBO", 1) && texture == BREVIX_METHOD(RawImage, "get_mainTexture", 0))
    {
        cached.writer = &RawImage::WriteQuadInPlace;
        cached.runWriter = &RawImage::WriteQuadsInPlace;
    }
    // A class that overrides Rebuild or UpdateGeometry can still keep its single writer, which
    // UpdateGeometry calls, but it cannot be written as part of a run.
    cached.runs = cached.writer != nullptr &&
                  brevix::ClassVirtualMethod(k, BREVIX_METHOD(Graphic, "Rebuild", 1)) ==
                      BREVIX_METHOD(Graphic, "Rebuild", 1) &&
                  brevix::ClassVirtualMethod(k, BREVIX_METHOD(Graphic, "UpdateGeometry", 0)) ==
                      BREVIX_METHOD(Graphic, "UpdateGeometry", 0);
    // The key goes in last. Until then the reset entry holds a null class, so a half-filled entry
    // does not pass for a finished one.
    cached.klass = k;
    return cached;
}

// Returns how many items were written, counted from the front. If the third of five is refused the
// result is 2, and items[2] is the first one still to be rebuilt.
int32_t WriteGraphicQuadsInPlace(ICanvasElement* const* items, int32_t count, brevix::Class* klass, int64_t generation)
{
    for (int32_t i = 0; i < count; ++i)
    {
        Graphic* graphic = Graphic::RunMember(items[i], klass, generation);
        if (graphic == nullptr || !WriteGraphicQuadInPlace(graphic))
            return i;
        // A run bypasses Rebuild, which would otherwise clear this flag. m_MaterialDirty is not
        // touched here.
        graphic->m_VertsDirty = false;
    }
    return count;
}

// Graphic's OnFillVBO, in place: its pixel-adjusted rectangle over the whole texture.
bool WriteGraphicQuadInPlace(Graphic* graphic)
{
    // The cached transform and renderer are used without a test, so both must be filled before
    // this call; TryUpdateGeometryInPlace checks them first.
    const Rect size = graphic->m_RectTransform->get_rect();
    // A size of zero passes and still gets a quad. A negative or NaN size empties the renderer, so
    // that the old quad does not stay on screen.
    if (!(size.get_width() >= 0.0f && size.get_height() >= 0.0f))
        return graphic->TrySetNoVerticesInPlace();
    const Rect r = graphic->GetPixelAdjustedRect();
    // The quad is passed as two opposite corners. A rectangle at (-50, -10) of size 100 by 20
    // becomes (-50, -10, 50, 10).
    return graphic->TrySetQuadInPlace(Vector4{r.get_x(), r.get_y(), r.get_x() + r.get_width(), r.get_y() + r.get_height()},
                                      Vector4{0.0f, 0.0f, 1.0f, 1.0f});
}

// What a query that found no modifier leaves in its field: one more than the component-set
// generation it saw, so that 0 stays "not known".
int64_t NoneMarkNow()
{
    // The step through uint32_t keeps a negative generation from giving zero or less: -1 becomes
    // 4294967295, and the mark 4294967296. Without it, -1 would give 0, the value for "not known".
    return (int64_t)(uint32_t)GameObject::Internal_GetComponentQueryGeneration() + 1;
}

// The components of a role that is usually absent (the modifiers), each given to the action: once a query found none,
// later ones are skipped until a component list changes anywhere.
template <class F>
void ForEachModifierOf(Component* owner, brevix::Class* role, int64_t& noneAt, F action)
{
    // The mark is taken before the query. If a component list changes while the query runs, the
    // stored mark is already out of date and the next call asks again.
    const int64_t mark = NoneMarkNow();
    if (noneAt == mark)
        return;
    brevix::List<Component*>* components = ComponentListPool::Get();
    owner->GetComponents(brevix::TypeOfClass(role), components);
    const int32_t found = components->get_Count();
    for (int32_t i = 0; i < components->get_Count(); ++i)
        action(components->get_Item(i));
    ComponentListPool::Release(components);
    // Zero equals no mark, so an owner that has modifiers is searched at every call. The skip is
    // for owners without any.
    noneAt = found == 0 ? mark : 0;
}

// Combine returns the joined delegate and leaves both arguments as they were, so callers store the
// result. An action added twice is called twice.
Events::OrmelAction* Combined(Events::OrmelAction* a, Events::OrmelAction* b)
{
    return static_cast<Events::OrmelAction*>(brevix::Delegate::Combine(a, b));
}
Events::OrmelAction* Removed(Events::OrmelAction* source, Events::OrmelAction* value)
{
    // Remove takes out one occurrence and returns null once nothing is left, which is why
    // InvokeIfSet tests before it calls.
    return static_cast<Events::OrmelAction*>(brevix::Delegate::Remove(source, value));
}
void InvokeIfSet(Events::OrmelAction* action)
{
    if (action != nullptr)
        action->Invoke();
}
} // namespace graphicfile

// ---- The modifier interfaces --------------------------------------------------------------------

Material* IMaterialModifier::CallGetModifiedMaterial(brevix::Object* modifier, Material* baseMaterial)
{
    // The modifier arrives as a plain object, and the call is dispatched through the interface
    // method, so a component of any class that implements the interface will do.
    return brevix::CallVirtual<Material*>(brevix::NotNull(modifier),
                                          BREVIX_METHOD(IMaterialModifier, "GetModifiedMaterial", 1), baseMaterial);
}
void IVertexModifier::CallModifyVertices(brevix::Object* modifier, VertexList* verts)
{
    brevix::CallVirtual<void>(brevix::NotNull(modifier), BREVIX_METHOD(IVertexModifier, "ModifyVertices", 1), verts);
}
void IGraphicEnabledDisabled::CallOnSiblingGraphicEnabledDisabled(brevix::Object* listener)
{
    brevix::CallVirtual<void>(brevix::NotNull(listener),
                              BREVIX_METHOD(IGraphicEnabledDisabled, "OnSiblingGraphicEnabledDisabled", 0));
}

BREVIX_DEFINE_INTERFACE(IMaterialModifier, kEngineImage, kUINamespace, "IMaterialModifier")
{
    // The name and the parameter count are what BREVIX_METHOD looks up in CallGetModifiedMaterial,
    // so both places have to change together.
    d.AddAbstractMethod<Material*(Material*)>("GetModifiedMaterial", {"baseMaterial"});
}
BREVIX_DEFINE_INTERFACE(IVertexModifier, kEngineImage, kUINamespace, "IVertexModifier")
{
    d.AddAbstractMethod<void(VertexList*)>("ModifyVertices", {"verts"});
}
BREVIX_DEFINE_INTERFACE(IGraphicEnabledDisabled, kEngineImage, kUINamespace, "IGraphicEnabledDisabled")
{
    d.AddAbstractMethod<void()>("OnSiblingGraphicEnabledDisabled");
}

// ---- Graphic ------------------------------------------------------------------------------------

Material* Graphic::s_DefaultUI;
// Filled by the first OnEnable of any graphic. get_mainTexture returns it without a test, so
// before that it gives null.
Texture2D* Graphic::s_WhiteTexture;
ObjectPool<VertexList*>* Graphic::s_VboPool;
brevix::List<VertexList*>* Graphic::s_RebuildLists;

void Graphic::ctor()
{
    UIBehaviour::ctor();
    // Colours multiply what is drawn, so opaque white is the neutral start.
    m_Color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    // CrossFadeColor starts its tweens on this runner without a null test, so the runner has to be
    // made and initialised here.
    m_ColorTweenRunner = CoroutineTween::TweenRunner<CoroutineTween::ColorTween>::Create();
    m_ColorTweenRunner->Init(this);
}

ObjectPool<VertexList*>* Graphic::VboPool()
{
    // The pool is given two static functions, one to prepare a list and one to empty it. They are
    // found by name on this class, so their registrations at the end of the class description are
    // needed, and their delegates have no target object.
    if (s_VboPool == nullptr)
        s_VboPool = ObjectPool<VertexList*>::Create(
            brevix::NewDelegate<brevix::ActionOf<VertexList*>>(
                nullptr, brevix::ClassFindMethod(StaticClass(), "PrepareVertexList", 1)),
            brevix::NewDelegate<brevix::ActionOf<VertexList*>>(
                nullptr, brevix::ClassFindMethod(StaticClass(), "ClearVertexList", 1)));
    return s_VboPool;
}

void Graphic::ReadRectAndPivot(RectTransform* rectTransform, Rect& rect, Vector2& pivot)
{
    // This read goes to the engine each time; ReadOwnRectAndPivot is the one that keeps a copy.
    graphicfile::s_GetRectAndPivot.Get()(brevix::NotNull(rectTransform), rect, pivot);
}

void Graphic::ReadOwnRectAndPivot(Rect& rect, Vector2& pivot)
{
    RectTransform* rectTransform = get_rectTransform();
    // Read before the rectangle: a change while reading it leaves the copy out of date.
    const int64_t count = graphicfile::s_GetRectChangeCount.Get()();
    // The change count takes no transform, so it covers all of them: any rectangle that changes
    // makes this copy stale, and an equal count alone does not say whose rectangle was copied.
    // That is why the transform is compared as well.
    if (count == m_RectReadAt && rectTransform == m_RectReadFrom && rectTransform != nullptr)
    {
        rect = m_RectRead;
        pivot = m_PivotRead;
        return;
    }
    ReadRectAndPivot(rectTransform, rect, pivot);
    // A rectangle of zeros is one the engine works out again at every read: never kept.
    const bool worked = rect.m_XMin != 0.0f || rect.m_YMin != 0.0f || rect.m_Width != 0.0f || rect.m_Height != 0.0f;
    // One non-zero member is enough to keep the copy: a rectangle at x = -5 with no width is kept,
    // while four zeros store a count of 0.
    m_RectReadFrom = rectTransform;
    m_RectRead = rect;
    m_PivotRead = pivot;
    m_RectReadAt = worked ? count : 0;
}

Graphic::RectTable Graphic::ReadRectTable()
{
    RectTable table;
    // The engine call returns the entries and writes their number into table.count, so the two
    // describe the table at the same moment.
    table.entries = static_cast<const RectTableEntry*>(graphicfile::s_GetRectTable.Get()(table.count));
    return table;
}

bool Graphic::RectFromNewTableSlot(RectTable& table, Rect& rect, Vector2& pivot)
{
    // The owner is cleared first, so each early return below leaves the graphic with no known slot
    // instead of an old one.
    m_RectSlotOf = nullptr;
    int32_t slot = 0;
    uint32_t serial = 0;
    if (m_RectTransform == nullptr || !graphicfile::s_TryGetRectTableSlot.Get()(m_RectTransform, slot, serial))
        return false;
    // A new place may have moved the table.
    table = ReadRectTable();
    // The slot is tested against the table just read, not the caller's older copy, before it is
    // used as an index.
    if (slot < 0 || slot >= table.count)
        return false;
    // Transform, slot and serial form one record and are stored together, after the last test that
    // can fail.
    m_RectSlotOf = m_RectTransform;
    m_RectSlot = slot;
    m_RectSlotSerial = serial;
    rect = table.entries[slot].rect;
    pivot = table.entries[slot].pivot;
    return true;
}

bool Graphic::RendererPlaceAskedAgain(int32_t& slot, uint32_t& serial)
{
    // Cleared before asking, as with the rectangle's slot: when the engine gives no place the
    // result is false and no old place stays on record.
    m_RendererPlaceOf = nullptr;
    if (m_CanvasRender == nullptr || !graphicfile::s_TryGetStatePlace.Get()(m_CanvasRender, slot, serial))
        return false;
    m_RendererPlaceOf = m_CanvasRender;
    m_RendererSlot = slot;
    m_RendererSerial = serial;
    return true;
}

VertexList* Graphic::LendRebuildList()
{
    if (s_RebuildLists == nullptr)
        s_RebuildLists = brevix::List<VertexList*>::Create();
    const int32_t count = s_RebuildLists->get_Count();
    if (count == 0)
        return VertexList::Create(kVboCapacity);
    // The list is taken off the spares while it is in use, so a rebuild started inside another one
    // gets a different list. Taking the last one moves no other entries.
    VertexList* list = s_RebuildLists->get_Item(count - 1);
    s_RebuildLists->RemoveAt(count - 1);
    graphicfile::PrepareVertexList(list);
    return list;
}

// Must follow a LendRebuildList, which creates the list of spares. The vertices are cleared before
// the list is stored, so a lent list starts empty.
void Graphic::ReturnRebuildList(VertexList* list)
{
    graphicfile::ClearVertexList(list);
    s_RebuildLists->Add(list);
}

Material* Graphic::get_defaultGraphicMaterial()
{
    // The test uses the engine's equality and not a pointer comparison, so a material that the
    // engine counts as null is fetched again.
    if (OrmelEngine::Object::op_Equality(s_DefaultUI, nullptr))
        s_DefaultUI = Canvas::GetDefaultCanvasMaterial();
    return s_DefaultUI;
}

void Graphic::set_color(Color value)
{
    // The colour is written into the vertices, so a change calls for new geometry and leaves the
    // material alone. Setting an equal colour queues nothing.
    if (SetPropertyUtility::SetColor(m_Color, value))
        CallSetVerticesDirty();
}

RectTransform* Graphic::get_rectTransform()
{
    // A plain pointer test is used here, so once found the transform is not looked up again. If
    // the object has none, the field stays null and the next call searches again.
    if (m_RectTransform == nullptr)
        m_RectTransform = static_cast<RectTransform*>(
            SoftCast<RectTransform>(GetComponent(SystemTypeOf<RectTransform>())));
    return m_RectTransform;
}

CanvasRenderer* Graphic::get_canvasRenderer()
{
    if (OrmelEngine::Object::op_Equality(m_CanvasRender, nullptr))
        m_CanvasRender = SoftCast<CanvasRenderer>(GetComponent(SystemTypeOf<CanvasRenderer>()));
    return m_CanvasRender;
}

Canvas* Graphic::get_canvas()
{
    // The cache is refilled only when it counts as null. A canvas that was merely disabled stays
    // cached until CacheCanvas runs again.
    if (OrmelEngine::Object::op_Equality(m_Canvas, nullptr))
        CacheCanvas();
    return m_Canvas;
}

int32_t Graphic::get_depth()
{
    // Reads the renderer's depth at each call, and NotNull requires the renderer to be there.
    return brevix::NotNull(get_canvasRenderer())->get_absoluteDepth();
}

void Graphic::CacheCanvas()
{
    // The nearest canvas that is enabled on an active object, this object first; none found
    // keeps the cache as it was.
    // The parents' canvases are kept while no component is added or removed; only their
    // liveness is asked each time.
    for (Transform* t = get_transform(); t != nullptr; t = t->get_parent())
    {
        // The result may be null when the object has no canvas; the walk then goes on to the
        // parent.
        brevix::Array<Component*>* canvases = RoleComponents::Of(t, SystemTypeOf<Canvas>());
        if (canvases == nullptr)
            continue;
        for (Component* component : *canvases)
        {
            auto* canvas = static_cast<Canvas*>(component);
            // A disabled canvas is passed over, so the search can end at one further up, past a
            // nearer canvas that is switched off.
            if (canvas->get_isActiveAndEnabled())
            {
                m_Canvas = canvas;
                return;
            }
        }
    }
}

void Graphic::SetAllDirty()
{
    // Each mark goes through its own dispatch, so a class that overrides just one of them is still
    // reached. Each base method tests for activity by itself.
    CallSetLayoutDirty();
    CallSetVerticesDirty();
    CallSetMaterialDirty();
}

void Graphic::SetLayoutDirty()
{
    // Marks on an inactive graphic are dropped here and in the next two methods. Nothing is lost
    // by that, because OnEnable marks everything again.
    if (!CallIsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    graphicfile::InvokeIfSet(m_OnDirtyLayoutCallback);
}

void Graphic::SetVerticesDirty()
{
    if (!CallIsActive())
        return;
    // The flag tells Rebuild which half of its work is due, because vertices and material register
    // the graphic in the same way. It is set before the registration and before the callbacks run.
    m_VertsDirty = true;
    // The runtime knows of this interface through AddInterface in the class description, so the
    // object's own pointer is passed as the interface pointer.
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(reinterpret_cast<ICanvasElement*>(this));
    graphicfile::InvokeIfSet(m_OnDirtyVertsCallback);
}

void Graphic::SetMaterialDirty()
{
    if (!CallIsActive())
        return;
    m_MaterialDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(reinterpret_cast<ICanvasElement*>(this));
    graphicfile::InvokeIfSet(m_OnDirtyMaterialCallback);
}

Material* Graphic::get_defaultMaterial()
{
    return get_defaultGraphicMaterial();
}

Material* Graphic::get_material()
{
    // A material set on the graphic wins. The fallback is dispatched, so a derived class can
    // supply its own default.
    return OrmelEngine::Object::op_Inequality(m_Material, nullptr) ? m_Material : CallGetDefaultMaterial();
}

void Graphic::set_material(Material* value)
{
    // Setting the same material again returns early and queues no rebuild.
    if (OrmelEngine::Object::op_Equality(m_Material, value))
        return;
    m_Material = value;
    CallSetMaterialDirty();
}

Material* Graphic::get_materialForRendering()
{
    // The modifiers form a chain: each receives what the one before it returned. With material M
    // and modifiers A and B in that order, the result is B(A(M)).
    Material* current = CallGetMaterial();
    graphicfile::ForEachModifierOf(this, IMaterialModifier::StaticClass(), m_NoMaterialModifiersAt,
                                   [&](Component* modifier) {
                                       current = IMaterialModifier::CallGetModifiedMaterial(modifier, current);
                                   });
    return current;
}

Texture* Graphic::get_mainTexture()
{
    return s_WhiteTexture;
}

void Graphic::Rebuild(CanvasUpdate update)
{
    // The other stages of the canvas update pass through here without effect, and the flags stay
    // set for PreRender.
    if (update != CanvasUpdate::PreRender)
        return;
    if (m_VertsDirty)
    {
        CallUpdateGeometry();
        // Cleared after the update, so a vertices flag set again while the geometry is being made
        // does not outlast this line.
        m_VertsDirty = false;
    }
    if (m_MaterialDirty)
    {
        CallUpdateMaterial();
        m_MaterialDirty = false;
    }
}

bool Graphic::TryUpdateGeometryInPlace()
{
    // A modifier edits the list, so only a graphic whose last query found none (and no component
    // list changed since) may skip it; an unknown answer takes the list's way, which asks.
    if (m_NoVertexModifiersAt != ComponentQueryGeneration() + 1 || m_RectTransform == nullptr ||
        m_CanvasRender == nullptr)
        return false;
    // A null writer or a refusal by the writer gives false, and UpdateGeometry then builds the
    // vertex list instead.
    graphicfile::InPlaceQuadWriter writer = graphicfile::InPlaceWriterOf(klass).writer;
    return writer != nullptr && writer(this);
}

int64_t Graphic::ComponentQueryGeneration()
{
    // The bare generation; a field that remembers "no modifiers" holds this value plus one.
    return (int64_t)(uint32_t)GameObject::Internal_GetComponentQueryGeneration();
}

bool Graphic::ClassRebuildsInPlace(brevix::Class* k)
{
    return graphicfile::InPlaceWriterOf(k).runs;
}

int32_t Graphic::RebuildRunInPlace(ICanvasElement* const* items, int32_t count, brevix::Class* klass, int64_t generation)
{
    if (count <= 0)
        return 0;
    const graphicfile::InPlaceWriterOfClass& writers = graphicfile::InPlaceWriterOf(klass);
    // Zero means that no item was handled, so the whole run is left to the ordinary way.
    if (!writers.runs)
        return 0;
    return writers.runWriter(items, count, klass, generation);
}

bool Graphic::TrySetQuadInPlace(const Vector4& positions, const Vector4& uvs)
{
    // The engine's answer is passed back: on false the caller has to take another way. The cached
    // renderer is handed over as it stands.
    return graphicfile::s_TrySetQuad.Get()(m_CanvasRender, ColorTemplate(), positions, uvs);
}

bool Graphic::TrySetNoVerticesInPlace()
{
    // A null list stands for no vertices, which spares borrowing an empty one.
    return graphicfile::s_TrySetVertices.Get()(m_CanvasRender, nullptr);
}

void Graphic::ConvertColorBytes()
{
    // The source colour is kept beside its bytes, so that the pair can be matched against m_Color
    // later. The flag tells a real conversion from fields that have not been filled yet.
    m_ColorBytes = Color32::op_Implicit(m_Color);
    m_ConvertedColor = m_Color;
    m_HasColorBytes = true;
}

UIVertex Graphic::ColorTemplate()
{
    // The colour is the part that matters here: AddQuad overwrites the position and the first
    // texture coordinate for each corner and copies the rest.
    UIVertex vertex = UIVertex::GetSimpleVert();
    vertex.color = ColorBytes();
    return vertex;
}

void Graphic::UpdateGeometry()
{
    // The first update of a graphic takes the list's way, because m_NoVertexModifiersAt is 0 until
    // a modifier query has run. The query below then opens the short way for later updates.
    if (TryUpdateGeometryInPlace())
        return;
    VertexList* vbo = LendRebuildList();
    RectTransform* rect = get_rectTransform();
    if (rect != nullptr)
    {
        const Rect r = rect->get_rect();
        // A negative size draws nothing; NaN counts as negative too.
        if (r.get_width() >= 0.0f && r.get_height() >= 0.0f)
            CallOnFillVBO(vbo);
    }
    // The modifiers run even when the size was negative and nothing was filled; they then receive
    // an empty list.
    graphicfile::ForEachModifierOf(this, IVertexModifier::StaticClass(), m_NoVertexModifiersAt,
                                   [&](Component* modifier) { IVertexModifier::CallModifyVertices(modifier, vbo); });
    SetRendererVertices(vbo);
    // The list goes back after the renderer has been given its vertices, because returning it
    // clears it.
    ReturnRebuildList(vbo);
}

bool Graphic::KnownWithoutVertexModifiers()
{
    // False means "has some or not known", so it does not prove that a modifier exists. The mark
    // goes out of date whenever a component list changes.
    return m_NoVertexModifiersAt == graphicfile::NoneMarkNow();
}

void Graphic::SetRendererVertices(VertexList* vbo)
{
    // The count is tested first, so a list above the limit is not offered to the quick call. If
    // that call refuses, get_canvasRenderer looks the component up when the cached field counts as
    // null, and SetVertices takes the list.
    if (vbo->get_Count() > CanvasRenderer::kMaxVertices || !graphicfile::s_TrySetVertices.Get()(m_CanvasRender, vbo))
        brevix::NotNull(get_canvasRenderer())->SetVertices(vbo);
}

void Graphic::UpdateMaterial()
{
    // Material and texture are both fetched through dispatch, so overrides and material modifiers
    // take part. C++ does not fix which argument is worked out first, so neither getter may rely
    // on the other having run.
    if (CallIsActive())
        brevix::NotNull(get_canvasRenderer())->SetMaterial(CallGetMaterialForRendering(), CallGetMainTexture());
}

UIVertex Graphic::VertexTemplate(Color colour)
{
    // Unlike ColorTemplate, this converts the given colour at each call and leaves the cached
    // bytes alone.
    UIVertex vertex = UIVertex::GetSimpleVert();
    vertex.color = Color32::op_Implicit(colour);
    return vertex;
}

void Graphic::AddQuad(VertexList* vbo, const UIVertex& vertex, float x0, float y0, float x1, float y1, float u0,
                      float v0, float u1, float v1)
{
    // The four vertices written straight into the list's storage: one capacity test for the
    // quad, and each vertex stored once rather than copied in through Add.
    const int32_t size = brevix::NotNull(vbo)->_size;
    // The room must be made before the pointer below is taken, because growing the list replaces
    // its storage.
    vbo->EnsureCapacity(size + 4);
    UIVertex* out = vbo->_items->data() + size;
    // The corners go round the edge, starting at (x0, y0) and taking (x0, y1) next. For a quad
    // from (0, 0) to (10, 5) that is (0, 0), (0, 5), (10, 5), (10, 0), and the texture coordinates
    // follow the same order.
    const float corners[4][4] = {{x0, y0, u0, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}, {x1, y0, u1, v0}};
    for (int32_t c = 0; c < 4; ++c)
    {
        // The whole template is copied first, so colour and the other members are the same at all
        // four corners; only position and uv0 are then replaced.
        out[c] = vertex;
        out[c].position = Vector3{corners[c][0], corners[c][1], 0.0f};
        out[c].uv0 = Vector2{corners[c][2], corners[c][3]};
    }
    // The list does not count the new vertices until its size moves, for instance from 8 to 12, so
    // the size is set once they are written.
    vbo->_size = size + 4;
    // Four additions, as far as enumerators can tell.
    vbo->_version += 4;
}

void Graphic::OnFillVBO(VertexList* vbo)
{
    // WriteGraphicQuadInPlace stands in for this method whenever a class does not override it, so
    // a change to the quad here has to be made there too.
    const Rect r = GetPixelAdjustedRect();
    AddQuad(vbo, ColorTemplate(), r.get_x(), r.get_y(), r.get_x() + r.get_width(), r.get_y() + r.get_height(),
            0.0f, 0.0f, 1.0f, 1.0f);
}

Rect Graphic::GetPixelAdjustedRect()
{
    Canvas* canvas = get_canvas();
    // The canvas is tested before its property is read, so a graphic without a canvas gets its
    // plain rectangle.
    return PixelAdjustedRectIn(canvas, OrmelEngine::Object::op_Implicit(canvas) && canvas->get_pixelPerfect());
}

Rect Graphic::PixelAdjustedRectIn(Canvas* canvas, bool pixelPerfect)
{
    // The adjusted rectangle is asked for anew at each call. The plain one below comes through the
    // kept copy; its pivot is read along with it and not used.
    if (pixelPerfect)
        return RectTransformUtility::PixelAdjustRect(get_rectTransform(), canvas);
    Rect rect;
    Vector2 pivot;
    ReadOwnRectAndPivot(rect, pivot);
    return rect;
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point)
{
    Canvas* canvas = get_canvas();
    // Without a canvas, or on one that is not pixel perfect, the point comes back unchanged.
    if (OrmelEngine::Object::op_Implicit(canvas) && canvas->get_pixelPerfect())
        return RectTransformUtility::PixelAdjustPoint(point, get_transform(), canvas);
    return point;
}

bool Graphic::Raycast(Vector2 sp, Camera* eventCamera)
{
    bool ignoreParentGroups = false;
    brevix::List<Component*>* components = ComponentListPool::Get();
    bool valid = true;
    // Walks from this object up to the root and asks every filter on the way. One refusal ends
    // both loops through `valid`, so the list is released below whatever the outcome.
    for (Transform* t = get_transform(); t != nullptr && valid; t = t->get_parent())
    {
        t->GetComponents(brevix::TypeOfClass(ICanvasRaycastFilter::StaticClass()), components);
        for (int32_t i = 0; i < components->get_Count() && valid; ++i)
        {
            Component* filter = components->get_Item(i);
            if (brevix::IsInstanceOf(filter, CanvasGroup::StaticClass()))
            {
                // Once a group with ignoreParentGroups has been met, later groups are skipped but
                // other filters are still asked. With such a group here, and a group and another
                // filter on the parent, this group and the parent's other filter decide.
                if (ignoreParentGroups)
                    continue;
                ignoreParentGroups = static_cast<CanvasGroup*>(filter)->get_ignoreParentGroups();
            }
            // The group that sets the flag is itself still asked; the flag affects the ones met
            // after it.
            valid = ICanvasRaycastFilter::CallIsRaycastLocationValid(filter, sp, eventCamera);
        }
    }
    ComponentListPool::Release(components);
    return valid;
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
{
    CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    // The colour is just a carrier for the alpha. With useRGB false the tween runs in Alpha mode,
    // so the carrier's red, green and blue are not meant as a target.
    CrossFadeColor(CreateColorFromAlpha(alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    CanvasRenderer* renderer = get_canvasRenderer();
    if (OrmelEngine::Object::op_Equality(renderer, nullptr) || (!useRGB && !useAlpha))
        return;
    const Color current = renderer->GetColor();
    // All four channels are compared exactly, whichever channels the tween would change.
    if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b &&
        current.a == targetColor.a)
        return;
    using CoroutineTween::ColorTweenMode;
    CoroutineTween::ColorTween tween{};
    tween.m_Duration = duration;
    tween.m_StartColor = current;
    tween.m_TargetColor = targetColor;
    tween.m_IgnoreTimeScale = ignoreTimeScale;
    // The case of neither flag has already returned above, so what is left is All, RGB or Alpha:
    // useRGB false with useAlpha true gives Alpha.
    tween.m_TweenMode = useRGB && useAlpha ? ColorTweenMode::All : (useRGB ? ColorTweenMode::RGB : ColorTweenMode::Alpha);
    // The tween writes to the renderer's colour and not to m_Color, so a fade changes no vertices
    // and queues no rebuild, and get_color does not follow it. SetColor is found by name and
    // parameter count.
    tween.AddOnChangedCallback(brevix::NewDelegate<Events::OrmelActionOf<Color>>(
        renderer, brevix::ClassFindMethod(CanvasRenderer::StaticClass(), "SetColor", 1)));
    m_ColorTweenRunner->StartTween(tween);
}

void Graphic::RegisterDirtyLayoutCallback(Events::OrmelAction* action)
{
    // The callback runs inside SetLayoutDirty, after the layout has been marked, and is not
    // reached while the graphic is inactive.
    m_OnDirtyLayoutCallback = graphicfile::Combined(m_OnDirtyLayoutCallback, action);
}
void Graphic::UnregisterDirtyLayoutCallback(Events::OrmelAction* action)
{
    m_OnDirtyLayoutCallback = graphicfile::Removed(m_OnDirtyLayoutCallback, action);
}
void Graphic::RegisterDirtyVerticesCallback(Events::OrmelAction* action)
{
    // Called from SetVerticesDirty once the graphic is queued, which is before the new geometry
    // exists.
    m_OnDirtyVertsCallback = graphicfile::Combined(m_OnDirtyVertsCallback, action);
}
void Graphic::UnregisterDirtyVerticesCallback(Events::OrmelAction* action)
{
    m_OnDirtyVertsCallback = graphicfile::Removed(m_OnDirtyVertsCallback, action);
}
void Graphic::RegisterDirtyMaterialCallback(Events::OrmelAction* action)
{
    m_OnDirtyMaterialCallback = graphicfile::Combined(m_OnDirtyMaterialCallback, action);
}
void Graphic::UnregisterDirtyMaterialCallback(Events::OrmelAction* action)
{
    m_OnDirtyMaterialCallback = graphicfile::Removed(m_OnDirtyMaterialCallback, action);
}

void Graphic::OnEnable()
{
    // The canvas is searched for anew, since a nearer one may have been enabled or the old one
    // switched off while this graphic was disabled. The registration below uses the result.
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    // The texture has to be there before a rebuild asks get_mainTexture for it. It is shared, so
    // as a rule only the first graphic enabled fetches it.
    if (OrmelEngine::Object::op_Equality(s_WhiteTexture, nullptr))
        s_WhiteTexture = Texture2D::get_whiteTexture();
    CallSetAllDirty();
    SendGraphicEnabledDisabled();
}

void Graphic::OnDisable()
{
    // The cached canvas is the one the graphic was registered under. Calling CacheCanvas before
    // this could pick another and leave the graphic in the old set.
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
    // Takes a waiting rebuild out of the queue, so a disabled graphic is not redrawn after its
    // renderer has been cleared.
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(reinterpret_cast<ICanvasElement*>(this));
    CanvasRenderer* renderer = get_canvasRenderer();
    if (OrmelEngine::Object::op_Inequality(renderer, nullptr))
        renderer->Clear();
    // Goes to LayoutRebuilder directly, because SetLayoutDirty does nothing once CallIsActive
    // answers false, and the layout still has to close the gap.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    SendGraphicEnabledDisabled();
}

void Graphic::SendGraphicEnabledDisabled()
{
    // Most graphics have no listener; the kept answer spares the search on every switch.
    if (brevix::Array<Component*>* listeners =
            RoleComponents::Of(this, brevix::TypeOfClass(IGraphicEnabledDisabled::StaticClass())))
        for (Component* listener : *listeners)
            IGraphicEnabledDisabled::CallOnSiblingGraphicEnabledDisabled(listener);
}

void Graphic::OnRectTransformDimensionsChange()
{
    // The test is on the game object's activity in the hierarchy; the Set...Dirty methods then
    // apply their own test of the graphic.
    if (!brevix::NotNull(get_gameObject())->get_activeInHierarchy())
        return;
    // A size set by the layout pass itself redraws without asking for another layout.
    const bool rebuildingLayout = CanvasUpdateRegistry::IsRebuildingLayout();
    CallSetVerticesDirty();
    if (!rebuildingLayout)
        CallSetLayoutDirty();
}

void Graphic::OnBeforeTransformParentChanged()
{
    // Runs while the cached canvas is still the old one, so the graphic leaves the right set;
    // OnTransformParentChanged enters it into the new one.
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
    // Marked before the move as well, so that the layout losing this element is worked out again;
    // the one gaining it is marked after the move.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void Graphic::OnTransformParentChanged()
{
    if (!CallIsActive())
        return;
    // The cached canvas may still be alive under the old parent, in which case get_canvas alone
    // would keep returning it. The search has to come before the registration.
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    CallSetAllDirty();
}

// ---- Dispatch -----------------------------------------------------------------------------------

void Graphic::CallSetAllDirty() { brevix::CallOverride<void>(this, BREVIX_METHOD(Graphic, "SetAllDirty", 0)); }
// These wrappers run the most derived version registered for the object's script class. Calling
// the C++ method directly would run Graphic's own body and miss an override.
void Graphic::CallSetLayoutDirty() { brevix::CallOverride<void>(this, BREVIX_METHOD(Graphic, "SetLayoutDirty", 0)); }
void Graphic::CallSetVerticesDirty()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(Graphic, "SetVerticesDirty", 0));
}
void Graphic::CallSetMaterialDirty()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(Graphic, "SetMaterialDirty", 0));
}
Material* Graphic::CallGetDefaultMaterial()
{
    return brevix::CallOverride<Material*>(this, BREVIX_METHOD(Graphic, "get_defaultMaterial", 0));
}
Material* Graphic::CallGetMaterial()
{
    return brevix::CallOverride<Material*>(this, BREVIX_METHOD(Graphic, "get_material", 0));
}
Material* Graphic::CallGetMaterialForRendering()
{
    return brevix::CallOverride<Material*>(this, BREVIX_METHOD(Graphic, "get_materialForRendering", 0));
}
Texture* Graphic::CallGetMainTexture()
{
    return brevix::CallOverride<Texture*>(this, BREVIX_METHOD(Graphic, "get_mainTexture", 0));
}
void Graphic::CallUpdateGeometry() { brevix::CallOverride<void>(this, BREVIX_METHOD(Graphic, "UpdateGeometry", 0)); }
void Graphic::CallUpdateMaterial() { brevix::CallOverride<void>(this, BREVIX_METHOD(Graphic, "UpdateMaterial", 0)); }
void Graphic::CallOnFillVBO(VertexList* vbo)
{
    // A fill reads the graphic's fields right after the dispatch has read its class word: asked
    // for before it, every line of the graphic's part arrives together with that word rather
    // than after it (a derived class asks for its own part).
    for (size_t line = 0; line < sizeof(Graphic); line += 64)
        __builtin_prefetch(reinterpret_cast<const char*>(this) + line);
    brevix::CallOverride<void>(this, BREVIX_METHOD(Graphic, "OnFillVBO", 1), vbo);
}
void Graphic::CallSetNativeSize() { brevix::CallOverride<void>(this, BREVIX_METHOD(Graphic, "SetNativeSize", 0)); }
bool Graphic::CallRaycast(Vector2 sp, Camera* eventCamera)
{
    // Overrides are found by name and by the count of two parameters, which must match the
    // registration of Raycast below.
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(Graphic, "Raycast", 2), sp, eventCamera);
}

BREVIX_DEFINE_CLASS(Graphic, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "Graphic",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Graphic;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The new-slot flag opens a fresh virtual slot that derived classes can override.
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    // Without the new-slot flag, a method takes over the slot that UIBehaviour already has for
    // that name instead of opening a second one.
    constexpr uint32_t kOverride = kMethodFamily | kMethodVirtual;
    d.AddInterface(ICanvasElement::StaticClass());
    // With these two requirements the engine adds a RectTransform and a CanvasRenderer along with
    // the graphic; code such as get_depth relies on the renderer being there.
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {RectTransform::StaticClass()}, {}});
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {CanvasRenderer::StaticClass()}, {}});
    d.AddAttribute(Attr<DisallowMultipleComponent>());
    d.AddAttribute(Attr<ExecuteInEditMode>());

    StoredField(d.AddField("m_Material", &Self::m_Material, kFieldFamily), {"m_Mat"});
    StoredField(d.AddField("m_Color", &Self::m_Color, kFieldPrivate));
    // From here on the instance fields are caches, flags, callbacks and the tween runner. They are
    // kept out of stored data, so a loaded graphic starts without old pointers or marks and works
    // them out again.
    d.AddField("m_RectTransform", &Self::m_RectTransform, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_CanvasRender", &Self::m_CanvasRender, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Canvas", &Self::m_Canvas, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_VertsDirty", &Self::m_VertsDirty, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_MaterialDirty", &Self::m_MaterialDirty, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_OnDirtyLayoutCallback", &Self::m_OnDirtyLayoutCallback, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_OnDirtyVertsCallback", &Self::m_OnDirtyVertsCallback, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_OnDirtyMaterialCallback", &Self::m_OnDirtyMaterialCallback, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_ColorTweenRunner", &Self::m_ColorTweenRunner, kFieldPrivate | kFieldInitOnly | kFieldNotSerialized);
    d.AddField("m_NoVertexModifiersAt", &Self::m_NoVertexModifiersAt, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_NoMaterialModifiersAt", &Self::m_NoMaterialModifiersAt, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RectReadFrom", &Self::m_RectReadFrom, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RectRead", &Self::m_RectRead, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_PivotRead", &Self::m_PivotRead, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RectReadAt", &Self::m_RectReadAt, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RectSlotOf", &Self::m_RectSlotOf, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RectSlot", &Self::m_RectSlot, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RectSlotSerial", &Self::m_RectSlotSerial, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RendererPlaceOf", &Self::m_RendererPlaceOf, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RendererSlot", &Self::m_RendererSlot, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RendererSerial", &Self::m_RendererSerial, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_ConvertedColor", &Self::m_ConvertedColor, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_ColorBytes", &Self::m_ColorBytes, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_HasColorBytes", &Self::m_HasColorBytes, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("s_DefaultUI", &Self::s_DefaultUI, kFieldFamily);
    d.AddStaticField("s_WhiteTexture", &Self::s_WhiteTexture, kFieldFamily);
    d.AddStaticField("s_VboPool", &Self::s_VboPool, kFieldPrivate | kFieldInitOnly);
    d.AddStaticField("s_RebuildLists", &Self::s_RebuildLists, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodFamily);

    // The names registered from here on are the ones the BREVIX_METHOD lookups above search for,
    // so a name or parameter count has to change on both sides.
    d.AddMethod<&Self::OnEnable>("OnEnable", kOverride);
    d.AddMethod<&Self::OnDisable>("OnDisable", kOverride);
    d.AddMethod<&Self::OnRectTransformDimensionsChange>("OnRectTransformDimensionsChange", kOverride);
    d.AddMethod<&Self::OnBeforeTransformParentChanged>("OnBeforeTransformParentChanged", kOverride);
    d.AddMethod<&Self::OnTransformParentChanged>("OnTransformParentChanged", kOverride);
    d.AddMethod<&Self::OnDidApplyAnimationProperties>("OnDidApplyAnimationProperties", kOverride);

    d.AddMethod<&Self::SetAllDirty>("SetAllDirty", kVirtual);
    d.AddMethod<&Self::SetLayoutDirty>("SetLayoutDirty", kVirtual);
    d.AddMethod<&Self::SetVerticesDirty>("SetVerticesDirty", kVirtual);
    d.AddMethod<&Self::SetMaterialDirty>("SetMaterialDirty", kVirtual);
    d.AddMethod<&Self::get_defaultMaterial>("get_defaultMaterial", kVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_material>("get_material", kVirtual | kMethodSpecialName);
    d.AddMethod<&Self::set_material>("set_material", kVirtual | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_materialForRendering>("get_materialForRendering", kVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_mainTexture>("get_mainTexture", kVirtual | kMethodSpecialName);
    d.AddMethod<&Self::Rebuild>("Rebuild", kVirtual, {"update"});
    d.AddMethod<&Self::UpdateGeometry>("UpdateGeometry", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::UpdateMaterial>("UpdateMaterial", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::OnFillVBO>("OnFillVBO", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"vbo"});
    d.AddMethod<&Self::SetNativeSize>("SetNativeSize", kVirtual);
    d.AddMethod<&Self::Raycast>("Raycast", kVirtual, {"sp", "eventCamera"});

    d.AddMethod<&Self::get_defaultGraphicMaterial>("get_defaultGraphicMaterial", kProperty | kMethodStatic);
    d.AddMethod<&Self::get_color>("get_color", kProperty);
    d.AddMethod<&Self::set_color>("set_color", kProperty, {"value"});
    d.AddMethod<&Self::get_rectTransform>("get_rectTransform", kProperty);
    d.AddMethod<&Self::get_canvasRenderer>("get_canvasRenderer", kProperty);
    d.AddMethod<&Self::get_canvas>("get_canvas", kProperty);
    d.AddMethod<&Self::get_depth>("get_depth", kProperty);
    d.AddMethod<&Self::GetPixelAdjustedRect>("GetPixelAdjustedRect", kMethodPublic);
    d.AddMethod<&Self::PixelAdjustPoint>("PixelAdjustPoint", kMethodPublic, {"point"});
    // CrossFadeColor is overloaded, so the cast picks the version to register. The runtime tells
    // the two apart by their four and five parameters.
    d.AddMethod<static_cast<void (Self::*)(Color, float, bool, bool)>(&Self::CrossFadeColor)>(
        "CrossFadeColor", kMethodPublic, {"targetColor", "duration", "ignoreTimeScale", "useAlpha"});
    d.AddMethod<static_cast<void (Self::*)(Color, float, bool, bool, bool)>(&Self::CrossFadeColor)>(
        "CrossFadeColor", kMethodPrivate, {"targetColor", "duration", "ignoreTimeScale", "useAlpha", "useRGB"});
    d.AddMethod<&Self::CrossFadeAlpha>("CrossFadeAlpha", kMethodPublic, {"alpha", "duration", "ignoreTimeScale"});
    d.AddMethod<&Self::CreateColorFromAlpha>("CreateColorFromAlpha", kMethodPrivate | kMethodStatic, {"alpha"});
    d.AddMethod<&Self::RegisterDirtyLayoutCallback>("RegisterDirtyLayoutCallback", kMethodPublic, {"action"});
    d.AddMethod<&Self::UnregisterDirtyLayoutCallback>("UnregisterDirtyLayoutCallback", kMethodPublic, {"action"});
    d.AddMethod<&Self::RegisterDirtyVerticesCallback>("RegisterDirtyVerticesCallback", kMethodPublic, {"action"});
    d.AddMethod<&Self::UnregisterDirtyVerticesCallback>("UnregisterDirtyVerticesCallback", kMethodPublic, {"action"});
    d.AddMethod<&Self::RegisterDirtyMaterialCallback>("RegisterDirtyMaterialCallback", kMethodPublic, {"action"});
    d.AddMethod<&Self::UnregisterDirtyMaterialCallback>("UnregisterDirtyMaterialCallback", kMethodPublic, {"action"});
    d.AddMethod<&Self::CacheCanvas>("CacheCanvas", kMethodPrivate);
    d.AddMethod<&Self::SendGraphicEnabledDisabled>("SendGraphicEnabledDisabled", kMethodPrivate);
    // These two are free functions, registered on the class so that VboPool can find them by name
    // for its delegates.
    d.AddMethod<&graphicfile::PrepareVertexList>("PrepareVertexList", kMethodPrivate | kMethodStatic, {"l"});
    d.AddMethod<&graphicfile::ClearVertexList>("ClearVertexList", kMethodPrivate | kMethodStatic, {"l"});
}

// ---- The registry -------------------------------------------------------------------------------

GraphicRegistry* GraphicRegistry::s_Instance;
// One empty list is shared by all callers that ask about a canvas without graphics, so none of
// them may add to it.
brevix::List<Graphic*>* GraphicRegistry::s_EmptyList;

void GraphicRegistry::ctor()
{
    m_Graphics = brevix::Dictionary<Canvas*, GraphicSet*>::Create();
}

GraphicRegistry* GraphicRegistry::get_instance()
{
    if (s_Instance == nullptr)
    {
        auto* registry = brevix::New<GraphicRegistry>();
        // brevix::New is followed by an explicit ctor call, which makes the map. The instance is
        // published after that, so get_instance does not hand out a registry without one.
        registry->ctor();
        s_Instance = registry;
    }
    return s_Instance;
}

void GraphicRegistry::RegisterGraphicForCanvas(Canvas* c, Graphic* graphic)
{
    if (OrmelEngine::Object::op_Equality(c, nullptr))
        return;
    GraphicSet* graphics = nullptr;
    brevix::Dictionary<Canvas*, GraphicSet*>* map = get_instance()->m_Graphics;
    // A key whose set is null is treated like a missing one. That is why set_Item is used below:
    // it replaces an existing entry as well as adding a new one.
    if (!map->TryGetValue(c, graphics) || graphics == nullptr)
    {
        graphics = GraphicSet::Create();
        map->set_Item(c, graphics);
    }
    graphics->Add(graphic);
}

void GraphicRegistry::UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic)
{
    if (OrmelEngine::Object::op_Equality(c, nullptr))
        return;
    GraphicSet* graphics = nullptr;
    // Only the graphic is removed. An emptied set stays under its canvas and is used again by the
    // next registration.
    if (get_instance()->m_Graphics->TryGetValue(c, graphics) && graphics != nullptr)
        graphics->Remove(graphic);
}

brevix::List<Graphic*>* GraphicRegistry::GetGraphicsForCanvas(Canvas* canvas)
{
    GraphicSet* graphics = nullptr;
    // Returns the set's own list and not a copy, so it changes as graphics register and
    // unregister. A caller that enables or disables graphics while walking it has to allow for
    // that. The result is not null, even for a null or unknown canvas.
    if (canvas != nullptr && get_instance()->m_Graphics->TryGetValue(canvas, graphics) && graphics != nullptr)
        return graphics->m_List;
    if (s_EmptyList == nullptr)
        s_EmptyList = brevix::List<Graphic*>::Create();
    return s_EmptyList;
}

BREVIX_DEFINE_CLASS(GraphicRegistry, brevix::Object, kEngineImage, kUINamespace, "GraphicRegistry", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = GraphicRegistry;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    d.AddStaticField("s_Instance", &Self::s_Instance, kFieldPrivate);
    // Marked init-only for scripts, although GetGraphicsForCanvas fills it at first need.
    d.AddStaticField("s_EmptyList", &Self::s_EmptyList, kFieldPrivate | kFieldInitOnly);
    d.AddField("m_Graphics", &Self::m_Graphics, kFieldPrivate | kFieldInitOnly);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_instance>("get_instance", kStatic | kMethodSpecialName);
    d.AddMethod<&Self::RegisterGraphicForCanvas>("RegisterGraphicForCanvas", kStatic, {"c", "graphic"});
    d.AddMethod<&Self::UnregisterGraphicForCanvas>("UnregisterGraphicForCanvas", kStatic, {"c", "graphic"});
    d.AddMethod<&Self::GetGraphicsForCanvas>("GetGraphicsForCanvas", kStatic, {"canvas"});
}
} // namespace OrmelEngine::UI

// These lines stand outside the namespace, so the types are written out in full. The first is the
// pool type that VboPool creates.
BREVIX_GENERIC_INSTANCE(OrmelEngine::UI::ObjectPool<brevix::List<OrmelEngine::UIVertex>*>)
BREVIX_GENERIC_INSTANCE(OrmelEngine::UI::Collections::IndexedSet<OrmelEngine::UI::Graphic*>)
