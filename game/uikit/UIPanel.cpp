/*
 * Batches the widgets of each panel into draw calls and places these with the panel's transform,
 * clipping and render queue. The first LateUpdate of a frame updates every panel in the shared,
 * depth-sorted list and then hands out render queues in the same order. Within a panel, the
 * matrix, layer and widgets are brought up to date before the draw calls are either rebuilt or
 * refilled. Setters and widget changes leave flags such as mRebuild and mResized, or a frame
 * number of -1, for the next pass to act on. The panel list and the corner array are static, so
 * panels share them.
 */
#include "game/uikit/UIPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIDrawCall.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/SystemInfo.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

brevix::List<UIPanel*>* UIPanel::list;
brevix::Array<float>* UIPanel::mTemp;
brevix::Array<Vector3>* UIPanel::mCorners;
// Frame of the last pass over all panels; -1 matches no frame, so the next LateUpdate runs.
int32_t UIPanel::mUpdateFrame = -1;

namespace
{
bool PanelPresent(OrmelEngine::Object* object)
{
    // Asks the engine's own conversion whether the object exists instead of comparing the pointer
    // with null.
    return OrmelEngine::Object::op_Implicit(object);
}

brevix::List<UIPanel*>* Panels()
{
    // Created at first use, so callers may ask for the list before any panel has been enabled.
    if (UIPanel::list == nullptr)
        UIPanel::list = brevix::List<UIPanel*>::Create();
    return UIPanel::list;
}

brevix::Array<Vector3>* SharedCorners()
{
    // One array serves every panel: the next corner query overwrites it, so a caller must use or
    // copy the values before asking again.
    if (UIPanel::mCorners == nullptr)
        UIPanel::mCorners = brevix::NewArray<Vector3>(4);
    return UIPanel::mCorners;
}

void SortPanels()
{
    Panels()->Sort([](UIPanel* a, UIPanel* b) { return UIPanel::CompareFunc(a, b); });
}

// Starts the short window in which dragged content may be forced visible.
float NextCullTime(float current)
{
    // The first change only stores 0.001, so a single move opens no window. A further change at
    // time 12.0 gives 12.15, and UpdateWidgets compares that with mUpdateTime.
    return current == 0.0f ? 0.001f : RealTime::get_time() + 0.15f;
}
} // namespace

void UIPanel::ctor()
{
    UIRect::ctor();
    showInPanelTool = true;
    cullWhileDragging = true;
    startingRenderQueue = 3000;
    widgets = BetterList<UIWidget*>::Create();
    drawCalls = BetterList<UIDrawCall*>::Create();
    worldToLocal = OrmelEngine::Matrix4x4::get_identity();
    drawCallClipRange = Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    mAlpha = 1.0f;
    mClipRange = Vector4{0.0f, 0.0f, 300.0f, 200.0f};
    mClipSoftness = Vector2{4.0f, 4.0f};
    // No frame or layer equals -1, so the first comparison with either field finds a difference.
    mMatrixFrame = -1;
    mLayer = -1;
}

// ---- Properties -------------------------------------------------------------------------------

void UIPanel::set_depth(int32_t value)
{
    if (mDepth == value)
        return;
    mDepth = value;
    // The list order is the order in which LateUpdate hands out render queues, so a new depth has
    // to be sorted in at once.
    SortPanels();
}

void UIPanel::set_sortingOrder(int32_t value)
{
    if (mSortingOrder == value)
        return;
    mSortingOrder = value;
    // Applied directly, because the existing draw calls can take the new order without a refill.
    UpdateDrawCalls();
}

void UIPanel::set_alpha(float value)
{
    // Clamped before the comparison, so setting 1.5 on a panel that is already at 1 changes
    // nothing.
    const float clamped = OrmelEngine::Mathf::Clamp01(value);
    if (mAlpha == clamped)
        return;
    mAlphaFrameID = -1;
    // Makes UpdateWidgets test every widget's visibility again, since the new alpha can take a
    // widget across its 0.001 limit even when nothing has moved.
    mResized = true;
    mAlpha = clamped;
    SetDirty();
}

