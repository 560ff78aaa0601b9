#pragma once
// The behaviour that turns a subtree of game objects into one drawable UI surface. Its render
// mode says how the surface reaches the screen (0 overlay, 1 in front of a camera, 2 in the
// world); a root canvas of the two screen modes drives its own rect transform from the screen
// or from its camera. It keeps the canvas renderers below it as render entries, one slot each
// (two for a mask), and forms a tree with the canvases nested below it: a nested canvas takes
// its scale factor, camera and mode from the root, and one that overrides sorting is listed
// with the roots by the canvas manager.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasRenderData.h"

class Camera;
class Transform;
namespace Ormel
{
class Material;
}

namespace UI
{
class RectTransform;

enum CanvasRenderMode : int32_t
{
    kCanvasScreenSpaceOverlay = 0,
    kCanvasScreenSpaceCamera = 1,
    kCanvasWorldSpace = 2
};

class Canvas : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Canvas, Behaviour)
    // Version 2: "m_RenderMode", "m_Camera", "m_PlaneDistance", "m_PixelPerfect",
    // "m_ReceivesEvents", "m_OverrideSorting", "m_OverridePixelPerfect", aligned,
    // "m_SortingLayerID", "m_SortingOrder" (two bytes, not aligned).
    ORMEL_DECLARE_SERIALIZE(Canvas)
public:
    explicit Canvas(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Out of every list, its renderer slots detached.
    ~Canvas() override;

    static void InitializeClass();

    void AfterLoad(AfterLoadMode mode) override;
    // Scale factor at least 0.001; a nested canvas's child-list membership follows its
    // override-sorting flag; overlay canvases re-sort the root list.
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- Default materials -------------------------------------------------------------------
    // Made once and kept for the life of the process: a material of "UI/Default" named
    // "Default UI Material" and one of "UI/Default Font" named "Default Text Material", hide
    // flags 13. Null while the shader cannot be found (made on a later call once it can).
    static Ormel::Material* GetDefaultMaterial();
    static Ormel::Material* GetDefaultTextMaterial();

    // ---- Settings ----------------------------------------------------------------------------
    // The root's values. The setters forward to the root, raise the value to at least
    // 0.0001 and ignore an equal value and one that is not finite.
    float GetScaleFactor() const;
    void SetScaleFactor(float scaleFactor);
    float GetReferencePixelsPerUnit() const;
    void SetReferencePixelsPerUnit(float pixelsPerUnit);
    Camera* GetCamera() const;
    void SetCamera(Camera* camera);

    // The root's mode; a camera mode without a live camera is the overlay mode.
    int GetRenderMode() const;
    int GetOwnRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int renderMode) { m_RenderMode = renderMode; }
    // The flag of the first canvas up the chain that overrides it, or the root's.
    bool GetPixelPerfect() const;
    void SetPixelPerfect(bool pixelPerfect) { m_PixelPerfect = pixelPerfect; }
    bool GetOverridePixelPerfect() const { return m_OverridePixelPerfect; }
    void SetOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool value) { m_OverrideSorting = value; }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    int GetSortingOrder() const { return m_SortingOrder; }
    // The stored field only (the loaders, the data builder).
    void SetSortingOrder(int order) { m_SortingOrder = (int16_t)order; }
    // A script's change, kept in 16 bits: a changed order re-sorts what it sorts in, the parent
    // canvas's children (collected again) and, for an overlay, the manager's root list.
    void ChangeSortingOrder(int order);
    uint32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(uint32_t id) { m_SortingLayerID = id; }
    int GetSortingLayerIndex() const { return m_SortingLayerIndex; }
    bool GetReceivesEvents() const { return m_ReceivesEvents; }

    // ---- The canvas tree ---------------------------------------------------------------------
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    Canvas& GetRootCanvas();
    const Canvas& GetRootCanvas() const;
    const std::vector<Canvas*>& GetChildCanvases() const { return m_ChildCanvases; }
    // The canvas whose sorting this one follows: the first up the chain (itself included)
    // that overrides sorting, or the root.
    const Canvas& GetSortingCanvas() const;
    float GetOrderIndex() const { return m_OrderIndex; }
    void SetOrderIndex(float index) { m_OrderIndex = index; }
    // Finds the enclosing canvas that is added to its managers and moves between the root
    // list and the child lists when it changed.
    void UpdateParentCanvas();

    // ---- Matrices, bounds, layout --------------------------------------------------------------
    // The root canvas's world-to-local matrix, shared by the whole tree.
    const Matrix4x4f& GetRootMatrix() const { return GetRootCanvas().m_RootMatrix; }
    Matrix4x4f GetRootLocalToWorld() const;
    // In root space; the union of the child canvases' bounds (and, once batched, the batch
    // meshes').
    AABB GetBounds();
    // The rect transform of a root canvas of the screen modes sized from the screen or its
    // camera; recurses into the child canvases with placement on.
    void UpdateRectTransform(bool placeCameraCanvases);
    // A camera-mode root moved in front of its camera, quietly; the change-mask bits.
    int PlaceInFrontOfCamera();
    void PlaceAndNotify();
    // The overlay projection: an orthographic matrix over the screen (near -1000, far 1000)
    // times the root's local-to-world matrix.
    Matrix4x4f GetOverlayProjection() const;

    // ---- Render data -------------------------------------------------------------------------
    bool GetBatchesDirty() const { return m_BatchesDirty; }
    void SetBatchesDirty(bool dirty) { m_BatchesDirty = dirty; }
    bool GetHierarchyDirty() const { return m_HierarchyDirty; }
    void SetHierarchyDirty(bool dirty) { m_HierarchyDirty = dirty; }
    void SetBoundsDirty() { m_BoundsDirty = true; }
    int GetEntryCount() const { return (int)m_Entries.size(); }
    CanvasRenderEntry& GetEntry(int index) { return m_Entries[(size_t)index]; }
    int GetSlotCount() const { return (int)m_Slots.size(); }
    CanvasRendererSlot* GetSlot(int index) const { return m_Slots[(size_t)index]; }
    // A new default entry for the slot, appended with it; batches and hierarchy dirty.
    void AttachSlot(CanvasRendererSlot& slot);
    // The slot list keeps a null in its place; batches and hierarchy dirty.
    void DetachSlot(CanvasRendererSlot& slot);
    // Detaches every slot that still points here and frees both lists.
    void ClearRenderData();
    // Registers the renderers below in hierarchy order, a mask's end entry after the mask's
    // children; clears hierarchy dirty, sets batches dirty.
    void Collect();
    // The entry that stands for a nested canvas, appended.
    void AppendNestedCanvasEntry(Canvas& nested);
    // Collects when the hierarchy is dirty, flushes the pending renderers and rebuilds the
    // batches when they are dirty (none under an alpha of 0 or less). Whether any batch exists.
    bool PrepareBatches();
    // The absolute depth of every renderer slot of the sorting root's tree this canvas is in:
    // the element's place in the draw order of that root.
    void AssignAbsoluteDepths();
    const CanvasBatchMeshes& GetBatchMeshes() const { return m_BatchMeshes; }

    // Message handlers.
    void OnTransformChanged(int mask);
    void OnCanvasHierarchyChanged();

