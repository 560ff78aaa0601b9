/*
 * Links canvases into a tree, sizes and places the root ones, and turns the renderers below each
 * canvas into ordered entries and batch meshes. Transform and hierarchy messages drive
 * UpdateParentCanvas, which moves a canvas between the manager's list and its parent's child list.
 * Such changes mostly just raise dirty flags, and PrepareBatches settles the render data later: it
 * collects first, then flushes, then rebuilds the batches. Scale, camera, render mode and the
 * world-to-local matrix are read from the root, so the parent links have to be current before any
 * of them is used.
 */
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Math/MathConstants.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/HierarchyWalk.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/iOS/ScreenManager.h"

ORMEL_IMPLEMENT_CLASS(UI::Canvas, UI::Canvas::InitializeClass, nullptr, nullptr);

namespace UI
{
namespace
{
// The floor for both setters. UpdateRectTransform divides the screen size by the scale factor, so
// zero must never get through them.
const float kMinimumScale = 0.0001f;
const float kMinimumConsistentScale = 0.001f;
const int kEngineObjectHideFlags = 13;

void OnCanvasTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Canvas*>(receiver)->OnTransformChanged(data.GetData<int32_t>());
}

void OnCanvasHierarchyChangedMessage(Object* receiver, int, MessageData&)
{
    static_cast<Canvas*>(receiver)->OnCanvasHierarchyChanged();
}

Transform* TransformOf(const Ormel::Component& component)
{
    Ormel::GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void SendDimensionsChangeToHierarchy(Transform* transform)
{
    if (transform == nullptr)
        return;
    MessageData data;
    transform->SendMessageToHierarchy(kRectTransformDimensionsChange, data);
}

Matrix4x4f MultiplyAffine(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result;
    MultiplyAffineMatrices(a, b, result);
    return result;
}

// Compares exactly, without a tolerance, so the smallest movement counts as a change. A NaN
// component makes the vectors differ every time.
bool SameVector(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Compares components, not orientations: a quaternion and its negation describe the same rotation
// but count as different here.
bool SameRotation(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Takes the point's fourth coordinate as 1 and ignores the matrix's bottom row, so it suits affine
// matrices but not projections.
Vector3f MultiplyPointAffine(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}
} // namespace

// The box carried through the matrix by its eight corners, as minimum corner and size.
Rectf TransformedCanvasRect(const Matrix4x4f& matrix, const Vector3f& minimum, const Vector3f& maximum)
{
    MinMaxAABB box;
    for (int corner = 0; corner < 8; ++corner)
    {
        // Each bit of the corner number picks the maximum on one axis: corner 5 (binary 101) is
        // maximum x, minimum y, maximum z. All eight are needed because a rotation can make any of
        // them the extreme one.
        Vector3f point((corner & 1) ? maximum.x : minimum.x, (corner & 2) ? maximum.y : minimum.y,
                       (corner & 4) ? maximum.z : minimum.z);
        box.Encapsulate(MultiplyPointAffine(matrix, point));
    }
    return Rectf(box.minimum.x, box.minimum.y, box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y);
}

namespace
{
// Remembers the material by instance ID instead of by pointer, so an ID that no longer resolves to
// a material leads to a new one being made. The early null returns leave the ID untouched, which
// lets a later call try again.
Ormel::Material* DefaultMaterialOf(InstanceID& made, const char* shaderName, const char* materialName)
{
    if (Ormel::Material* material = dynamic_pptr_cast<Ormel::Material>(PPtrToObject(made)))
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Ormel::Material* material = Ormel::Material::CreateFromShader(shader, kEngineObjectHideFlags);
    if (material == nullptr)
        return nullptr;
    material->SetName(materialName);
    made = material->GetInstanceID();
    return material;
}
} // namespace

// The search starts at the given transform itself, so a caller looking for an enclosing canvas
// must pass the parent. It doesn't check whether the canvas found is added to its manager;
// UpdateParentCanvas does that.
Canvas* FindCanvasInParents(Transform* transform)
{
    for (Transform* t = transform; t != nullptr; t = t->GetParent())
    {
        Ormel::GameObject* gameObject = t->GetGameObject();
        if (gameObject == nullptr)
            continue;
        if (Ormel::Component* canvas = gameObject->QueryComponentExactClass(kClassCanvas))
            return static_cast<Canvas*>(canvas);
    }
    return nullptr;
}

Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_RenderMode(kCanvasWorldSpace), m_Slots(label), m_Entries(label),
      m_BatchesDirty(false), m_HierarchyDirty(false), m_ParentCanvas(nullptr), m_OrderIndex(0.0f),
      m_ScaleFactor(1.0f), m_ReferencePixelsPerUnit(100.0f), m_PixelPerfect(false), m_OverridePixelPerfect(false),
      m_ReceivesEvents(true), m_PlaneDistance(100.0f), m_SortingLayerID(0), m_SortingOrder(0),
      m_OverrideSorting(false), m_BoundsDirty(true), m_SortingLayerIndex(0)
{
    Matrix4x4SetIdentity(m_RootMatrix);
}

Canvas::~Canvas()
{
    // Normally the canvas has left every list when it was disabled; a canvas deleted outright
    // must not stay behind in them.
    CanvasManager& manager = GetCanvasRenderingManager();
    manager.RemoveCanvas(*this);
    if (m_ParentCanvas != nullptr)
    {
        std::vector<Canvas*>& siblings = m_ParentCanvas->m_ChildCanvases;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // The children listed here would otherwise keep a pointer to a destroyed parent. The link is
    // cleared first, so that a child which is still added joins the manager's list as a root.
    for (Canvas* child : m_ChildCanvases)
    {
        child->m_ParentCanvas = nullptr;
        if (child->IsAddedToManager())
            manager.AddCanvas(*child);
    }
    m_ChildCanvases.clear();
    ClearRenderData();
    CanvasClearBatchMeshes(m_BatchMeshes);
}

void Canvas::InitializeClass()
{
    RegisterMessageHandler(kClassCanvas, kTransformChanged, OnCanvasTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassCanvas, kCanvasHierarchyChanged, OnCanvasHierarchyChangedMessage,
                           kMessageParameterNone);
}

// ---- Default materials ---------------------------------------------------------------------------

Ormel::Material* Canvas::GetDefaultMaterial()
{
    static InstanceID s_Made = 0;
    return DefaultMaterialOf(s_Made, "UI/Default", "Default UI Material");
}

Ormel::Material* Canvas::GetDefaultTextMaterial()
{
    static InstanceID s_Made = 0;
    return DefaultMaterialOf(s_Made, "UI/Default Font", "Default Text Material");
}

// ---- Settings ------------------------------------------------------------------------------------

float Canvas::GetScaleFactor() const
{
    return GetRootCanvas().m_ScaleFactor;
}

void Canvas::SetScaleFactor(float scaleFactor)
{
    Canvas& root = GetRootCanvas();
    // An infinite factor is refused like NaN: every canvas matrix would turn NaN.
    if (!std::isfinite(scaleFactor))
        return;
    // Clamped before the comparison, so asking for 0 while the root already holds 0.0001 counts as
    // no change and sends nothing.
    scaleFactor = std::max(scaleFactor, kMinimumScale);
    if (scaleFactor == root.m_ScaleFactor)
        return;
    root.m_ScaleFactor = scaleFactor;
    // The root's rect is resized before the message goes out, so the receivers read dimensions
    // that already match the new factor.
    root.UpdateRectTransform(true);
    SendDimensionsChangeToHierarchy(TransformOf(root));
}

float Canvas::GetReferencePixelsPerUnit() const
{
    return GetRootCanvas().m_ReferencePixelsPerUnit;
}

void Canvas::SetReferencePixelsPerUnit(float pixelsPerUnit)
{
    Canvas& root = GetRootCanvas();
    if (!std::isfinite(pixelsPerUnit))
        return;
    pixelsPerUnit = std::max(pixelsPerUnit, kMinimumScale);
    if (pixelsPerUnit == root.m_ReferencePixelsPerUnit)
        return;
    // Unlike the scale factor, this value plays no part in UpdateRectTransform, so telling the
    // hierarchy is enough.
    root.m_ReferencePixelsPerUnit = pixelsPerUnit;
    SendDimensionsChangeToHierarchy(TransformOf(root));
}

Camera* Canvas::GetCamera() const
{
    return GetRootCanvas().m_Camera.Resolve();
}

void Canvas::SetCamera(Camera* camera)
{
    // Stored on this canvas, while GetCamera reads the root's field. A camera set on a nested
    // canvas therefore has no effect on GetCamera as long as the canvas has a parent.
    m_Camera = camera;
}

int Canvas::GetRenderMode() const
{
    const Canvas& root = GetRootCanvas();
    // The fallback is worked out on each call and m_RenderMode is left alone, so the camera mode
    // returns as soon as the root's camera resolves again.
    if (root.m_RenderMode == kCanvasScreenSpaceCamera && root.m_Camera.Resolve() == nullptr)
        return kCanvasScreenSpaceOverlay;
    return root.m_RenderMode;
}

bool Canvas::GetPixelPerfect() const
{
    const Canvas* canvas = this;
    // Stops at the first canvas with its own override. The root ends the walk whatever its
    // override flag says.
    while (canvas->m_ParentCanvas != nullptr && !canvas->m_OverridePixelPerfect)
        canvas = canvas->m_ParentCanvas;
    return canvas->m_PixelPerfect;
}

// ---- The canvas tree -----------------------------------------------------------------------------

Canvas& Canvas::GetRootCanvas()
{
    Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr)
        canvas = canvas->m_ParentCanvas;
    return *canvas;
}

const Canvas& Canvas::GetRootCanvas() const
{
    const Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr)
        canvas = canvas->m_ParentCanvas;
    return *canvas;
}

const Canvas& Canvas::GetSortingCanvas() const
{
    const Canvas* canvas = this;
    while (!canvas->m_OverrideSorting && canvas->m_ParentCanvas != nullptr)
        canvas = canvas->m_ParentCanvas;
    return *canvas;
}

RectTransform* Canvas::GetOwnRectTransform() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<RectTransform*>(gameObject->QueryComponentExactClass(kClassRectTransform));
}

// The override flag decides which list is left, so it must still have the value it had when the
// canvas joined. CheckConsistency moves the canvas to the other list after the flag has changed.
void Canvas::LeavePlace(Canvas* oldParent)
{
    if (oldParent == nullptr || m_OverrideSorting)
    {
        GetCanvasRenderingManager().RemoveCanvas(*this);
        return;
    }
    std::vector<Canvas*>& siblings = oldParent->m_ChildCanvases;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The old parent's entries may still hold one that stands for this canvas; the flag makes its
    // next PrepareBatches collect without it.
    oldParent->m_HierarchyDirty = true;
}

void Canvas::JoinPlace(Canvas* newParent)
{
    if (newParent == nullptr || m_OverrideSorting)
    {
        GetCanvasRenderingManager().AddCanvas(*this);
        return;
    }
    newParent->m_ChildCanvases.push_back(this);
    newParent->m_HierarchyDirty = true;
}

void Canvas::UpdateParentCanvas()
{
    Canvas* found = nullptr;
    Transform* own = TransformOf(*this);
    // The search begins above this canvas's own transform, since FindCanvasInParents would
    // otherwise return this canvas.
    Transform* from = own != nullptr ? own->GetParent() : nullptr;
    while (from != nullptr)
    {
        Canvas* candidate = FindCanvasInParents(from);
        if (candidate == nullptr)
            break;
        // A canvas that is not added to its manager can't be a parent. The search resumes above
        // it, so this canvas attaches to the next active one further up, or becomes a root if
        // there is none.
        if (candidate->IsAddedToManager())
        {
            found = candidate;
            break;
        }
        Transform* candidateTransform = TransformOf(*candidate);
        from = candidateTransform != nullptr ? candidateTransform->GetParent() : nullptr;
    }
    if (found == m_ParentCanvas)
        return;

    // A canvas's bounds include those of its children, so the cached bounds go stale all the way
    // up both the old chain and the new one.
    m_BoundsDirty = true;
    for (Canvas* ancestor = m_ParentCanvas; ancestor != nullptr; ancestor = ancestor->m_ParentCanvas)
        ancestor->m_BoundsDirty = true;
    for (Canvas* ancestor = found; ancestor != nullptr; ancestor = ancestor->m_ParentCanvas)
        ancestor->m_BoundsDirty = true;

    Canvas* oldParent = m_ParentCanvas;
    LeavePlace(oldParent);
    // Stored before joining: an overlay root's place in the list depends on its effective mode.
    m_ParentCanvas = found;
    JoinPlace(found);
}

// ---- Lifecycle -----------------------------------------------------------------------------------

void Canvas::AddToManager()
{
    // The canvas enters as a root because its parent isn't known yet. The hierarchy message then
    // makes the canvases it reaches run UpdateParentCanvas, which moves them under their nearest
    // active canvas.
    GetCanvasRenderingManager().AddCanvas(*this);
    if (Transform* transform = TransformOf(*this))
    {
        MessageData data;
        transform->SendMessageToHierarchy(kCanvasHierarchyChanged, data);
    }
    // Comes after the message because that can change which canvas is the root, and the matrix is
    // stored on the root.
    RecomputeRootMatrix();
    m_BatchesDirty = true;
    m_HierarchyDirty = true;
    if (m_ParentCanvas != nullptr)
    {
        m_ParentCanvas->m_BatchesDirty = true;
        m_ParentCanvas->m_HierarchyDirty = true;
    }
}

void Canvas::RemoveFromManager()
{
    // Needs m_ParentCanvas to find the right list, so the link is cleared only further down.
    LeavePlace(m_ParentCanvas);
    if (Transform* transform = TransformOf(*this))
    {
        MessageData data;
        transform->SendMessageToHierarchy(kCanvasHierarchyChanged, data);
    }
    m_ParentCanvas = nullptr;
    CanvasClearBatchMeshes(m_BatchMeshes);
    m_BatchMeshes.clear();
    ClearRenderData();
}

void Canvas::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    m_BatchesDirty = true;
    m_HierarchyDirty = true;
    if (IsAddedToManager() && mode == kAfterLoadDefault)
    {
        UpdateRectTransform(true);
        SendDimensionsChangeToHierarchy(TransformOf(*this));
    }
    // The index is derived from the stored layer ID and is not itself transferred, so it has to be
    // looked up again after loading. SortChildCanvases compares the index, never the ID.
    if (mode & (kAfterLoadFromDisk | kAfterLoadInstantiate | kAfterLoadActivate))
        m_SortingLayerIndex = (int16_t)SortingLayerIDToIndex(m_SortingLayerID);
}