int32_t UIPanel::get_nextUnusedDepth()
{
    // INT_MIN stands for an empty list, which yields 0. Otherwise the result lies one above the
    // highest depth and gaps are not reused: depths 0 and 5 give 6.
    int32_t highest = INT_MIN;
    for (UIPanel* p : *Panels())
        highest = std::max(highest, p->get_depth());
    return highest == INT_MIN ? 0 : highest + 1;
}

bool UIPanel::get_usedForUI()
{
    return PanelPresent(mCam) && mCam->get_orthographic();
}

Vector3 UIPanel::get_drawCallOffset()
{
    if (mHalfPixelOffset && PanelPresent(mCam) && mCam->get_orthographic())
    {
        // With a window height of 720 and an orthographic size of 1 the view is 2 units high, so a
        // pixel is 2/720 and m is 1/720, half a pixel. The offset goes left and up.
        const float m = (1.0f / GetWindowSize().y) / mCam->get_orthographicSize();
        return Vector3{-m, m, 0.0f};
    }
    return Vector3{0.0f, 0.0f, 0.0f};
}

void UIPanel::set_clipping(UIDrawCallClipping value)
{
    if (mClipping == value)
        return;
    mResized = true;
    mClipping = value;
    // Drops the matrix cached for this frame, so that the next UpdateTransformMatrix does not keep
    // one made for the old clipping.
    mMatrixFrame = -1;
}

int32_t UIPanel::get_clipCount()
{
    int32_t count = 0;
    // Counts this panel and its ancestors, but only those with SoftClip. A panel without clipping
    // inside two soft-clipped ones gives 2, and its widgets are therefore tested against the panel
    // in UpdateWidgets.
    for (UIPanel* p = this; PanelPresent(p); p = p->mParentPanel)
        if (p->mClipping == UIDrawCallClipping::SoftClip)
            ++count;
    return count;
}

void UIPanel::set_clipOffset(Vector2 value)
{
    // Changes of up to 0.001 on both axes are ignored, so tiny float differences neither
    // invalidate the clipping nor call the listeners.
    if (std::fabs(mClipOffset.x - value.x) <= 0.001f && std::fabs(mClipOffset.y - value.y) <= 0.001f)
        return;
    mClipOffset = value;
    InvalidateClipping();
    if (onClipMove != nullptr)
        onClipMove->Invoke(this);
}

void UIPanel::set_baseClipRegion(Vector4 value)
{
    if (std::fabs(mClipRange.x - value.x) <= 0.001f && std::fabs(mClipRange.y - value.y) <= 0.001f &&
        std::fabs(mClipRange.z - value.z) <= 0.001f && std::fabs(mClipRange.w - value.w) <= 0.001f)
        return;
    mResized = true;
    // Repeated changes, as while dragging, keep pushing the end of the window forward; with
    // cullWhileDragging off, widgets stay visible until it has passed.
    mCullTime = NextCullTime(mCullTime);
    mClipRange = value;
    mMatrixFrame = -1;
    // The scroll view is told after the new range is stored and before the listeners run, so both
    // see the new region.
    if (UIScrollView* sv = get_gameObject()->GetComponent<UIScrollView>(); sv != nullptr)
        sv->CallUpdatePosition();
    if (onClipMove != nullptr)
        onClipMove->Invoke(this);
}