private:
    void RecomputeRootMatrix();
    // Leaves the root list or the old parent's child list.
    void LeavePlace(Canvas* oldParent);
    void JoinPlace(Canvas* newParent);
    RectTransform* GetOwnRectTransform() const;
    // Sorting layer (outside the overlay mode), sorting order, then order index with -1 last.
    void SortChildCanvases();
    void NumberSlots(int& counter);

    int32_t m_RenderMode;
    PPtr<Camera> m_Camera;
    Matrix4x4f m_RootMatrix;
    dynamic_array<CanvasRendererSlot*> m_Slots;
    dynamic_array<CanvasRenderEntry> m_Entries;
    bool m_BatchesDirty;
    bool m_HierarchyDirty;
    Canvas* m_ParentCanvas;
    float m_OrderIndex;
    float m_ScaleFactor;
    float m_ReferencePixelsPerUnit;
    bool m_PixelPerfect;
    bool m_OverridePixelPerfect;
    bool m_ReceivesEvents;
    float m_PlaneDistance;
    uint32_t m_SortingLayerID;
    int16_t m_SortingOrder;
    bool m_OverrideSorting;
    MinMaxAABB m_Bounds;
    bool m_BoundsDirty;
    int16_t m_SortingLayerIndex;
    std::vector<Canvas*> m_ChildCanvases;
    CanvasBatchMeshes m_BatchMeshes;
};

// The box (minimum, maximum) carried through the matrix by its eight corners, as minimum
// corner and size.
Rectf TransformedCanvasRect(const Matrix4x4f& matrix, const Vector3f& minimum, const Vector3f& maximum);
// The canvas on the game object or the nearest one above it; null when there is none.
Canvas* FindCanvasInParents(Transform* transform);
} // namespace UI