void Canvas::ChangeSortingOrder(int order)
{
    // Narrowed before the comparison, so values that agree in their low 16 bits are the same
    // order: 65541 is kept as 5, and does nothing if 5 is already stored.
    const int16_t stored = (int16_t)order;
    if (stored == m_SortingOrder)
        return;
    m_SortingOrder = stored;
    // The child list is sorted during Collect, so marking the parent is enough to have it sorted
    // again.
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_HierarchyDirty = true;
    if (GetRenderMode() == kCanvasScreenSpaceOverlay)
        GetCanvasRenderingManager().SortCanvases();
}

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that NaN is replaced too; a plain less-than test would
    // let it pass. The floor is higher than the setter's: 0.0005 is accepted by SetScaleFactor but
    // raised to 0.001 here.
    if (!(m_ScaleFactor >= kMinimumConsistentScale))
        m_ScaleFactor = kMinimumConsistentScale;
    CanvasManager& manager = GetCanvasRenderingManager();
    // SetOverrideSorting changes only the flag, so this is where list membership catches up with
    // it. A canvas with a parent belongs either to that parent's children or, when it overrides
    // sorting, to the manager's list. If flag and list already agree, nothing moves.
    if (m_ParentCanvas != nullptr)
    {
        std::vector<Canvas*>& siblings = m_ParentCanvas->m_ChildCanvases;
        bool listed = std::find(siblings.begin(), siblings.end(), this) != siblings.end();
        if (listed && m_OverrideSorting)
        {
            siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
            m_ParentCanvas->m_HierarchyDirty = true;
            manager.AddCanvas(*this);
        }
        else if (!listed && !m_OverrideSorting)
        {
            siblings.push_back(this);
            m_ParentCanvas->m_HierarchyDirty = true;
            manager.RemoveCanvas(*this);
        }
    }
    if (GetRenderMode() == kCanvasScreenSpaceOverlay)
        manager.SortCanvases();
}