brevix::Array<Vector3>* UIPanel::get_localCorners()
{
    // This method and get_worldCorners call each other, but for opposite cases: without clipping
    // the world corners are the source, with clipping the local ones are. Changing only one of the
    // two conditions would make them recurse without end.
    if (mClipping == UIDrawCallClipping::None)
    {
        brevix::Array<Vector3>* corners = get_worldCorners();
        Transform* wt = get_cachedTransform();
        for (int32_t i = 0; i < 4; ++i)
            (*corners)[i] = wt->InverseTransformPoint((*corners)[i]);
        return corners;
    }
    // The range holds a centre and a full size. The default 0, 0, 300, 200 without an offset gives
    // x from -150 to 150 and y from -100 to 100. Corners run from bottom left to top left, top
    // right and bottom right.
    const float x0 = mClipOffset.x + mClipRange.x - 0.5f * mClipRange.z;
    const float y0 = mClipOffset.y + mClipRange.y - 0.5f * mClipRange.w;
    const float x1 = x0 + mClipRange.z;
    const float y1 = y0 + mClipRange.w;
    brevix::Array<Vector3>* corners = SharedCorners();
    (*corners)[0] = Vector3{x0, y0, 0.0f};
    (*corners)[1] = Vector3{x0, y1, 0.0f};
    (*corners)[2] = Vector3{x1, y1, 0.0f};
    (*corners)[3] = Vector3{x1, y0, 0.0f};
    return corners;
}

brevix::Array<Vector3>* UIPanel::get_worldCorners()
{
    if (mClipping != UIDrawCallClipping::None)
    {
        brevix::Array<Vector3>* corners = get_localCorners();
        Transform* wt = get_cachedTransform();
        // Converted in place, so the shared array holds world positions from here on and the local
        // ones are gone.
        for (int32_t i = 0; i < 4; ++i)
            (*corners)[i] = wt->TransformPoint((*corners)[i]);
        return corners;
    }
    const Vector3 offset = anchorOffset ? get_cachedTransform()->get_position() : Vector3{0.0f, 0.0f, 0.0f};
    if (PanelPresent(mCam))
    {
        brevix::Array<Vector3>* corners = VEXATools::GetWorldCorners(mCam);
        if (anchorOffset)
            for (int32_t i = 0; i < 4; ++i)
                (*corners)[i] = Vector3::op_Addition((*corners)[i], offset);
        return corners;
    }
    // Without a camera the view size is laid around the origin, or around the panel's position
    // when anchorOffset is set.
    const Vector2 size = GetViewSize();
    const float w = size.x * 0.5f, h = size.y * 0.5f;
    brevix::Array<Vector3>* corners = SharedCorners();
    (*corners)[0] = Vector3::op_Addition(Vector3{-w, -h, 0.0f}, offset);
    (*corners)[1] = Vector3::op_Addition(Vector3{-w, h, 0.0f}, offset);
    (*corners)[2] = Vector3::op_Addition(Vector3{w, h, 0.0f}, offset);
    (*corners)[3] = Vector3::op_Addition(Vector3{w, -h, 0.0f}, offset);
    return corners;
}

// ---- Plain operations ---------------------------------------------------------------------------

int32_t UIPanel::CompareFunc(UIPanel* a, UIPanel* b)
{
    // Equal or absent panels compare as 0, so an absent entry does not upset the sort by being
    // read.
    if (a == b || !PanelPresent(a) || !PanelPresent(b))
        return 0;
    if (a->mDepth != b->mDepth)
        return a->mDepth < b->mDepth ? -1 : 1;
    // The instance ID breaks ties between equal depths, so two different panels never compare as
    // equal and their order does not depend on the order in which they were enabled.
    return a->GetInstanceID() < b->GetInstanceID() ? -1 : 1;
}

void UIPanel::SetDirty()
{
    // Dirty draw calls are refilled in the next UpdateSelf; the grouping of widgets into draw
    // calls stays as it is.
    for (int32_t i = 0; i < drawCalls->size; ++i)
        (*drawCalls->buffer)[i]->isDirty = true;
    CallInvalidate(true);
}

