#pragma once
// OrmelEngine.UI.Graphic: the base of every drawable canvas element. It holds the element's
// colour and material, caches its rect transform, canvas renderer and canvas, and records which
// of its layout, vertices and material are out of date. A setter never rebuilds: it marks a flag
// and queues the graphic in the canvas update registry, which calls Rebuild(PreRender) once a
// frame; the rebuild fills a pooled vertex list (OnFillVBO, then every IVertexModifier on the
// game object) and hands vertices, material and texture to the canvas renderer. An inactive
// graphic stores what it is given and queues nothing; OnEnable marks everything dirty.
//
// The graphic registry keeps, per canvas, the set of enabled graphics under it, for the graphic
// raycaster. Raycast asks every ICanvasRaycastFilter on the graphic and its ancestors; a canvas
// group that ignores parent groups stops the groups above it from being asked.
//
// Virtual members dispatch through the object's class: the Call forms are what C++ callers use,
// the plain forms are this class's bodies.
#include <cstdint>
#include <cstring>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/OrmelAction.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/ui/CanvasUpdateRegistry.h"
#include "scriptapi/ui/ColorTween.h"
#include "scriptapi/ui/IndexedSet.h"
#include "scriptapi/ui/ObjectPool.h"
#include "scriptapi/ui/UICommon.h"
#include "scriptapi/ui/eventsystems/UIBehaviour.h"

namespace OrmelEngine::UI
{
using VertexList = brevix::List<UIVertex>;

// Components beside a graphic on its game object that change what it draws.
struct IMaterialModifier : brevix::Object
{
    static Material* CallGetModifiedMaterial(brevix::Object* modifier, Material* baseMaterial);
    BREVIX_CLASS(IMaterialModifier)
};
struct IVertexModifier : brevix::Object
{
    static void CallModifyVertices(brevix::Object* modifier, VertexList* verts);
    BREVIX_CLASS(IVertexModifier)
};
struct IGraphicEnabledDisabled : brevix::Object
{
    static void CallOnSiblingGraphicEnabledDisabled(brevix::Object* listener);
    BREVIX_CLASS(IGraphicEnabledDisabled)
};

struct Graphic : EventSystems::UIBehaviour
{
    // Vertex lists lent for one rebuild start with room for this many vertices.
    static constexpr int32_t kVboCapacity = 300;

    // What marking a graphic dirty and a run of in-place rebuilds read come first, so that a run
    // finds most of it in the lines the marking brought in (the descriptions keep their order).
    Color m_Color;
    RectTransform* m_RectTransform;
    CanvasRenderer* m_CanvasRender;
    bool m_VertsDirty;
    bool m_MaterialDirty;
    // m_Color as bytes, converted when m_Color last held exactly m_ConvertedColor's bits (valid
    // once m_HasColorBytes is set): a rebuild of an unchanged colour reuses them.
    bool m_HasColorBytes;
    Color32 m_ColorBytes;
    // One more than the component-set generation at which a query found no vertex (material)
    // modifier on the game object; 0 when not known. The answer stands until any component list
    // changes.
    int64_t m_NoVertexModifiersAt;
    // The rect transform's place in the engine's rectangle table as a run last asked for it: the
    // rect transform it was given for (null: none asked), the slot and the serial it had then.
    RectTransform* m_RectSlotOf;
    int32_t m_RectSlot;
    uint32_t m_RectSlotSerial;
    // The canvas renderer's place in the engine's table of renderer states as a run last asked
    // for it: the renderer it was given for (null: none asked), the slot and its serial then.
    CanvasRenderer* m_RendererPlaceOf;
    int32_t m_RendererSlot;
    uint32_t m_RendererSerial;
    Color m_ConvertedColor;
    Events::OrmelAction* m_OnDirtyVertsCallback;
    Events::OrmelAction* m_OnDirtyLayoutCallback;
    Events::OrmelAction* m_OnDirtyMaterialCallback;
    Material* m_Material;
    Canvas* m_Canvas;
    CoroutineTween::TweenRunner<CoroutineTween::ColorTween>* m_ColorTweenRunner;
    int64_t m_NoMaterialModifiersAt;
    // The rect transform's rectangle and pivot as last read, the rect transform they came from,
    // and the engine's count of rect transform changes read just before (0: nothing kept). The
    // copy stands while that count stays the same; the engine moves it on every change of any
    // rectangle or pivot and when a rect transform goes away.
    RectTransform* m_RectReadFrom;
    Rect m_RectRead;
    Vector2 m_PivotRead;
    int64_t m_RectReadAt;

    static Material* s_DefaultUI;
    static Texture2D* s_WhiteTexture;
    static ObjectPool<VertexList*>* s_VboPool;
    // The lists rebuilds fill, lent last-returned first like the pool's but without its
    // callbacks: a rebuild is the one borrower whose lending is on every element's path.
    static brevix::List<VertexList*>* s_RebuildLists;