void Canvas::OnTransformChanged(int mask)
{
    if (!IsAddedToManager())
        return;
    // The parent is settled first because the matrix below is written to whichever canvas is now
    // the root.
    if (mask & kParentChanged)
        UpdateParentCanvas();
    if ((mask & kSiblingOrderChanged) && m_ParentCanvas != nullptr)
        m_ParentCanvas->m_HierarchyDirty = true;
    RecomputeRootMatrix();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_BatchesDirty = true;
}

void Canvas::OnCanvasHierarchyChanged()
{
    if (IsAddedToManager())
        UpdateParentCanvas();
}

// ---- Matrices, bounds, layout --------------------------------------------------------------------

void Canvas::RecomputeRootMatrix()
{
    Canvas& root = GetRootCanvas();
    // Only the root's copy is refreshed. GetRootMatrix goes through the root as well, so whatever
    // a nested canvas holds in its own field is not used while it has a parent.
    if (Transform* transform = TransformOf(root))
        root.m_RootMatrix = transform->GetWorldToLocalMatrix();
}

Matrix4x4f Canvas::GetRootLocalToWorld() const
{
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    if (Transform* transform = TransformOf(GetRootCanvas()))
        transform->ComputeLocalToWorld(matrix);
    return matrix;
}

AABB Canvas::GetBounds()
{
    if (m_BoundsDirty)
    {
        m_Bounds = MinMaxAABB();
        for (const auto& pair : m_BatchMeshes)
        {
            const CanvasBatchMesh& record = pair.second;
            // Records without batches are skipped so that a mesh which currently draws nothing
            // doesn't enlarge the bounds.
            if (record.mesh == nullptr || record.batchCount == 0)
                continue;
            const AABB& meshBounds = record.mesh->GetBounds();
            m_Bounds.Encapsulate(meshBounds.GetMin());
            m_Bounds.Encapsulate(meshBounds.GetMax());
        }
        for (Canvas* child : m_ChildCanvases)
        {
            // GetBounds has to run before the emptiness test, because it is what brings the
            // child's m_Bounds up to date. The test uses m_Bounds itself so that a child with no
            // content adds no box of its own.
            AABB childBounds = child->GetBounds();
            if (child->m_Bounds.IsEmpty())
                continue;
            m_Bounds.Encapsulate(childBounds.GetMin());
            m_Bounds.Encapsulate(childBounds.GetMax());
        }
        m_BoundsDirty = false;
    }
    return m_Bounds.ToAABB();
}