void UIPanel::Invalidate(bool includeChildren)
{
    // Forgets the cached alpha, so that CalculateFinalAlpha computes it again even within the same
    // frame.
    mAlphaFrameID = -1;
    UIRect::Invalidate(includeChildren);
}

float UIPanel::CalculateFinalAlpha(int32_t frameID)
{
    // Computed once per frame ID, however many widgets ask. The value is the product up the parent
    // chain: a parent at 0.5 and an own alpha of 0.8 give 0.4.
    if (mAlphaFrameID != frameID)
    {
        mAlphaFrameID = frameID;
        UIRect* above = get_parent();
        finalAlpha = above != nullptr ? above->CallCalculateFinalAlpha(frameID) * mAlpha : mAlpha;
    }
    return finalAlpha;
}

void UIPanel::Refresh()
{
    mRebuild = true;
    // Any panel's LateUpdate updates the whole list, so the first one will do. If this frame's
    // pass has already run, the call returns at once and mRebuild waits for the next pass.
    if (Panels()->get_Count() > 0)
        Panels()->get_Item(0)->LateUpdate();
}

void UIPanel::AddWidget(UIWidget* w)
{
    // UpdateSelf refreshes the scrollbars for this, after the widgets and draw calls have been
    // updated.
    mUpdateScroll = true;
    if (widgets->size == 0)
        widgets->Add(w);
    else if (UIWidget::PanelCompareFunc(w, (*widgets->buffer)[0]) == -1)
        widgets->Insert(0, w);
    else
    {
        // Searches from the end for the last widget that the new one does not sort before and
        // inserts behind it, so widgets that compare equal keep the order in which they were
        // added. The check of the first entry above guarantees that such a place exists.
        for (int32_t i = widgets->size; i > 0;)
        {
            if (UIWidget::PanelCompareFunc(w, (*widgets->buffer)[--i]) == -1)
                continue;
            widgets->Insert(i + 1, w);
            break;
        }
    }
    FindDrawCall(w);
}

void UIPanel::RemoveWidget(UIWidget* w)
{
    if (!widgets->Remove(w) || w->drawCall == nullptr)
        return;
    const int32_t depth = w->get_depth();
    // A widget at the edge of the depth range may have defined that range, so the draw calls are
    // rebuilt. From a range of 2 to 5, removing depth 5 rebuilds, while removing depth 3 only
    // refills this draw call.
    if (depth == w->drawCall->depthStart || depth == w->drawCall->depthEnd)
        mRebuild = true;
    w->drawCall->isDirty = true;
    w->drawCall = nullptr;
}

void UIPanel::SortWidgets()
{
    mSortWidgets = false;
    std::sort(&(*widgets->buffer)[0], &(*widgets->buffer)[0] + widgets->size,
              [](UIWidget* a, UIWidget* b) { return UIWidget::PanelCompareFunc(a, b) < 0; });
}

UIDrawCall* UIPanel::FindDrawCall(UIWidget* w)
{
    OrmelEngine::Material* mat = w->CallGetMaterial();
    OrmelEngine::Texture* tex = w->CallGetMainTexture();
    const int32_t depth = w->get_depth();
    for (int32_t i = 0; i < drawCalls->size; ++i)
    {
        UIDrawCall* dc = (*drawCalls->buffer)[i];
        // A draw call also covers the free depths up to its neighbours. With ranges 0 to 3, 5 to 8
        // and 12 to 15, the middle one accepts 4 to 11. Depth 4 suits the first one too, and the
        // first match decides.
        const int32_t from = i == 0 ? INT_MIN : (*drawCalls->buffer)[i - 1]->depthEnd + 1;
        const int32_t to = i + 1 == drawCalls->size ? INT_MAX : (*drawCalls->buffer)[i + 1]->depthStart - 1;
        if (from > depth || to < depth)
            continue;
        if (dc->get_baseMaterial() == mat && dc->get_mainTexture() == tex)
        {
            // An invisible widget gets no draw call and causes no rebuild; UpdateWidgets looks for
            // one again when its geometry changes.
            if (!w->get_isVisible())
                return nullptr;
            w->drawCall = dc;
            if (w->get_hasVertices())
                dc->isDirty = true;
            return dc;
        }
        // Another material or texture at this depth means the draw call would have to be split,
        // which only a full rebuild does.
        mRebuild = true;
        return nullptr;
    }
    mRebuild = true;
    return nullptr;
}