    void ctor();
    static Material* get_defaultGraphicMaterial();
    static ObjectPool<VertexList*>* VboPool();
    // The rect transform's rectangle and pivot in one internal call; a null or destroyed rect
    // transform raises System.NullReferenceException, as reading either alone does.
    static void ReadRectAndPivot(RectTransform* rectTransform, Rect& rect, Vector2& pivot);
    // The same for this graphic's own rect transform, from the kept copy while it stands.
    void ReadOwnRectAndPivot(Rect& rect, Vector2& pivot);
    // The engine's rectangle table (RectTransform::RectTableEntry) as a run reads it: each place's
    // rectangle and pivot, and a serial that moves when the place's rect transform goes away.
    struct RectTableEntry
    {
        Rect rect;
        Vector2 pivot;
        uint32_t serial;
        uint32_t unused;
    };
    struct RectTable
    {
        const RectTableEntry* entries = nullptr;
        int32_t count = 0;
    };
    static RectTable ReadRectTable();
    // The rect transform's rectangle and pivot, from the table at the place kept while it is still
    // the rect transform's and holds a worked-out rectangle; otherwise the place is asked for
    // again (which works the rectangle out, and may give a new place and so a new table). False,
    // with nothing kept, when the rect transform is null or gone (or the table is full): the
    // graphic's own rebuild must read it. Nothing else may run between reading the table and
    // using it.
    bool RectFromTable(RectTable& table, Rect& rect, Vector2& pivot)
    {
        if (m_RectSlotOf == m_RectTransform && m_RectSlotOf != nullptr && (uint32_t)m_RectSlot < (uint32_t)table.count)
        {
            const RectTableEntry& entry = table.entries[m_RectSlot];
            if (entry.serial == m_RectSlotSerial && (entry.rect.m_XMin != 0.0f || entry.rect.m_YMin != 0.0f ||
                                                     entry.rect.m_Width != 0.0f || entry.rect.m_Height != 0.0f))
            {
                rect = entry.rect;
                pivot = entry.pivot;
                return true;
            }
        }
        return RectFromNewTableSlot(table, rect, pivot);
    }
    bool RectFromNewTableSlot(RectTable& table, Rect& rect, Vector2& pivot);
    // The canvas renderer's place in the renderer state table, for a run's renderer call: the one
    // kept while it was asked for the renderer held now, otherwise asked for again. False, with
    // nothing kept, when the renderer is null, gone or has no place (the graphic's own rebuild
    // must write it). The call checks the serial: a place it refuses is forgotten here
    // (ForgetRendererPlace) and asked for again at the next run.
    bool RendererPlace(int32_t& slot, uint32_t& serial)
    {
        if (m_RendererPlaceOf != m_CanvasRender || m_RendererPlaceOf == nullptr)
            return RendererPlaceAskedAgain(slot, serial);
        slot = m_RendererSlot;
        serial = m_RendererSerial;
        return true;
    }
    bool RendererPlaceAskedAgain(int32_t& slot, uint32_t& serial);
    void ForgetRendererPlace() { m_RendererPlaceOf = nullptr; }
    static VertexList* LendRebuildList();
    static void ReturnRebuildList(VertexList* list);
    // Whether the last query for vertex modifiers on the game object found none and no component
    // list has changed since; false when not known.
    bool KnownWithoutVertexModifiers();
    // The list's vertices to the renderer: the one held at once while it lives, else the one
    // looked for again (as canvasRenderer does); an oversized list takes the checked way with its
    // warning.
    void SetRendererVertices(VertexList* vbo);

    Color get_color() { return m_Color; }
    void set_color(Color value);
    RectTransform* get_rectTransform();
    CanvasRenderer* get_canvasRenderer();
    Canvas* get_canvas();
    int32_t get_depth();

    // Virtual, in slot order.
    void SetAllDirty();
    void SetLayoutDirty();
    void SetVerticesDirty();
    void SetMaterialDirty();
    Material* get_defaultMaterial();
    Material* get_material();
    void set_material(Material* value);
    Material* get_materialForRendering();
    Texture* get_mainTexture();
    void Rebuild(CanvasUpdate update);
    void UpdateGeometry();
    void UpdateMaterial();
    void OnFillVBO(VertexList* vbo);
    void SetNativeSize() {}
    bool Raycast(Vector2 sp, Camera* eventCamera);

    Rect GetPixelAdjustedRect();
    // The same with the canvas already found (get_canvas) and asked whether it is live and
    // pixel-perfect.
    Rect PixelAdjustedRectIn(Canvas* canvas, bool pixelPerfect);
    Vector2 PixelAdjustPoint(Vector2 point);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    static Color CreateColorFromAlpha(float alpha) { return Color{0.0f, 0.0f, 0.0f, alpha}; }

    void RegisterDirtyLayoutCallback(Events::OrmelAction* action);
    void UnregisterDirtyLayoutCallback(Events::OrmelAction* action);
    void RegisterDirtyVerticesCallback(Events::OrmelAction* action);
    void UnregisterDirtyVerticesCallback(Events::OrmelAction* action);
    void RegisterDirtyMaterialCallback(Events::OrmelAction* action);
    void UnregisterDirtyMaterialCallback(Events::OrmelAction* action);