void Canvas::UpdateRectTransform(bool placeCameraCanvases)
{
    RectTransform* rect = GetOwnRectTransform();
    // Only a root whose own mode is one of the two screen modes has its rect driven. World-space
    // roots and nested canvases keep theirs and only pass the call on to their children.
    if (rect != nullptr && m_RenderMode <= kCanvasScreenSpaceCamera && m_ParentCanvas == nullptr)
    {
        rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
        rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
        rect->SetPivot(Vector2f(0.5f, 0.5f));

        const int mode = GetRenderMode();
        const float s = m_ScaleFactor;
        float width = 0.0f;
        float height = 0.0f;
        float k = s;
        if (mode == kCanvasScreenSpaceOverlay)
        {
            if (ScreenManager* screen = GetScreenManagerPtr())
            {
                width = (float)screen->GetWidth();
                height = (float)screen->GetHeight();
            }
        }
        else
        {
            // The camera is certain to resolve here: GetRenderMode reports overlay when it
            // doesn't, and this canvas is its own root in this branch.
            Camera* camera = GetCamera();
            Rectf pixels = camera->GetRenderRectangle(true);
            width = pixels.width;
            height = pixels.height;
            // A zero or NaN height would spoil the division, so the scale then stays at the plain
            // factor.
            if (height != 0.0f && !std::isnan(height))
            {
                // The world height the camera sees at the canvas's distance. In perspective, the
                // field of view in degrees becomes half an angle in radians: 60 degrees at
                // distance 100 gives 2 * 100 * tan(30 degrees), about 115.5.
                float visible = camera->GetOrthographic()
                                    ? 2.0f * camera->GetOrthographicSize()
                                    : 2.0f * m_PlaneDistance * std::tan(camera->GetFov() * 2.0f * kPI / 360.0f * 0.5f);
                // Makes the scaled rect fill the view exactly. With orthographic size 5, height
                // 1000 and factor 2, the visible height is 10 and the scale is 10 / 1000 * 2 =
                // 0.02; the rect is 1000 / 2 = 500 high, and 500 * 0.02 is 10 again.
                k = visible / height * s;
            }
        }

        Vector2f size(width / s, height / s);
        const Vector2f& sizeDelta = rect->GetSizeDelta();
        if (size.x != sizeDelta.x || size.y != sizeDelta.y)
            rect->SetSizeDelta(size);
        // Collects the change bits of the quiet setters, so that one SendChanged at the end
        // reports them together, and none is sent if they are all zero.
        int mask = 0;
        const Vector3f& scale = rect->GetLocalScale();
        if (scale.x != k || scale.y != k || scale.z != k)
        {
            rect->SetLocalScaleQuiet(Vector3f(k, k, k));
            rect->AddPendingChangeMask(kScaleChanged);
            rect->RecomputeScaleKind();
            mask |= kScaleChanged;
        }
        if (mode == kCanvasScreenSpaceOverlay)
        {
            // With the anchors at the corner and the pivot in the middle, half the screen size
            // puts the rect's lower left corner at the origin: (960, 540) on a 1920 by 1080
            // screen. GetOverlayProjection relies on this by projecting 0 to width and 0 to
            // height.
            rect->SetAnchoredPosition(Vector2f(width * 0.5f, height * 0.5f));
            if (!SameRotation(rect->GetWorldRotation(), Quaternionf::identity()))
            {
                rect->SetWorldRotationQuiet(Quaternionf::identity());
                mask |= kRotationChanged;
            }
        }
        else if (placeCameraCanvases)
            mask |= PlaceInFrontOfCamera();
        if (mask != 0)
            rect->SendChanged((uint32_t)mask);
    }
    for (Canvas* child : m_ChildCanvases)
        child->UpdateRectTransform(true);
}