namespace
{
void WriteWidget(UIPanel* panel, UIWidget* w, UIDrawCall* dc)
{
    if (panel->generateNormals)
        w->WriteToBuffers(dc->verts, dc->uvs, dc->cols, dc->norms, dc->tans);
    else
        w->WriteToBuffers(dc->verts, dc->uvs, dc->cols, nullptr, nullptr);
}
} // namespace

void UIPanel::FillAllDrawCalls()
{
    // A rebuild starts from nothing: the old draw calls are destroyed before the widgets, in their
    // list order, are grouped again.
    for (int32_t i = 0; i < drawCalls->size; ++i)
        UIDrawCall::Destroy((*drawCalls->buffer)[i]);
    drawCalls->Clear();

    UIDrawCall* current = nullptr;
    OrmelEngine::Material* mat = nullptr;
    OrmelEngine::Texture* tex = nullptr;
    OrmelEngine::Shader* sdr = nullptr;
    for (int32_t i = 0; i < widgets->size; ++i)
    {
        UIWidget* w = (*widgets->buffer)[i];
        if (!w->get_isVisible() || !w->get_hasVertices())
        {
            // Cleared because the draw call it pointed to has just been destroyed.
            w->drawCall = nullptr;
            continue;
        }
        OrmelEngine::Material* m = w->CallGetMaterial();
        OrmelEngine::Texture* t = w->CallGetMainTexture();
        OrmelEngine::Shader* s = w->CallGetShader();
        // Only neighbouring widgets share a draw call, which keeps the drawing order. Materials A,
        // A, B, A give three draw calls, not two.
        if (mat != m || tex != t || sdr != s)
        {
            // A batch without vertices stays current for the next material.
            if (current != nullptr && current->verts->size != 0)
            {
                drawCalls->Add(current);
                current->UpdateGeometry();
                current = nullptr;
            }
            mat = m;
            tex = t;
            sdr = s;
        }
        // A widget without material, texture and shader has nothing to be drawn with and is passed
        // over.
        if (!PanelPresent(mat) && !PanelPresent(tex) && !PanelPresent(sdr))
            continue;
        if (current == nullptr)
        {
            current = UIDrawCall::Create(this, mat, tex, sdr);
            current->depthStart = w->get_depth();
            current->depthEnd = current->depthStart;
            current->panel = this;
        }
        else
        {
            // The range grows with each widget added, as FindDrawCall and RemoveWidget rely on it
            // covering them all.
            current->depthStart = std::min(current->depthStart, w->get_depth());
            current->depthEnd = std::max(current->depthEnd, w->get_depth());
        }
        w->drawCall = current;
        WriteWidget(this, w, current);
    }
    // No change of material follows the last batch, so it is added here.
    if (current != nullptr && current->verts->size != 0)
    {
        drawCalls->Add(current);
        current->UpdateGeometry();
    }
}

bool UIPanel::FillDrawCall(UIDrawCall* dc)
{
    if (!PanelPresent(dc))
        return false;
    // Cleared before filling, so a change flagged while the widgets write their data is kept for
    // the next pass.
    dc->isDirty = false;
    for (int32_t i = 0; i < widgets->size;)
    {
        UIWidget* w = (*widgets->buffer)[i];
        if (!PanelPresent(w))
        {
            // The index stays put after a removal, because the next widget has moved into this
            // slot.
            widgets->RemoveAt(i);
            continue;
        }
        if (w->drawCall == dc)
        {
            if (w->get_isVisible() && w->get_hasVertices())
                WriteWidget(this, w, dc);
            else
                w->drawCall = nullptr;
        }
        ++i;
    }
    // False tells UpdateSelf to destroy the draw call and take it out of the list, as nothing is
    // left to draw.
    if (dc->verts->size == 0)
        return false;
    dc->UpdateGeometry();
    return true;
}