    // The messages.
    void OnEnable();
    void OnDisable();
    void OnRectTransformDimensionsChange();
    void OnBeforeTransformParentChanged();
    void OnTransformParentChanged();
    void OnDidApplyAnimationProperties() { CallSetAllDirty(); }

    void CacheCanvas();
    void SendGraphicEnabledDisabled();
    // A simple vertex in the colour: what every mesh's vertices start from.
    static UIVertex VertexTemplate(Color colour);
    // VertexTemplate(m_Color), the bytes kept while the colour stays.
    UIVertex ColorTemplate();
    Color32 ColorBytes()
    {
        if (!m_HasColorBytes || std::memcmp(&m_ConvertedColor, &m_Color, sizeof(Color)) != 0)
            ConvertColorBytes();
        return m_ColorBytes;
    }
    void ConvertColorBytes();
    // UpdateGeometry without the vertex list, for a class whose OnFillVBO adds one plain quad
    // (Graphic's, RawImage's): while no vertex modifier is known on the game object, the quad goes
    // straight into the held renderer. False, with nothing handed over, when the list's way must
    // run: a modifier may be there, the class fills its own way, or the renderer is gone.
    bool TryUpdateGeometryInPlace();
    // The renderer held takes the quad of positions (x0, y0, x1, y1) and uvs (u0, v0, u1, v1) in
    // the colour's template, or (empty) no vertices; false when it is gone.
    bool TrySetQuadInPlace(const Vector4& positions, const Vector4& uvs);
    bool TrySetNoVerticesInPlace();
    // Runs of graphics: a class qualifies when its Rebuild and UpdateGeometry are Graphic's and
    // its fill has an in-place writer; a graphic of such a class when only its vertices are dirty
    // and its last query at this component-query generation found no vertex modifier.
    static bool ClassRebuildsInPlace(brevix::Class* klass);
    bool RebuildsInPlace(int64_t generation) const
    {
        return m_VertsDirty && !m_MaterialDirty && m_NoVertexModifiersAt == generation + 1 && m_RectTransform != nullptr &&
               m_CanvasRender != nullptr;
    }
    // The queued element as a member of a run of the class at the generation: a live graphic of
    // exactly that class that rebuilds in place; null otherwise.
    static Graphic* RunMember(ICanvasElement* element, brevix::Class* klass, int64_t generation)
    {
        if (element == nullptr || element->klass != klass)
            return nullptr;
        auto* graphic = static_cast<Graphic*>(static_cast<brevix::Object*>(element));
        // Object.op_Implicit, without the internal call for a twin that caches its native address
        // (the engine clears the address when the object goes, so a cached one is always alive).
        if (graphic->m_OrmelRuntimeReferenceData.cachedPtr == nullptr && !OrmelEngine::Object::op_Implicit(graphic))
            return nullptr;
        return graphic->RebuildsInPlace(generation) ? graphic : nullptr;
    }
    // The PreRender rebuilds of a run of one class written in place, straight from the queue: the
    // elements from items[0] on, at most count, while each is a run member (RunMember of the class
    // and generation); each is tested as the writer reaches it, so that one walk over the graphics
    // both picks and writes them. How many from the first were rebuilt (their vertices no longer
    // dirty); the one after them, when fewer than count, must take its own Rebuild. Nothing the
    // writer does runs a script or changes the queue.
    static int32_t RebuildRunInPlace(ICanvasElement* const* items, int32_t count, brevix::Class* klass,
                                     int64_t generation);
    static int64_t ComponentQueryGeneration();
    // The quad of the rectangle: bottom-left, top-left, top-right, bottom-right, each vertex the
    // template with its position and first texture coordinate.
    static void AddQuad(VertexList* vbo, const UIVertex& vertex, float x0, float y0, float x1, float y1, float u0,
                        float v0, float u1, float v1);

    // Dispatch through the object's class.
    void CallSetAllDirty();
    void CallSetLayoutDirty();
    void CallSetVerticesDirty();
    void CallSetMaterialDirty();
    Material* CallGetDefaultMaterial();
    Material* CallGetMaterial();
    Material* CallGetMaterialForRendering();
    Texture* CallGetMainTexture();
    void CallUpdateGeometry();
    void CallUpdateMaterial();
    void CallOnFillVBO(VertexList* vbo);
    void CallSetNativeSize();
    bool CallRaycast(Vector2 sp, Camera* eventCamera);
    BREVIX_CLASS(Graphic)
};

struct GraphicRegistry : brevix::Object
{
    using GraphicSet = Collections::IndexedSet<Graphic*>;

    static GraphicRegistry* s_Instance;
    static brevix::List<Graphic*>* s_EmptyList;
    brevix::Dictionary<Canvas*, GraphicSet*>* m_Graphics;

    void ctor();
    static GraphicRegistry* get_instance();
    static void RegisterGraphicForCanvas(Canvas* c, Graphic* graphic);
    static void UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic);
    // The canvas's set as a list, or the shared empty list.
    static brevix::List<Graphic*>* GetGraphicsForCanvas(Canvas* canvas);
    BREVIX_CLASS(GraphicRegistry)
};
} // namespace OrmelEngine::UI