// Moves the transform but doesn't send the change, so the caller has to pass the returned bits to
// SendChanged. UpdateRectTransform merges them with its scale bit, while PlaceAndNotify sends them
// directly.
int Canvas::PlaceInFrontOfCamera()
{
    if (m_ParentCanvas != nullptr || GetRenderMode() != kCanvasScreenSpaceCamera)
        return 0;
    Camera* camera = GetCamera();
    Transform* rect = TransformOf(*this);
    Transform* cameraTransform = camera != nullptr ? TransformOf(*camera) : nullptr;
    // A camera below the canvas would move along with it, so each placement would shift its own
    // target.
    if (rect == nullptr || cameraTransform == nullptr || cameraTransform->IsChildOf(*rect))
        return 0;
    Vector3f cameraPosition;
    Quaternionf cameraRotation;
    cameraTransform->GetWorldPositionAndRotation(cameraPosition, cameraRotation);
    Vector3f target = cameraPosition + RotateVectorByQuat(cameraRotation, Vector3f(0.0f, 0.0f, m_PlaneDistance));
    int mask = 0;
    // Writing only on a difference keeps the mask at zero for a canvas that is already in place,
    // so repeated calls cause no change messages.
    if (!SameVector(rect->GetWorldPosition(), target))
    {
        rect->SetWorldPositionQuiet(target);
        mask |= kPositionChanged;
    }
    if (!SameRotation(rect->GetWorldRotation(), cameraRotation))
    {
        rect->SetWorldRotationQuiet(cameraRotation);
        mask |= kRotationChanged;
    }
    return mask;
}