void UIPanel::UpdateDrawCalls()
{
    Transform* trans = get_cachedTransform();
    const bool isUI = get_usedForUI();
    if (mClipping != UIDrawCallClipping::None)
    {
        drawCallClipRange = get_finalClipRegion();
        // The draw calls take half sizes: a region 300 wide is passed on as 150. A size of zero
        // falls back to half the screen below.
        drawCallClipRange.z *= 0.5f;
        drawCallClipRange.w *= 0.5f;
    }
    else
        drawCallClipRange = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    if (drawCallClipRange.z == 0.0f)
        drawCallClipRange.z = static_cast<float>(OrmelEngine::Screen::get_width()) * 0.5f;
    if (drawCallClipRange.w == 0.0f)
        drawCallClipRange.w = static_cast<float>(OrmelEngine::Screen::get_height()) * 0.5f;
    if (mHalfPixelOffset)
    {
        drawCallClipRange.x -= 0.5f;
        drawCallClipRange.y += 0.5f;
    }

    Vector3 pos;
    if (isUI)
    {
        Transform* parent = trans->get_parent();
        pos = trans->get_localPosition();
        if (PanelPresent(parent))
        {
            // The local position is rounded to whole units and the remainder moved into the clip
            // range, so the clip edge does not jump. At x 10.3 the draw calls sit at 10 and the
            // clip centre shifts by 0.3.
            const float x = static_cast<float>(OrmelEngine::Mathf::RoundToInt(pos.x));
            const float y = static_cast<float>(OrmelEngine::Mathf::RoundToInt(pos.y));
            drawCallClipRange.x += pos.x - x;
            drawCallClipRange.y += pos.y - y;
            pos = parent->TransformPoint(Vector3{x, y, pos.z});
        }
        pos = Vector3::op_Addition(pos, get_drawCallOffset());
    }
    else
        pos = trans->get_position();

    const OrmelEngine::Quaternion rot = trans->get_rotation();
    const Vector3 scale = trans->get_lossyScale();
    for (int32_t i = 0; i < drawCalls->size; ++i)
    {
        UIDrawCall* dc = (*drawCalls->buffer)[i];
        Transform* t = dc->get_cachedTransform();
        t->set_position(pos);
        t->set_rotation(rot);
        t->set_localScale(scale);
        // Explicit puts all draw calls of the panel on one queue. Otherwise each gets the next
        // number, so later ones draw over earlier ones.
        dc->set_renderQueue(renderQueue == RenderQueue::Explicit ? startingRenderQueue : startingRenderQueue + i);
        dc->alwaysOnScreen = alwaysOnScreen && (mClipping == UIDrawCallClipping::None ||
                                                mClipping == UIDrawCallClipping::ConstrainButDontClip);
        dc->set_sortingOrder(mSortingOrder);
    }
}

void UIPanel::UpdateSelf()
{
    // Taken first, since UpdateWidgets compares it with mCullTime.
    mUpdateTime = RealTime::get_time();
    UpdateTransformMatrix();
    UpdateLayers();
    UpdateWidgets();
    // Read only after UpdateWidgets, which can ask for a rebuild through FindDrawCall. A rebuild
    // replaces every draw call, so the dirty ones need no separate refill.
    if (mRebuild)
    {
        mRebuild = false;
        FillAllDrawCalls();
    }
    else
    {
        for (int32_t i = 0; i < drawCalls->size;)
        {
            UIDrawCall* dc = (*drawCalls->buffer)[i];
            if (dc->isDirty && !FillDrawCall(dc))
            {
                UIDrawCall::Destroy(dc);
                drawCalls->RemoveAt(i);
                continue;
            }
            ++i;
        }
    }
    if (mUpdateScroll)
    {
        mUpdateScroll = false;
        if (UIScrollView* sv = get_gameObject()->GetComponent<UIScrollView>(); sv != nullptr)
            sv->CallUpdateScrollbars();
    }
}