void Canvas::PlaceAndNotify()
{
    int mask = PlaceInFrontOfCamera();
    if (mask != 0)
        if (Transform* rect = TransformOf(*this))
            rect->SendChanged((uint32_t)mask);
}

Matrix4x4f Canvas::GetOverlayProjection() const
{
    float width = 0.0f;
    float height = 0.0f;
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        width = (float)screen->GetWidth();
        height = (float)screen->GetHeight();
    }
    Matrix4x4f projection;
    Matrix4x4SetOrtho(projection, 0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
    Matrix4x4f localToWorld = GetRootLocalToWorld();
    Matrix4x4f result;
    // The root's local-to-world matrix applies first. Entry matrices end in the root's local
    // space, and this takes them on to the pixel coordinates that the orthographic matrix expects.
    MultiplyMatrices4x4(&projection, &localToWorld, &result);
    return result;
}

// ---- Render data ---------------------------------------------------------------------------------

void Canvas::AttachSlot(CanvasRendererSlot& slot)
{
    slot.canvas = this;
    // Entry and slot indices are kept apart because a nested canvas adds an entry without a slot.
    // A renderer, a nested canvas and a second renderer give entry indices 0 and 2 but slot
    // indices 0 and 1. NumberSlots reads the nested canvas's place from that gap.
    slot.entryIndex = (int32_t)m_Entries.size();
    slot.slotIndex = (int32_t)m_Slots.size();
    CanvasRenderEntry entry;
    Matrix4x4SetIdentity(entry.matrix);
    m_Entries.push_back(entry);
    m_Slots.push_back(&slot);
    m_BatchesDirty = true;
    m_HierarchyDirty = true;
}

void Canvas::DetachSlot(CanvasRendererSlot& slot)
{
    if (slot.canvas != this)
        return;
    // The place is nulled, not erased, because the other slots store their own positions in this
    // list.
    if (slot.slotIndex >= 0 && (size_t)slot.slotIndex < m_Slots.size() && m_Slots[(size_t)slot.slotIndex] == &slot)
        m_Slots[(size_t)slot.slotIndex] = nullptr;
    // The entry may outlive the renderer's vertex array until the next collection.
    if (slot.entryIndex >= 0 && (size_t)slot.entryIndex < m_Entries.size())
    {
        m_Entries[(size_t)slot.entryIndex].vertices = nullptr;
        m_Entries[(size_t)slot.entryIndex].vertexCount = 0;
    }
    slot = CanvasRendererSlot();
    m_BatchesDirty = true;
    m_HierarchyDirty = true;
}

void Canvas::ClearRenderData()
{
    for (CanvasRendererSlot* slot : m_Slots)
        if (slot != nullptr && slot->canvas == this)
            *slot = CanvasRendererSlot();
    m_Slots.clear_dealloc();
    m_Entries.clear_dealloc();
}

void Canvas::AppendNestedCanvasEntry(Canvas& nested)
{
    CanvasRenderEntry entry;
    RectTransform* rect = nested.GetOwnRectTransform();
    Matrix4x4f localToWorld;
    Matrix4x4SetIdentity(localToWorld);
    Rectf own(0.0f, 0.0f, 0.0f, 0.0f);
    if (rect != nullptr)
    {
        rect->ComputeLocalToWorld(localToWorld);
        own = rect->GetRect();
    }
    // Takes the nested canvas's local space through world space into the root's, the space shared
    // by the whole tree.
    entry.matrix = MultiplyAffine(nested.GetRootMatrix(), localToWorld);
    // Rects may have a negative size, so the ends are put in order: x 10 with width -4 gives 6 to
    // 10.
    entry.boundsMin = Vector3f(std::min(own.x, own.x + own.width), std::min(own.y, own.y + own.height), 0.0f);
    entry.boundsMax = Vector3f(std::max(own.x, own.x + own.width), std::max(own.y, own.y + own.height), 0.0f);
    entry.rect = TransformedCanvasRect(entry.matrix, entry.boundsMin, entry.boundsMax);
    entry.nestedCanvas = true;
    entry.vertexCount = 0;
    // Fixed values for what the collection does not set: they only take part in the order.
    entry.sortKey = (int32_t)m_Entries.size();
    m_Entries.push_back(entry);
}

void Canvas::Collect()
{
    std::vector<CanvasRenderer*> renderers;
    // The renderers are gathered into a list of their own before anything is cleared or
    // registered. The walk doesn't stop at nested canvases, so their renderers turn up too; that
    // is how the position of a nested canvas is discovered.
    if (Transform* own = TransformOf(*this))
    {
        WalkHierarchyPreOrder(*own, [&](Transform& transform) {
            Ormel::GameObject* gameObject = transform.GetGameObject();
            if (gameObject == nullptr)
                return true;
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                if (gameObject->GetComponentClassIDAtIndex(i) == kClassCanvasRenderer)
                    if (Ormel::Component* renderer = gameObject->GetComponentAtIndex(i))
                        renderers.push_back(static_cast<CanvasRenderer*>(renderer));
            return true;
        });
    }

    ClearRenderData();
    // -1 marks a child that no renderer has led to yet; those that are found get 0, 1, 2 and so on
    // below.
    for (Canvas* child : m_ChildCanvases)
        child->m_OrderIndex = -1.0f;
    std::vector<CanvasRenderer*> openMasks;
    int nestedCounter = 0;

    auto encloses = [](CanvasRenderer& mask, CanvasRenderer& renderer) {
        Transform* maskTransform = TransformOf(mask);
        Transform* t = TransformOf(renderer);
        for (t = t != nullptr ? t->GetParent() : nullptr; t != nullptr; t = t->GetParent())
            if (t == maskTransform)
                return true;
        return false;
    };

    for (CanvasRenderer* renderer : renderers)
    {
        // Closes every open mask that isn't an ancestor of this renderer, innermost first. If mask
        // A has child B and is followed by sibling C, the registrations run A, B, the end of A,
        // then C.
        while (!openMasks.empty() && openMasks.back() != renderer)
        {
            if (encloses(*openMasks.back(), *renderer))
                break;
            CanvasRenderer* closed = openMasks.back();
            openMasks.pop_back();
            closed->Register(*this, kCanvasStencilMaskEnd);
        }
        if (renderer->GetIsMask())
            openMasks.push_back(renderer);
        Canvas* nearest = renderer->Register(*this, renderer->GetIsMask() ? kCanvasStencilMask : kCanvasStencilNone);
        // Register's result tells which canvas the renderer belongs to. Only one that belongs to a
        // canvas further down goes on to place a nested entry.
        if (nearest == nullptr || nearest == this)
            continue;
        Canvas* nested = nearest;
        // A renderer may lie several canvases deep, but only the direct child of this canvas gets
        // an entry here; deeper ones are placed when that child collects.
        while (nested->m_ParentCanvas != nullptr && nested->m_ParentCanvas != this)
            nested = nested->m_ParentCanvas;
        // One that overrides sorting is drawn from the root list, not in this canvas's place.
        if (nested->m_OrderIndex == -1.0f && !nested->m_OverrideSorting)
        {
            AppendNestedCanvasEntry(*nested);
            nested->m_OrderIndex = (float)nestedCounter++;
        }
    }
    // Masks still open after the last renderer need their end entries too, or the stencil pairs
    // would be left incomplete.
    while (!openMasks.empty())
    {
        CanvasRenderer* closed = openMasks.back();
        openMasks.pop_back();
        closed->Register(*this, kCanvasStencilMaskEnd);
    }
    // The order matters: the sort uses the order indices assigned above, and the depths follow the
    // sorted child list.
    SortChildCanvases();
    AssignAbsoluteDepths();
    m_BatchesDirty = true;
    m_HierarchyDirty = false;
}