namespace
{
OrmelEngine::Camera* CameraForLayer(int32_t layer)
{
    if (UICamera* uic = UICamera::FindCameraForLayer(layer); uic != nullptr)
        return uic->get_cachedCamera();
    return VEXATools::FindCameraForLayer(layer);
}
} // namespace

void UIPanel::UpdateLayers()
{
    const int32_t layer = get_cachedGameObject()->get_layer();
    if (mLayer == layer)
        return;
    mLayer = layer;
    mCam = CameraForLayer(mLayer);
    // Children and draw calls follow the panel to its new layer, so that the camera found for that
    // layer renders them.
    VEXATools::SetChildLayer(get_cachedTransform(), mLayer);
    for (int32_t i = 0; i < drawCalls->size; ++i)
        (*drawCalls->buffer)[i]->get_gameObject()->set_layer(mLayer);
}

void UIPanel::UpdateWidgets()
{
    const bool forced = !cullWhileDragging && mCullTime > mUpdateTime;
    if (forced != mForced)
    {
        mForced = forced;
        // Entering or leaving the forced state affects every widget, including those that have not
        // moved, so all of them are tested again.
        mResized = true;
    }
    const bool clipped = get_clipCount() != 0;
    bool changed = false;
    const int32_t frame = OrmelEngine::Time::get_frameCount();
    for (int32_t i = 0; i < widgets->size; ++i)
    {
        UIWidget* w = (*widgets->buffer)[i];
        if (w->panel != this || !w->get_enabled())
            continue;
        // UpdateTransform stands first so that it runs for every widget even when mResized is set;
        // the other way round, the short circuit would skip it.
        if (w->UpdateTransform(frame) || mResized)
        {
            const bool visibleByAlpha = forced || w->CalculateCumulativeAlpha(frame) > 0.001f;
            const bool visibleByPanel = forced || (clipped || w->hideIfOffScreen ? IsVisible(w) : true);
            w->UpdateVisibility(visibleByAlpha, visibleByPanel);
        }
        if (w->UpdateGeometry(frame))
        {
            changed = true;
            // With a rebuild already pending there is no need to mark or search for a draw call.
            // FindDrawCall may itself set the flag, which ends the search for the remaining
            // widgets.
            if (!mRebuild)
            {
                if (w->drawCall != nullptr)
                    w->drawCall->isDirty = true;
                else
                    FindDrawCall(w);
            }
        }
    }
    if (changed && onGeometryUpdated != nullptr)
        onGeometryUpdated->Invoke();
    // Cleared only after the loop, so that every widget has seen the flag.
    mResized = false;
}

void UIPanel::FindParent()
{
    Transform* parent = get_cachedTransform()->get_parent();
    // The search begins at the parent's object, so a panel can't end up as its own parent.
    mParentPanel = PanelPresent(parent) ? VEXATools::FindInParents<UIPanel>(parent->get_gameObject()) : nullptr;
}