void Canvas::SortChildCanvases()
{
    const bool byLayer = GetRenderMode() != kCanvasScreenSpaceOverlay;
    std::sort(m_ChildCanvases.begin(), m_ChildCanvases.end(), [byLayer](const Canvas* a, const Canvas* b) {
        if (byLayer && a->m_SortingLayerIndex != b->m_SortingLayerIndex)
            return a->m_SortingLayerIndex < b->m_SortingLayerIndex;
        if (a->m_SortingOrder != b->m_SortingOrder)
            return a->m_SortingOrder < b->m_SortingOrder;
        // Tested separately because -1 would otherwise sort before 0 and put the children no
        // renderer led to first instead of last.
        const bool aListed = a->m_OrderIndex != -1.0f;
        const bool bListed = b->m_OrderIndex != -1.0f;
        if (aListed != bListed)
            return aListed;
        return a->m_OrderIndex < b->m_OrderIndex;
    });
}

void Canvas::AssignAbsoluteDepths()
{
    // Numbering restarts from the sorting root, not from this canvas, because a changed number of
    // slots here shifts the depth of everything drawn later in that tree.
    Canvas* sortingRoot = this;
    while (sortingRoot->m_ParentCanvas != nullptr && !sortingRoot->m_OverrideSorting)
        sortingRoot = sortingRoot->m_ParentCanvas;
    int counter = 0;
    sortingRoot->NumberSlots(counter);
}

void Canvas::NumberSlots(int& counter)
{
    size_t nextChild = 0;
    int32_t position = 0;
    for (CanvasRendererSlot* slot : m_Slots)
    {
        if (slot != nullptr)
        {
            // An entry index ahead of the position means that nested entries come before this
            // slot, so that many children are numbered first. With slots at entries 0 and 2 and
            // one child holding three slots, the first slot gets depth 0, the child's get 1 to 3
            // and the second gets 4. Which child fills a gap follows the sorted list.
            while (slot->entryIndex > position && nextChild < m_ChildCanvases.size())
            {
                m_ChildCanvases[nextChild++]->NumberSlots(counter);
                ++position;
            }
            slot->absoluteDepth = counter++;
        }
        // Advances for a null slot as well, because DetachSlot leaves that slot's entry in place.
        ++position;
    }
    while (nextChild < m_ChildCanvases.size())
        m_ChildCanvases[nextChild++]->NumberSlots(counter);
}

bool Canvas::PrepareBatches()
{
    const float alpha = CanvasGetAlpha(*this);
    if (m_HierarchyDirty)
        Collect();
    // Runs after Collect and before the rebuild, so that the batches are built from entries which
    // the pending renderers have already updated.
    GetCanvasRenderingManager().FlushRenderers(*this);
    if (m_BatchesDirty)
    {
        // An alpha of zero or less passes no entries, so the canvas ends up without batches while
        // its entries stay ready for when it becomes visible again.
        CanvasRebuildBatches(m_Entries.data(), alpha > 0.0f ? (int)m_Entries.size() : 0, m_BatchMeshes, alpha);
        m_BatchesDirty = false;
        // The batch meshes feed the cached bounds of this canvas and, through GetBounds, those of
        // every canvas above it.
        for (Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_ParentCanvas)
            canvas->m_BoundsDirty = true;
    }
    return CanvasBatchCount(m_BatchMeshes) > 0;
}

// ---- Stored form ---------------------------------------------------------------------------------

template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, so moving one changes how existing data is
    // read. The scale factor and the reference pixels per unit are not stored and start from the
    // constructor's values.
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", 0x800);
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    // Pads after the run of bools so that the four-byte layer ID starts on an aligned position.
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
}

ORMEL_IMPLEMENT_TRANSFER(Canvas)
} // namespace UI