void UIPanel::ParentHasChanged()
{
    UIRect::ParentHasChanged();
    FindParent();
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void UIPanel::Awake()
{
    mGo = get_gameObject();
    mTrans = get_transform();
    using OrmelEngine::RuntimePlatform;
    const RuntimePlatform platform = OrmelEngine::Application::get_platform();
    // Settled once, as the platform does not change while running; get_drawCallOffset and
    // UpdateDrawCalls read it every time.
    mHalfPixelOffset = (platform == RuntimePlatform::WindowsPlayer || platform == RuntimePlatform::XBOX360 ||
                        platform == RuntimePlatform::WindowsWebPlayer || platform == RuntimePlatform::WindowsEditor) &&
                       OrmelEngine::SystemInfo::get_graphicsShaderLevel() < 40;
}

void UIPanel::OnEnable()
{
    mRebuild = true;
    mAlphaFrameID = -1;
    mMatrixFrame = -1;
    // Finds the layer and camera before the base class runs, because OnInit reads mCam.
    OnStart();
    UIRect::OnEnable();
    // Reset once more, so that a matrix computed during the base call is not kept.
    mMatrixFrame = -1;
}

void UIPanel::OnStart()
{
    mLayer = get_cachedGameObject()->get_layer();
    mCam = CameraForLayer(mLayer);
}

void UIPanel::OnInit()
{
    UIRect::OnInit();
    if (get_gameObject()->GetComponent<OrmelEngine::Rigidbody>() == nullptr && PanelPresent(mCam))
    {
        UICamera* uic = mCam->get_gameObject()->GetComponent<UICamera>();
        if (uic != nullptr && static_cast<int32_t>(uic->eventType) < 2)
        {
            auto* rb = get_gameObject()->AddComponent<OrmelEngine::Rigidbody>();
            // Kinematic and without gravity, so that physics does not move the panel.
            rb->set_isKinematic(true);
            rb->set_useGravity(false);
        }
    }
    FindParent();
    mRebuild = true;
    mAlphaFrameID = -1;
    mMatrixFrame = -1;
    // A second entry would update the panel twice in each pass.
    if (!Panels()->Contains(this))
        Panels()->Add(this);
    SortPanels();
}

void UIPanel::OnDisable()
{
    for (int32_t i = 0; i < drawCalls->size; ++i)
        if (UIDrawCall* dc = (*drawCalls->buffer)[i]; PanelPresent(dc))
            UIDrawCall::Destroy(dc);
    drawCalls->Clear();
    Panels()->Remove(this);
    mAlphaFrameID = -1;
    mMatrixFrame = -1;
    if (Panels()->get_Count() == 0)
    {
        UIDrawCall::ReleaseAll();
        // Lets a panel enabled later in this same frame still run a pass.
        mUpdateFrame = -1;
    }
    UIRect::OnDisable();
}

void UIPanel::LateUpdate()
{
    const int32_t frame = OrmelEngine::Time::get_frameCount();
    // Each enabled panel gets this call, but only the first in a frame does the work, for all of
    // them.
    if (mUpdateFrame == frame)
        return;
    mUpdateFrame = frame;
    brevix::List<UIPanel*>* panels = Panels();
    // All panels are updated before any queue is assigned, since the queues depend on the final
    // number of draw calls. The count is read on each step, so a list that changes during the loop
    // is not overrun.
    for (int32_t i = 0; i < panels->get_Count(); ++i)
        panels->get_Item(i)->UpdateSelf();
    int32_t rq = 3000;
    for (int32_t i = 0; i < panels->get_Count(); ++i)
    {
        UIPanel* p = panels->get_Item(i);
        const int32_t count = p->drawCalls->size;
        switch (p->renderQueue)
        {
        case RenderQueue::Automatic:
            // An automatic panel with 3 draw calls takes 3000 to 3002, and the next one starts at
            // 3003.
            p->startingRenderQueue = rq;
            p->UpdateDrawCalls();
            rq += count;
            break;
        case RenderQueue::StartAt:
            p->UpdateDrawCalls();
            if (count != 0)
                rq = std::max(rq, p->startingRenderQueue + count);
            break;
        case RenderQueue::Explicit:
            p->UpdateDrawCalls();
            // All its draw calls share one queue, so just that single number is taken.
            if (count != 0)
                rq = std::max(rq, p->startingRenderQueue + 1);
            break;
        }
    }
}
} // namespace Game
