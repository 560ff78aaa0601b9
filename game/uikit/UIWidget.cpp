/*
 * Keeps a rectangular widget's size, pivot, anchors, colour and panel membership in step and turns
 * its contents into geometry for its panel. Setters and anchoring raise mChanged when the contents
 * need refilling and mMoved when the placement is stale. UpdateTransform looks for movement, then
 * UpdateGeometry consumes both flags, refilling or only re-transforming the geometry that
 * WriteToBuffers passes on. The corner and side queries share the array mCorners, so a result
 * holds only until the next query. Methods that a subclass may replace are called through the Call
 * wrappers, which rely on the names registered at the end.
 */
#include "game/uikit/UIWidget.h"

#include <cmath>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/FastCalls.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Mathf;
using OrmelEngine::Object;
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

namespace
{
inline bool Alive(Object* object)
{
    return ObjectExists(object);
}

// Halves go upward on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2.
float Snap(float v)
{
    return std::floor(v + 0.5f);
}

// Saves the square root, so callers must compare against a squared limit: 0.000001 stands for a
// distance of 0.001.
float SquaredDistance(Vector3 a, Vector3 b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

// a·(1 - f) + b·f, not clamped.
float Unclamped(float a, float b, float f)
{
    // Anchors may lie outside their target, so f can leave 0 to 1: between 0 and 100, an f of 1.2
    // gives 120.
    return a * (1.0f - f) + b * f;
}

// The name comes from the object's runtime class, so the message points at the subclass in use and
// not at UIWidget.
[[noreturn]] void RaiseNoSetter(UIWidget* widget, const char* what)
{
    brevix::Raise(brevix::NotImplementedException::StaticClass(), widget->klass->name + " has no " + what + " setter");
}

// Rounds down to an even number, below zero too: 5 becomes 4 and -5 becomes -6. A centred widget
// needs an even size for both edges to lie a whole number of units from its pivot.
int32_t EvenDown(int32_t value)
{
    return value - (value & 1);
}
} // namespace

void UIWidget::ctor()
{
    UIRect::ctor();
    mColor = OrmelEngine::Color{1, 1, 1, 1};
    mPivot = UIWidgetPivot::Center;
    mWidth = 100;
    mHeight = 100;
    aspectRatio = 1.0f;
    geometry = UIGeometry::Create();
    fillGeometry = true;
    mPlayMode = true;
    mDrawRegion = Vector4{0, 0, 1, 1};
    mIsVisibleByAlpha = true;
    mIsVisibleByPanel = true;
    mIsInFront = true;
    // Allocated once and overwritten by the corner and side queries, which spares them an
    // allocation per call. Callers must copy what they want to keep.
    mCorners = brevix::NewArray<Vector3>(4);
    // No frame has the number -1, so the first request in any frame finds the cached alpha, and
    // likewise the matrix, out of date.
    mAlphaFrameID = -1;
    mMatrixFrame = -1;
}

// ---- Properties --------------------------------------------------------------------------------

void UIWidget::set_color(OrmelEngine::Color value)
{
    if (mColor != value)
    {
        // Compared before mColor is overwritten. Only alpha reaches the children, which multiply
        // their own by their parent's; a change of red, green or blue concerns this widget alone.
        const bool alphaChanged = mColor.a != value.a;
        mColor = value;
        CallInvalidate(alphaChanged);
    }
}

void UIWidget::set_alpha(float value)
{
    if (mColor.a != value)
    {
        mColor.a = value;
        CallInvalidate(true);
    }
}

// Raises the value to the minimum width, then stores it directly or, on a horizontally anchored
// widget, shifts the edges through AdjustWidget. The call has no effect under BasedOnHeight, where
// the width follows from the height.
void UIWidget::set_width(int32_t value)
{
    const int32_t min = CallMinWidth();
    if (value < min)
        value = min;
    if (mWidth == value || keepAspectRatio == UIWidgetAspectRatioSource::BasedOnHeight)
        return;
    if (!CallIsAnchoredHorizontally())
    {
        SetDimensions(value, mHeight);
        return;
    }
    const bool left = Alive(leftAnchor->target), right = Alive(rightAnchor->target);
    if (left && right)
    {
        // With both edges anchored, the pivot decides which one stays. Going from 100 to 130, a
        // left pivot moves the right edge by 30 and a right pivot moves the left edge by -30.
        if (mPivot == UIWidgetPivot::TopLeft || mPivot == UIWidgetPivot::Left || mPivot == UIWidgetPivot::BottomLeft)
            VEXAMath::AdjustWidget(this, 0, 0, static_cast<float>(value - mWidth), 0);
        else if (mPivot == UIWidgetPivot::TopRight || mPivot == UIWidgetPivot::Right ||
                 mPivot == UIWidgetPivot::BottomRight)
            VEXAMath::AdjustWidget(this, static_cast<float>(mWidth - value), 0, 0, 0);
        else
        {
            // Any other pivot shares the change between both edges, and an even difference keeps
            // the halves whole. From 100 to 105 the difference 5 becomes 4 and each edge moves out
            // by 2; from 100 to 101 it becomes 0 and nothing moves.
            const int32_t diff = EvenDown(value - mWidth);
            if (diff != 0)
                VEXAMath::AdjustWidget(this, -diff * 0.5f, 0, diff * 0.5f, 0);
        }
    }
    else if (left)
        VEXAMath::AdjustWidget(this, 0, 0, static_cast<float>(value - mWidth), 0);
    else
        VEXAMath::AdjustWidget(this, static_cast<float>(mWidth - value), 0, 0, 0);
}

// The vertical counterpart of set_width: a bottom pivot holds the bottom edge, a top pivot the top
// edge, and others split an even difference. It has no effect under BasedOnWidth, where the height
// follows from the width.
void UIWidget::set_height(int32_t value)
{
    const int32_t min = CallMinHeight();
    if (value < min)
        value = min;
    if (mHeight == value || keepAspectRatio == UIWidgetAspectRatioSource::BasedOnWidth)
        return;
    if (!CallIsAnchoredVertically())
    {
        SetDimensions(mWidth, value);
        return;
    }
    const bool bottom = Alive(bottomAnchor->target), top = Alive(topAnchor->target);
    if (bottom && top)
    {
        if (mPivot == UIWidgetPivot::BottomLeft || mPivot == UIWidgetPivot::Bottom || mPivot == UIWidgetPivot::BottomRight)
            VEXAMath::AdjustWidget(this, 0, 0, 0, static_cast<float>(value - mHeight));
        else if (mPivot == UIWidgetPivot::TopLeft || mPivot == UIWidgetPivot::Top || mPivot == UIWidgetPivot::TopRight)
            VEXAMath::AdjustWidget(this, 0, static_cast<float>(mHeight - value), 0, 0);
        else
        {
            const int32_t diff = EvenDown(value - mHeight);
            if (diff != 0)
                VEXAMath::AdjustWidget(this, 0, -diff * 0.5f, 0, diff * 0.5f);
        }
    }
    else if (bottom)
        VEXAMath::AdjustWidget(this, 0, 0, 0, static_cast<float>(value - mHeight));
    else
        VEXAMath::AdjustWidget(this, 0, static_cast<float>(mHeight - value), 0, 0);
}

// Changes the pivot while keeping the rectangle in place: measures the same corner before and
// after the change and moves the transform by the difference.
void UIWidget::set_pivot(UIWidgetPivot value)
{
    if (mPivot == value)
        return;
    // Must be a copy of the element. The second query refills the same array, so a kept array
    // pointer would make both corners equal and the correction zero.
    const Vector3 before = (*get_worldCorners())[0];
    mPivot = value;
    mChanged = true;
    const Vector3 after = (*get_worldCorners())[0];
    Transform* t = get_cachedTransform();
    Vector3 pos = t->get_position();
    // A shift in world x and y can alter the local z under a rotated parent, so the old local z is
    // kept here and put back below.
    const float z = t->get_localPosition().z;
    pos.x += before.x - after.x;
    pos.y += before.y - after.y;
    t->set_position(pos);
    pos = t->get_localPosition();
    // Rounding to whole local units can leave the rectangle up to half a unit from where it was.
    pos.x = static_cast<float>(Mathf::RoundToInt(pos.x));
    pos.y = static_cast<float>(Mathf::RoundToInt(pos.y));
    pos.z = z;
    t->set_localPosition(pos);
}

// Unlike set_pivot, leaves the transform alone, so the rectangle shifts around it. When the
// horizontal offset goes from 0.5 to 0, the left edge of a 100 wide widget goes from -50 to 0 in
// local space.
void UIWidget::set_rawPivot(UIWidgetPivot value)
{
    if (mPivot == value)
        return;
    mPivot = value;
    if (autoResizeBoxCollider)
        ResizeCollider();
    CallMarkAsChanged();
}

Vector2 UIWidget::get_pivotOffset()
{
    return VEXAMath::GetPivotOffset(mPivot);
}

// The widget leaves its panel under the old depth and rejoins under the new one, because depth is
// the first key of PanelCompareFunc and must not change while the panel lists the widget. Outside
// play mode the panel is sorted and its draw calls rebuilt at once.
void UIWidget::set_depth(int32_t value)
{
    if (mDepth == value)
        return;
    if (panel != nullptr)
        panel->RemoveWidget(this);
    mDepth = value;
    if (panel != nullptr)
    {
        panel->AddWidget(this);
        if (!OrmelEngine::Application::get_isPlaying())
        {
            panel->SortWidgets();
            panel->RebuildAllDrawCalls();
        }
    }
}

int32_t UIWidget::get_raycastDepth()
{
    if (panel == nullptr)
        CreatePanel();
    // Panel depth dominates: a widget at depth 15 in a panel of depth 2 gets 2015. Widget depths
    // from 0 to 999 keep neighbouring panels apart. Without a panel the widget's own depth stands
    // alone.
    return panel != nullptr ? mDepth + panel->get_depth() * 1000 : mDepth;
}

void UIWidget::set_drawRegion(Vector4 value)
{
    // The vectors' own inequality (the squared distance against its threshold), worked out here:
    // the bars set their region every frame they move.
    const float dx = mDrawRegion.x - value.x, dy = mDrawRegion.y - value.y;
    const float dz = mDrawRegion.z - value.z, dw = mDrawRegion.w - value.w;
    // Written as a negated less-than so that a region containing NaN counts as different and is
    // stored.
    if (!(dx * dx + dy * dy + dz * dz + dw * dw < OrmelEngine::kSqrEqualityThreshold))
    {
        mDrawRegion = value;
        if (autoResizeBoxCollider)
            ResizeCollider();
        CallMarkAsChanged();
    }
}

// Reads the finalAlpha left by the last update and does not recompute it, so the answer is only as
// fresh as that. The 0.001 limit matches the one in Invalidate and UpdateGeometry.
bool UIWidget::get_isVisible()
{
    return mIsVisibleByPanel && mIsVisibleByAlpha && mIsInFront && finalAlpha > 0.001f && VEXATools::GetActive(this);
}

// Gives the edges in local space, where the pivot is the origin. A 100 by 40 widget with pivot
// offset (0.5, 0) spans -50 to 50 across and 0 to 40 up.
void UIWidget::Corners(float& x0, float& y0, float& x1, float& y1)
{
    const Vector2 offset = get_pivotOffset();
    const float w = static_cast<float>(mWidth), h = static_cast<float>(mHeight);
    x0 = -offset.x * w;
    y0 = -offset.y * h;
    x1 = x0 + w;
    y1 = y0 + h;
}

// The order is bottom left, top left, top right, bottom right. Elements 0 and 2 are therefore
// opposite corners, which get_localSize, get_localCenter and set_pivot count on.
brevix::Array<Vector3>* UIWidget::get_localCorners()
{
    float x0, y0, x1, y1;
    Corners(x0, y0, x1, y1);
    (*mCorners)[0] = Vector3{x0, y0, 0};
    (*mCorners)[1] = Vector3{x0, y1, 0};
    (*mCorners)[2] = Vector3{x1, y1, 0};
    (*mCorners)[3] = Vector3{x1, y0, 0};
    return mCorners;
}

Vector2 UIWidget::get_localSize()
{
    brevix::Array<Vector3>* corners = get_localCorners();
    return Vector2{(*corners)[2].x - (*corners)[0].x, (*corners)[2].y - (*corners)[0].y};
}

Vector3 UIWidget::get_localCenter()
{
    brevix::Array<Vector3>* corners = get_localCorners();
    return Vector3::Lerp((*corners)[0], (*corners)[2], 0.5f);
}

// Same order as get_localCorners and the same array, so calling one overwrites the result of the
// other.
brevix::Array<Vector3>* UIWidget::get_worldCorners()
{
    float x0, y0, x1, y1;
    Corners(x0, y0, x1, y1);
    Transform* t = get_cachedTransform();
    (*mCorners)[0] = t->TransformPoint(x0, y0, 0);
    (*mCorners)[1] = t->TransformPoint(x0, y1, 0);
    (*mCorners)[2] = t->TransformPoint(x1, y1, 0);
    (*mCorners)[3] = t->TransformPoint(x1, y0, 0);
    return mCorners;
}

// Goes through get_localCenter, so mCorners holds local corners afterwards, not world ones.
Vector3 UIWidget::get_worldCenter()
{
    return get_cachedTransform()->TransformPoint(get_localCenter());
}

// Returns left, bottom, right and top of the part of the rectangle that mDrawRegion selects.
// Across a 100 wide, centred widget, region x 0.25 and z 0.75 give -25 and 25. Region values of
// exactly 0 or 1 at the outer edges take the edge itself, without interpolation.
Vector4 UIWidget::get_drawingDimensions()
{
    float x0, y0, x1, y1;
    Corners(x0, y0, x1, y1);
    return Vector4{mDrawRegion.x == 0.0f ? x0 : Mathf::Lerp(x0, x1, mDrawRegion.x),
                   mDrawRegion.y == 0.0f ? y0 : Mathf::Lerp(y0, y1, mDrawRegion.y),
                   mDrawRegion.z == 1.0f ? x1 : Mathf::Lerp(x0, x1, mDrawRegion.z),
                   mDrawRegion.w == 1.0f ? y1 : Mathf::Lerp(y0, y1, mDrawRegion.w)};
}

// This class holds no material of its own to assign, so the setter raises, as do those for texture
// and shader. All three are registered as virtual, which lets a subclass supply a working one.
void UIWidget::set_material(OrmelEngine::Material*)
{
    RaiseNoSetter(this, "material");
}

OrmelEngine::Texture* UIWidget::get_mainTexture()
{
    // Fetched through the wrapper so that a subclass's material is the one asked. Without a live
    // material the result is null.
    OrmelEngine::Material* material = CallGetMaterial();
    return Alive(material) ? material->get_mainTexture() : nullptr;
}

void UIWidget::set_mainTexture(OrmelEngine::Texture*)
{
    RaiseNoSetter(this, "mainTexture");
}

OrmelEngine::Shader* UIWidget::get_shader()
{
    OrmelEngine::Material* material = CallGetMaterial();
    return Alive(material) ? material->get_shader() : nullptr;
}

void UIWidget::set_shader(OrmelEngine::Shader*)
{
    RaiseNoSetter(this, "shader");
}

bool UIWidget::get_hasBoxCollider()
{
    OrmelEngine::Component* collider = get_collider();
    // Compares the exact class name, so a collider of any other class, derived ones included,
    // falls through to the 2D lookup.
    if (Alive(collider) && collider->klass->name == "BoxCollider")
        return true;
    return Alive(get_gameObject()->GetComponent(brevix::Intern(u"BoxCollider2D")));
}

// ---- Resizing and placing ----------------------------------------------------------------------

void UIWidget::SetDimensions(int32_t w, int32_t h)
{
    // An unchanged size stops here, so repeated calls neither mark the widget nor touch its
    // collider.
    if (mWidth == w && mHeight == h)
        return;
    mWidth = w;
    mHeight = h;
    // In Free mode the size sets the ratio, so 200 by 100 stores 2. Otherwise the stored ratio
    // overrides one side: under BasedOnWidth, a width of 300 with ratio 2 makes the height 150,
    // whatever h was passed.
    if (keepAspectRatio == UIWidgetAspectRatioSource::Free)
    {
        // A height of 0 has no ratio: the previous one stays.
        if (h != 0)
            aspectRatio = static_cast<float>(w) / static_cast<float>(h);
    }
    else if (keepAspectRatio == UIWidgetAspectRatioSource::BasedOnWidth)
    {
        // A zero, infinite or NaN quotient source must not reach the integer conversion; in that
        // case the height passed in stays.
        if (aspectRatio != 0.0f && std::isfinite(mWidth / aspectRatio))
            mHeight = Mathf::RoundToInt(mWidth / aspectRatio);
    }
    else if (keepAspectRatio == UIWidgetAspectRatioSource::BasedOnHeight)
    {
        if (std::isfinite(mHeight * aspectRatio))
            mWidth = Mathf::RoundToInt(mHeight * aspectRatio);
    }
    // A resize leaves the transform's own changed flag alone, so mMoved is raised here for
    // UpdateTransform to report it and invoke onChange.
    mMoved = true;
    if (autoResizeBoxCollider)
        ResizeCollider();
    CallMarkAsChanged();
}

// Takes the lower left corner and size in the parent's space and finds where the pivot falls. With
// x 10, width 101 and offset 0.5, the pivot lands at 60.5 and snaps to 61, the width drops to 100,
// and the edges lie at 11 and 111.
void UIWidget::SetRect(float x, float y, float width, float height)
{
    const Vector2 po = get_pivotOffset();
    const float fx = Mathf::Lerp(x, x + width, po.x);
    const float fy = Mathf::Lerp(y, y + height, po.y);
    int32_t fw = static_cast<int32_t>(std::floor(width + 0.5f));
    int32_t fh = static_cast<int32_t>(std::floor(height + 0.5f));
    if (po.x == 0.5f)
        fw = EvenDown(fw);
    if (po.y == 0.5f)
        fh = EvenDown(fh);
    Transform* t = get_cachedTransform();
    Vector3 pos = t->get_localPosition();
    pos.x = Snap(fx);
    pos.y = Snap(fy);
    if (fw < CallMinWidth())
        fw = CallMinWidth();
    if (fh < CallMinHeight())
        fh = CallMinHeight();
    t->set_localPosition(pos);
    set_width(fw);
    set_height(fh);
    // The next OnAnchor would pull an anchored widget back to its old rectangle, so each live
    // anchor is set to the requested edge. These edges use the values as passed in, before
    // rounding and minimum size.
    if (get_isAnchored())
    {
        Transform* parent = t->get_parent();
        if (Alive(leftAnchor->target))
            leftAnchor->SetHorizontal(parent, x);
        if (Alive(rightAnchor->target))
            rightAnchor->SetHorizontal(parent, x + width);
        if (Alive(bottomAnchor->target))
            bottomAnchor->SetVertical(parent, y);
        if (Alive(topAnchor->target))
            topAnchor->SetVertical(parent, y + height);
    }
}

// Returns the midpoints of the edges in the order left, top, right, bottom. OnAnchor depends on
// it, reading x from elements 0 and 2 and y from 3 and 1. Points are in world space unless
// relativeTo is live, and they replace any corners held in mCorners.
brevix::Array<Vector3>* UIWidget::GetSides(Transform* relativeTo)
{
    const Vector2 offset = get_pivotOffset();
    const float w = static_cast<float>(mWidth), h = static_cast<float>(mHeight);
    const float x0 = -offset.x * w, y0 = -offset.y * h;
    const float x1 = x0 + w, y1 = y0 + h;
    const float cx = (w - 2.0f * offset.x * w) * 0.5f, cy = (h - 2.0f * offset.y * h) * 0.5f;
    Transform* t = get_cachedTransform();
    (*mCorners)[0] = t->TransformPoint(x0, cy, 0);
    (*mCorners)[1] = t->TransformPoint(cx, y1, 0);
    (*mCorners)[2] = t->TransformPoint(x1, cy, 0);
    (*mCorners)[3] = t->TransformPoint(cx, y0, 0);
    if (Alive(relativeTo))
        for (int32_t i = 0; i < 4; ++i)
            (*mCorners)[i] = relativeTo->InverseTransformPoint((*mCorners)[i]);
    return mCorners;
}

// ---- Alpha and visibility ------------------------------------------------------------------------

float UIWidget::CalculateCumulativeAlpha(int32_t frameID)
{
    // A parent at 0.5 and an own alpha of 0.8 give 0.4; a widget without a parent uses its own
    // alpha. The widget's visibility flags play no part, so a hidden widget can still be found
    // visible again.
    UIRect* above = get_parent();
    return (above != nullptr ? above->CallCalculateFinalAlpha(frameID) : 1.0f) * mColor.a;
}

// A widget hidden by alpha or lying behind gets 0, which its children then inherit through the
// multiplication.
void UIWidget::UpdateFinalAlpha(int32_t frameID)
{
    finalAlpha = !mIsVisibleByAlpha || !mIsInFront ? 0.0f : CalculateCumulativeAlpha(frameID);
}

float UIWidget::CalculateFinalAlpha(int32_t frameID)
{
    // Computed once per frame number, so several children asking in the same frame share one walk
    // up the parents. Invalidate resets the number to force a new calculation.
    if (mAlphaFrameID != frameID)
    {
        mAlphaFrameID = frameID;
        UpdateFinalAlpha(frameID);
    }
    return finalAlpha;
}

void UIWidget::Invalidate(bool includeChildren)
{
    mChanged = true;
    mAlphaFrameID = -1;
    // Visibility is judged against a panel, so without one the work waits: CreatePanel invalidates
    // again once it has found one.
    if (panel == nullptr)
        return;
    // The panel's own test runs only when its answer can matter, for widgets that hide off screen
    // or panels that clip. Others count as visible.
    const bool visibleByPanel = hideIfOffScreen || panel->get_hasCumulativeClipping() ? panel->IsVisible(this) : true;
    const int32_t frame = OrmelEngine::Time::get_frameCount();
    // The order matters: UpdateFinalAlpha reads the visibility flag that UpdateVisibility sets.
    // The other way round, a widget fading in from 0 would keep a final alpha of 0 here.
    UpdateVisibility(CalculateCumulativeAlpha(frame) > 0.001f, visibleByPanel);
    UpdateFinalAlpha(frame);
    if (includeChildren)
        UIRect::Invalidate(true);
}

// Tells the caller whether either flag changed. A change also raises mChanged, so that
// UpdateGeometry builds the vertices or drops them.
bool UIWidget::UpdateVisibility(bool visibleByAlpha, bool visibleByPanel)
{
    if (mIsVisibleByAlpha != visibleByAlpha || mIsVisibleByPanel != visibleByPanel)
    {
        mChanged = true;
        mIsVisibleByAlpha = visibleByAlpha;
        mIsVisibleByPanel = visibleByPanel;
        return true;
    }
    return false;
}

// ---- Panel membership ------------------------------------------------------------------------------

void UIWidget::MarkAsChanged()
{
    // A widget already marked, whose panel part does not run, would come out of the rest as it
    // went in, whatever the active test answers: a bar's foreground is marked every frame its
    // scroll view moves, often twice.
    if (mChanged && (panel == nullptr || mPlayMode))
        return;
    // Active: there, enabled and on an object active in the hierarchy (the kit's own test, with
    // the widget's own game object taken from its cache when it has one). Past this test all of
    // it holds, so the panel's part needs no second look at it.
    if (!Alive(this) || !get_enabled() || !(mGo != nullptr ? mGo : get_gameObject())->get_activeInHierarchy())
        return;
    mChanged = true;
    // In play mode the mark is enough, since UpdateGeometry acts on it. Outside play mode the draw
    // call is marked dirty straight away.
    if (panel != nullptr && !mPlayMode)
    {
        SetDirty();
        CheckLayer();
    }
}

void UIWidget::SetDirty()
{
    if (drawCall != nullptr)
        drawCall->isDirty = true;
    else if (get_isVisible() && get_hasVertices())
        CreatePanel();
}

// Can be called repeatedly: with a panel already set it just returns it. The result is null while
// the widget is not started, disabled or inactive, or when no panel is found, so callers must test
// it.
UIPanel* UIWidget::CreatePanel()
{
    if (mStarted && panel == nullptr && get_enabled() && VEXATools::GetActive(get_gameObject()))
    {
        panel = UIPanel::Find(get_cachedTransform(), true, get_cachedGameObject()->get_layer());
        if (panel != nullptr)
        {
            // Cleared before CallInvalidate, whose alpha calculation goes through get_parent.
            mParentFound = false;
            panel->AddWidget(this);
            CheckLayer();
            CallInvalidate(true);
        }
    }
    return panel;
}

// Does nothing without a panel, so OnInit and OnDisable can call it in any state.
void UIWidget::RemoveFromPanel()
{
    if (panel != nullptr)
    {
        panel->RemoveWidget(this);
        panel = nullptr;
    }
}

// The panel's layer wins: after the warning, the widget's game object is moved to it.
void UIWidget::CheckLayer()
{
    if (panel == nullptr)
        return;
    const int32_t layer = panel->get_gameObject()->get_layer();
    if (layer != get_gameObject()->get_layer())
    {
        OrmelEngine::Debug::LogWarning(
            brevix::Intern(u"You can't place widgets on a layer different than the UIPanel that manages them.\n"
                           u"If you want to move widgets to a different layer, parent them to a new panel instead."),
            this);
        get_gameObject()->set_layer(layer);
    }
}

void UIWidget::ParentHasChanged()
{
    UIRect::ParentHasChanged();
    if (panel != nullptr)
    {
        UIPanel* found = UIPanel::Find(get_cachedTransform(), true, get_cachedGameObject()->get_layer());
        // Changes panel only if the search from the new place finds a different one. The removal
        // must come first, because CreatePanel does nothing while panel is still set.
        if (found != panel)
        {
            RemoveFromPanel();
            CreatePanel();
        }
    }
}

void UIWidget::ResizeCollider()
{
    if (get_enabled() && VEXATools::GetActive(get_gameObject()))
        VEXATools::UpdateWidgetCollider(get_gameObject());
}

OrmelEngine::Bounds UIWidget::CalculateBounds()
{
    return CalculateBounds(nullptr);
}

OrmelEngine::Bounds UIWidget::CalculateBounds(Transform* relativeParent)
{
    OrmelEngine::Bounds bounds;
    if (!Alive(relativeParent))
    {
        brevix::Array<Vector3>* corners = get_localCorners();
        // Starts as an empty box at the first corner. Starting at the origin would stretch the
        // bounds to include it even when the pivot lies outside the corners.
        bounds.ctor((*corners)[0], Vector3{0, 0, 0});
        for (int32_t i = 1; i < 4; ++i)
            bounds.Encapsulate((*corners)[i]);
        return bounds;
    }
    // All four corners are needed here: under a rotation between the two spaces, two opposite
    // corners no longer give the extremes.
    const OrmelEngine::Matrix4x4 toLocal = relativeParent->get_worldToLocalMatrix();
    brevix::Array<Vector3>* corners = get_worldCorners();
    bounds.ctor(toLocal.MultiplyPoint3x4((*corners)[0]), Vector3{0, 0, 0});
    for (int32_t i = 1; i < 4; ++i)
        bounds.Encapsulate(toLocal.MultiplyPoint3x4((*corners)[i]));
    return bounds;
}

// ---- The panel's per-frame interface ---------------------------------------------------------------

void UIWidget::UpdateLocalToPanel(int32_t frame)
{
    // Applies right to left: local to world, then world to panel. It needs a panel. The frame
    // number lets UpdateGeometry reuse the matrix instead of building it twice in one frame.
    mLocalToPanel = OrmelEngine::Matrix4x4::op_Multiply(panel->worldToLocal, get_cachedTransform()->get_localToWorldMatrix());
    mMatrixFrame = frame;
}

bool UIWidget::UpdateTransform(int32_t frame)
{
    Transform* t = get_cachedTransform();
    // A widget already marked as moved needs no check, and its transform flag stays raised for a
    // later frame. Its matrix is then built by UpdateGeometry, which sees an older mMatrixFrame.
    if (!mMoved && !panel->widgetsAreStatic && t->get_hasChanged())
    {
        t->set_hasChanged(false);
        UpdateLocalToPanel(frame);
        float x0, y0, x1, y1;
        Corners(x0, y0, x1, y1);
        // Compared in the panel's space, so a panel that carries its widgets along does not count
        // as movement.
        const Vector3 lo = panel->worldToLocal.MultiplyPoint3x4(t->TransformPoint(x0, y0, 0));
        const Vector3 hi = panel->worldToLocal.MultiplyPoint3x4(t->TransformPoint(x1, y1, 0));
        // The old corners are replaced only when the limit is passed, so a slow drift adds up
        // until it is noticed instead of being lost step by step.
        if (SquaredDistance(mOldV0, lo) > 0.000001f || SquaredDistance(mOldV1, hi) > 0.000001f)
        {
            mMoved = true;
            mOldV0 = lo;
            mOldV1 = hi;
        }
    }
    // Also runs after a resize, since SetDimensions raises mMoved. The flag is lowered only in
    // UpdateGeometry, so until that runs each call here invokes onChange again.
    if (mMoved && onChange != nullptr)
        onChange->Invoke();
    return mMoved || mChanged;
}

bool UIWidget::UpdateGeometry(int32_t frame)
{
    // Returns true when the geometry differs from what was last handed over. A new alpha on a
    // visible widget counts as changed content, so it leads to a refill and not just a new
    // transform.
    const float fa = CalculateFinalAlpha(frame);
    if (mIsVisibleByAlpha && mLastAlpha != fa)
        mChanged = true;
    mLastAlpha = fa;

    if (mChanged)
    {
        mChanged = false;
        if (mIsVisibleByAlpha && fa > 0.001f && Alive(CallGetShader()))
        {
            // Remembered before the fill: if OnFill yields nothing but there were vertices before,
            // the result must still be true for the old ones to disappear.
            const bool had = geometry->get_hasVertices();
            // With fillGeometry off, the vertices already present are left alone and only
            // transformed; neither the clearing nor OnFill runs.
            if (fillGeometry)
            {
                geometry->Clear();
                CallOnFill(geometry->verts, geometry->uvs, geometry->cols);
            }
            if (geometry->get_hasVertices())
            {
                if (mMatrixFrame != frame)
                    UpdateLocalToPanel(frame);
                geometry->ApplyTransform(mLocalToPanel);
                mMoved = false;
                return true;
            }
            return had;
        }
        // The widget has become invisible or has no shader. Leftover vertices are reported as a
        // change so that they can be taken off the screen.
        if (geometry->get_hasVertices())
        {
            if (fillGeometry)
                geometry->Clear();
            mMoved = false;
            return true;
        }
    }
    else if (mMoved && geometry->get_hasVertices())
    {
        // Only the placement changed, so the vertices from the last fill are transformed again
        // without the cost of OnFill.
        if (mMatrixFrame != frame)
            UpdateLocalToPanel(frame);
        geometry->ApplyTransform(mLocalToPanel);
        mMoved = false;
        return true;
    }
    mMoved = false;
    return false;
}

void UIWidget::WriteToBuffers(BetterList<Vector3>* v, BetterList<Vector2>* u, BetterList<OrmelEngine::Color32>* c,
                              BetterList<Vector3>* n, BetterList<Vector4>* t)
{
    geometry->WriteToBuffers(v, u, c, n, t);
}

void UIWidget::MakePixelPerfect()
{
    Transform* t = get_cachedTransform();
    Vector3 pos = t->get_localPosition();
    pos = Vector3{static_cast<float>(Mathf::RoundToInt(pos.x)), static_cast<float>(Mathf::RoundToInt(pos.y)),
                  static_cast<float>(Mathf::RoundToInt(pos.z))};
    t->set_localPosition(pos);
    const Vector3 scale = t->get_localScale();
    // Keeps just the sign of x and y, so mirrored widgets stay mirrored: (-2.5, 0.7, 3) becomes
    // (-1, 1, 1). A zero counts as positive.
    t->set_localScale(Vector3{scale.x < 0.0f ? -1.0f : 1.0f, scale.y < 0.0f ? -1.0f : 1.0f, 1.0f});
}

void UIWidget::UpgradeFrom265()
{
    // The size is read from the scale: (-120, 40, 1) becomes 120 by 40, the sign being dropped.
    // The caller must therefore reset the scale afterwards, not before.
    const Vector3 scale = get_cachedTransform()->get_localScale();
    mWidth = Mathf::RoundToInt(std::fabs(scale.x));
    mHeight = Mathf::RoundToInt(std::fabs(scale.y));
    // The old kit sized the collider by the scale too: it now follows the widget's own size.
    VEXATools::UpdateWidgetCollider(get_gameObject(), true);
}

// Sorts by depth, then by material, so that widgets of equal depth sharing a material end up next
// to each other. Widgets without a material come last within their depth, and two of them compare
// equal. The instance id serves merely as a consistent order between materials.
int32_t UIWidget::PanelCompareFunc(UIWidget* left, UIWidget* right)
{
    if (left->mDepth < right->mDepth)
        return -1;
    if (left->mDepth > right->mDepth)
        return 1;
    OrmelEngine::Material* leftMat = left->CallGetMaterial();
    OrmelEngine::Material* rightMat = right->CallGetMaterial();
    if (Object::op_Equality(leftMat, rightMat))
        return 0;
    if (!Alive(leftMat))
        return 1;
    if (!Alive(rightMat))
        return -1;
    return leftMat->GetInstanceID() < rightMat->GetInstanceID() ? -1 : 1;
}

int32_t UIWidget::FullCompareFunc(UIWidget* left, UIWidget* right)
{
    // The panels decide first; depth and material count only between widgets whose panels compare
    // equal.
    const int32_t byPanel = UIPanel::CompareFunc(left->panel, right->panel);
    return byPanel == 0 ? PanelCompareFunc(left, right) : byPanel;
}

// ---- Lifecycle -----------------------------------------------------------------------------------

void UIWidget::Awake()
{
    // Cached for MarkAsChanged, which runs often and reads both the object and the play mode.
    // Until this runs, the constructor's mPlayMode of true applies.
    mGo = get_gameObject();
    mPlayMode = OrmelEngine::Application::get_isPlaying();
}

void UIWidget::OnInit()
{
    UIRect::OnInit();
    RemoveFromPanel();
    mMoved = true;
    // An untouched default size together with a large scale is taken as a widget whose size still
    // sits in its scale. A scale of (1, 1, 1) has length 1.73, well under the limit.
    if (mWidth == 100 && mHeight == 100 && get_cachedTransform()->get_localScale().get_magnitude() > 8.0f)
    {
        CallUpgradeFrom265();
        // Comes after the upgrade, which reads the old scale as the size. Kept, that scale would
        // enlarge the widget a second time.
        get_cachedTransform()->set_localScale(Vector3{1, 1, 1});
    }
    Update();
}

void UIWidget::OnAnchor()
{
    // Works out the left, bottom, right and top edges in the parent's space, then derives position
    // and size from them. The size is corrected for aspect ratio and minimum before anything is
    // written.
    Transform* t = get_cachedTransform();
    Transform* parent = t->get_parent();
    const Vector3 pos = t->get_localPosition();
    const Vector2 pvt = get_pivotOffset();
    float lt, bt, rt, tt;

    if (leftAnchor->target == bottomAnchor->target && leftAnchor->target == rightAnchor->target &&
        leftAnchor->target == topAnchor->target)
    {
        // With one target for all four anchors, its sides are fetched once instead of once per
        // edge.
        brevix::Array<Vector3>* sides = leftAnchor->GetSides(parent);
        if (sides != nullptr)
        {
            // With target sides at 0 and 200, a left anchor of relative 0 and absolute 10 gives
            // 10, and a right anchor of relative 1 and absolute -10 gives 190.
            lt = Unclamped((*sides)[0].x, (*sides)[2].x, leftAnchor->relative) + leftAnchor->absolute;
            rt = Unclamped((*sides)[0].x, (*sides)[2].x, rightAnchor->relative) + rightAnchor->absolute;
            bt = Unclamped((*sides)[3].y, (*sides)[1].y, bottomAnchor->relative) + bottomAnchor->absolute;
            tt = Unclamped((*sides)[3].y, (*sides)[1].y, topAnchor->relative) + topAnchor->absolute;
            mIsInFront = true;
        }
        else
        {
            // A target without sides acts as a point: the absolute offsets are added to it and the
            // relative parts go unused.
            const Vector3 lp = GetLocalPos(leftAnchor, parent);
            lt = lp.x + leftAnchor->absolute;
            bt = lp.y + bottomAnchor->absolute;
            rt = lp.x + rightAnchor->absolute;
            tt = lp.y + topAnchor->absolute;
            // With hideIfOffScreen set, a negative z puts the widget behind, and UpdateFinalAlpha
            // then makes it fully transparent.
            mIsInFront = !hideIfOffScreen || lp.z >= 0.0f;
        }
    }
    else
    {
        mIsInFront = true;
        // Resolves one edge by itself. An edge without a live target keeps its present place,
        // passed in as the fallback: at position 50, offset 0.5 and width 100, that is 0 on the
        // left and 100 on the right.
        const auto side = [&](UIRectAnchorPoint* anchor, bool horizontal, float fallback) {
            if (!Alive(anchor->target))
                return fallback;
            if (brevix::Array<Vector3>* sides = anchor->GetSides(parent))
                return horizontal ? Unclamped((*sides)[0].x, (*sides)[2].x, anchor->relative) + anchor->absolute
                                  : Unclamped((*sides)[3].y, (*sides)[1].y, anchor->relative) + anchor->absolute;
            const Vector3 lp = GetLocalPos(anchor, parent);
            return (horizontal ? lp.x : lp.y) + anchor->absolute;
        };
        lt = side(leftAnchor, true, pos.x - pvt.x * mWidth);
        rt = side(rightAnchor, true, pos.x - pvt.x * mWidth + mWidth);
        bt = side(bottomAnchor, false, pos.y - pvt.y * mHeight);
        tt = side(topAnchor, false, pos.y - pvt.y * mHeight + mHeight);
    }

    // Uses the edges as anchored. A size altered below by the ratio or the minimum therefore grows
    // or shrinks around the pivot.
    const Vector3 newPos{Mathf::Lerp(lt, rt, pvt.x), Mathf::Lerp(bt, tt, pvt.y), pos.z};
    int32_t w = static_cast<int32_t>(std::floor(rt - lt + 0.5f));
    int32_t h = static_cast<int32_t>(std::floor(tt - bt + 0.5f));
    // A ratio of 0 is skipped because the width would be divided by it. With ratio 2,
    // BasedOnHeight turns a height of 50 into a width of 100, and BasedOnWidth turns a width of
    // 100 into a height of 50.
    if (keepAspectRatio != UIWidgetAspectRatioSource::Free && aspectRatio != 0.0f)
    {
        if (keepAspectRatio == UIWidgetAspectRatioSource::BasedOnHeight)
            w = Mathf::RoundToInt(h * aspectRatio);
        else
            h = Mathf::RoundToInt(w / aspectRatio);
    }
    if (w < CallMinWidth())
        w = CallMinWidth();
    if (h < CallMinHeight())
        h = CallMinHeight();
    // The limit is squared, so shifts under about 0.03 units are ignored and do not touch the
    // transform.
    if (SquaredDistance(pos, newPos) > 0.001f)
    {
        t->set_localPosition(newPos);
        if (mIsInFront)
            mChanged = true;
    }
    // The fields are written directly because set_width and set_height, on an anchored widget, go
    // through AdjustWidget instead of storing the size.
    if (mWidth != w || mHeight != h)
    {
        mWidth = w;
        mHeight = h;
        if (mIsInFront)
            mChanged = true;
        if (autoResizeBoxCollider)
            ResizeCollider();
    }
}

void UIWidget::OnUpdate()
{
    // Tried again on each update, because CreatePanel gives up while the widget is not ready or no
    // panel is found.
    if (panel == nullptr)
        CreatePanel();
}

void UIWidget::OnDisable()
{
    RemoveFromPanel();
    UIRect::OnDisable();
}

void UIWidget::OnApplicationPause(bool paused)
{
    // Acts on resuming only, marking the contents for a refill.
    if (!paused)
        CallMarkAsChanged();
}

// ---- Virtual dispatch ------------------------------------------------------------------------------

OrmelEngine::Material* UIWidget::CallGetMaterial()
{
    // Runs the implementation belonging to the object's runtime class, so a subclass's override is
    // honoured where a plain call to get_material could miss it. The name and parameter count must
    // match a method registered below. The other wrappers work the same way.
    return brevix::CallOverride<OrmelEngine::Material*>(this, BREVIX_METHOD(UIWidget, "get_material", 0));
}

OrmelEngine::Shader* UIWidget::CallGetShader()
{
    return brevix::CallOverride<OrmelEngine::Shader*>(this, BREVIX_METHOD(UIWidget, "get_shader", 0));
}

OrmelEngine::Texture* UIWidget::CallGetMainTexture()
{
    return brevix::CallOverride<OrmelEngine::Texture*>(this, BREVIX_METHOD(UIWidget, "get_mainTexture", 0));
}

Vector4 UIWidget::CallDrawingDimensions()
{
    return brevix::CallOverride<Vector4>(this, BREVIX_METHOD(UIWidget, "get_drawingDimensions", 0));
}

Vector4 UIWidget::CallGetBorder()
{
    return brevix::CallOverride<Vector4>(this, BREVIX_METHOD(UIWidget, "get_border", 0));
}

void UIWidget::CallMakePixelPerfect()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIWidget, "MakePixelPerfect", 0));
}

int32_t UIWidget::CallMinWidth()
{
    return brevix::CallOverride<int32_t>(this, BREVIX_METHOD(UIWidget, "get_minWidth", 0));
}

int32_t UIWidget::CallMinHeight()
{
    return brevix::CallOverride<int32_t>(this, BREVIX_METHOD(UIWidget, "get_minHeight", 0));
}

void UIWidget::CallMarkAsChanged()
{
    // A bar's foreground is marked every frame its scroll view moves.
    const brevix::Method* base = BREVIX_METHOD(UIWidget, "MarkAsChanged", 0);
    // Takes the direct call when the class has not replaced the method, which avoids the cost of
    // dispatch on this frequent path.
    if (KeepsOwnSlot(this, base))
        MarkAsChanged();
    else
        brevix::CallOverride<void>(this, base);
}

void UIWidget::CallOnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<OrmelEngine::Color32>* cols)
{
    // The count 3 must follow the registered parameter list of OnFill.
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIWidget, "OnFill", 3), verts, uvs, cols);
}

void UIWidget::CallUpgradeFrom265()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIWidget, "UpgradeFrom265", 0));
}

BREVIX_DEFINE_DELEGATE(UIWidget::OnDimensionsChanged, kGameImage, "", "UIWidget+OnDimensionsChanged")
BREVIX_DEFINE_DELEGATE(UIWidget::OnPostFillCallback, kGameImage, "", "UIWidget+OnPostFillCallback")
BREVIX_DEFINE_DELEGATE(UIWidget::HitCheck, kGameImage, "", "UIWidget+HitCheck")

BREVIX_DEFINE_CLASS(UIWidget, UIRect, kGameImage, "", "UIWidget", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    // These five fields are not public, so StoredField marks them as saved state. Run-time state
    // further down carries kFieldNotSerialized instead.
    StoredField(d.AddField("mColor", &UIWidget::mColor, kFieldFamily));
    StoredField(d.AddField("mPivot", &UIWidget::mPivot, kFieldFamily));
    StoredField(d.AddField("mWidth", &UIWidget::mWidth, kFieldFamily));
    StoredField(d.AddField("mHeight", &UIWidget::mHeight, kFieldFamily));
    StoredField(d.AddField("mDepth", &UIWidget::mDepth, kFieldFamily));
    d.AddField("onChange", &UIWidget::onChange, kFieldPublic | kFieldNotSerialized);
    d.AddField("onPostFill", &UIWidget::onPostFill, kFieldPublic | kFieldNotSerialized);
    d.AddField("autoResizeBoxCollider", &UIWidget::autoResizeBoxCollider);
    d.AddField("hideIfOffScreen", &UIWidget::hideIfOffScreen);
    d.AddField("keepAspectRatio", &UIWidget::keepAspectRatio);
    d.AddField("aspectRatio", &UIWidget::aspectRatio);
    d.AddField("hitCheck", &UIWidget::hitCheck, kFieldPublic | kFieldNotSerialized);
    d.AddField("panel", &UIWidget::panel, kFieldPublic | kFieldNotSerialized);
    d.AddField("geometry", &UIWidget::geometry, kFieldPublic | kFieldNotSerialized);
    d.AddField("fillGeometry", &UIWidget::fillGeometry, kFieldPublic | kFieldNotSerialized);
    d.AddField("mPlayMode", &UIWidget::mPlayMode, kFieldFamily | kFieldNotSerialized);
    d.AddField("mDrawRegion", &UIWidget::mDrawRegion, kFieldFamily | kFieldNotSerialized);
    d.AddField("mLocalToPanel", &UIWidget::mLocalToPanel, kFieldFamily | kFieldNotSerialized);
    d.AddField("mIsVisibleByAlpha", &UIWidget::mIsVisibleByAlpha, kFieldFamily | kFieldNotSerialized);
    d.AddField("mIsVisibleByPanel", &UIWidget::mIsVisibleByPanel, kFieldFamily | kFieldNotSerialized);
    d.AddField("mIsInFront", &UIWidget::mIsInFront, kFieldFamily | kFieldNotSerialized);
    d.AddField("mLastAlpha", &UIWidget::mLastAlpha, kFieldFamily | kFieldNotSerialized);
    d.AddField("mMoved", &UIWidget::mMoved, kFieldFamily | kFieldNotSerialized);
    d.AddField("drawCall", &UIWidget::drawCall, kFieldPublic | kFieldNotSerialized);
    d.AddField("mCorners", &UIWidget::mCorners, kFieldFamily | kFieldNotSerialized);
    d.AddField("mAlphaFrameID", &UIWidget::mAlphaFrameID, kFieldFamily | kFieldNotSerialized);
    d.AddField("mMatrixFrame", &UIWidget::mMatrixFrame, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mOldV0", &UIWidget::mOldV0, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mOldV1", &UIWidget::mOldV1, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&UIWidget::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // Without kMethodNewSlot a virtual method takes over the slot inherited from UIRect; with it
    // the method opens a slot of its own. Using the wrong one would cut an override off from calls
    // made through the base, or hide the base method.
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    constexpr uint32_t kNewVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&UIWidget::get_color>("get_color", kProperty);
    d.AddMethod<&UIWidget::set_color>("set_color", kProperty, {"value"});
    d.AddMethod<&UIWidget::get_alpha>("get_alpha", kOverride | kMethodSpecialName);
    d.AddMethod<&UIWidget::set_alpha>("set_alpha", kOverride | kMethodSpecialName, {"value"});
    d.AddMethod<&UIWidget::get_width>("get_width", kProperty);
    d.AddMethod<&UIWidget::set_width>("set_width", kProperty, {"value"});
    d.AddMethod<&UIWidget::get_height>("get_height", kProperty);
    d.AddMethod<&UIWidget::set_height>("set_height", kProperty, {"value"});
    d.AddMethod<&UIWidget::get_pivot>("get_pivot", kProperty);
    d.AddMethod<&UIWidget::set_pivot>("set_pivot", kProperty, {"value"});
    d.AddMethod<&UIWidget::get_rawPivot>("get_rawPivot", kProperty);
    d.AddMethod<&UIWidget::set_rawPivot>("set_rawPivot", kProperty, {"value"});
    d.AddMethod<&UIWidget::get_pivotOffset>("get_pivotOffset", kProperty);
    d.AddMethod<&UIWidget::get_depth>("get_depth", kProperty);
    d.AddMethod<&UIWidget::set_depth>("set_depth", kProperty, {"value"});
    d.AddMethod<&UIWidget::get_raycastDepth>("get_raycastDepth", kProperty);
    d.AddMethod<&UIWidget::get_drawRegion>("get_drawRegion", kProperty);
    d.AddMethod<&UIWidget::set_drawRegion>("set_drawRegion", kProperty, {"value"});
    d.AddMethod<&UIWidget::get_isVisible>("get_isVisible", kProperty);
    d.AddMethod<&UIWidget::get_hasVertices>("get_hasVertices", kProperty);
    d.AddMethod<&UIWidget::get_localCorners>("get_localCorners", kOverride | kMethodSpecialName);
    d.AddMethod<&UIWidget::get_localSize>("get_localSize", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&UIWidget::get_localCenter>("get_localCenter", kProperty);
    d.AddMethod<&UIWidget::get_worldCorners>("get_worldCorners", kOverride | kMethodSpecialName);
    d.AddMethod<&UIWidget::get_worldCenter>("get_worldCenter", kProperty);
    d.AddMethod<&UIWidget::get_drawingDimensions>("get_drawingDimensions", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&UIWidget::get_material>("get_material", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&UIWidget::set_material>("set_material", kNewVirtual | kMethodSpecialName, {"value"});
    d.AddMethod<&UIWidget::get_mainTexture>("get_mainTexture", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&UIWidget::set_mainTexture>("set_mainTexture", kNewVirtual | kMethodSpecialName, {"value"});
    d.AddMethod<&UIWidget::get_shader>("get_shader", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&UIWidget::set_shader>("set_shader", kNewVirtual | kMethodSpecialName, {"value"});
    d.AddMethod<&UIWidget::get_relativeSize>("get_relativeSize", kProperty)
        .customAttributes.push_back(CustomAttribute{
            ObsoleteAttribute::StaticClass(),
            {"There is no relative scale anymore. Widgets now have width and height instead"}, {}, {}, {}});
    d.AddMethod<&UIWidget::get_hasBoxCollider>("get_hasBoxCollider", kProperty);
    d.AddMethod<&UIWidget::get_minWidth>("get_minWidth", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&UIWidget::get_minHeight>("get_minHeight", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&UIWidget::get_border>("get_border", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&UIWidget::set_border>("set_border", kNewVirtual | kMethodSpecialName, {"value"});

    d.AddMethod<&UIWidget::SetDimensions>("SetDimensions", kMethodPublic, {"w", "h"});
    d.AddMethod<&UIWidget::SetRect>("SetRect", kOverride, {"x", "y", "width", "height"});
    d.AddMethod<&UIWidget::GetSides>("GetSides", kOverride, {"relativeTo"});
    d.AddMethod<&UIWidget::CalculateFinalAlpha>("CalculateFinalAlpha", kOverride, {"frameID"});
    d.AddMethod<&UIWidget::UpdateFinalAlpha>("UpdateFinalAlpha", kMethodFamily, {"frameID"});
    d.AddMethod<&UIWidget::CalculateCumulativeAlpha>("CalculateCumulativeAlpha", kMethodPublic, {"frameID"});
    d.AddMethod<&UIWidget::Invalidate>("Invalidate", kOverride, {"includeChildren"});
    d.AddMethod<&UIWidget::UpdateVisibility>("UpdateVisibility", kMethodPublic, {"visibleByAlpha", "visibleByPanel"});
    d.AddMethod<&UIWidget::MarkAsChanged>("MarkAsChanged", kNewVirtual);
    d.AddMethod<&UIWidget::SetDirty>("SetDirty", kMethodPublic);
    d.AddMethod<&UIWidget::CreatePanel>("CreatePanel", kMethodPublic);
    d.AddMethod<&UIWidget::RemoveFromPanel>("RemoveFromPanel", kMethodFamily);
    d.AddMethod<&UIWidget::CheckLayer>("CheckLayer", kMethodPublic);
    d.AddMethod<&UIWidget::ParentHasChanged>("ParentHasChanged", kOverride);
    d.AddMethod<&UIWidget::ResizeCollider>("ResizeCollider", kMethodPublic);
    // The name is overloaded, so the cast is needed to choose which function's address is taken.
    d.AddMethod<static_cast<OrmelEngine::Bounds (UIWidget::*)()>(&UIWidget::CalculateBounds)>("CalculateBounds");
    d.AddMethod<static_cast<OrmelEngine::Bounds (UIWidget::*)(Transform*)>(&UIWidget::CalculateBounds)>(
        "CalculateBounds", kMethodPublic, {"relativeParent"});
    d.AddMethod<&UIWidget::UpdateTransform>("UpdateTransform", kMethodPublic, {"frame"});
    d.AddMethod<&UIWidget::UpdateGeometry>("UpdateGeometry", kMethodPublic, {"frame"});
    d.AddMethod<&UIWidget::WriteToBuffers>("WriteToBuffers", kMethodPublic, {"v", "u", "c", "n", "t"});
    d.AddMethod<&UIWidget::MakePixelPerfect>("MakePixelPerfect", kNewVirtual);
    d.AddMethod<&UIWidget::OnFill>("OnFill", kNewVirtual, {"verts", "uvs", "cols"});
    d.AddMethod<&UIWidget::UpgradeFrom265>("UpgradeFrom265", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&UIWidget::FullCompareFunc>("FullCompareFunc", kMethodPublic | kMethodStatic, {"left", "right"});
    d.AddMethod<&UIWidget::PanelCompareFunc>("PanelCompareFunc", kMethodPublic | kMethodStatic, {"left", "right"});
    d.AddMethod<&UIWidget::Awake>("Awake", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&UIWidget::OnInit>("OnInit", kMethodFamily | kMethodVirtual);
    d.AddMethod<&UIWidget::OnStart>("OnStart", kMethodFamily | kMethodVirtual);
    d.AddMethod<&UIWidget::OnAnchor>("OnAnchor", kMethodFamily | kMethodVirtual);
    d.AddMethod<&UIWidget::OnUpdate>("OnUpdate", kMethodFamily | kMethodVirtual);
    d.AddMethod<&UIWidget::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&UIWidget::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&UIWidget::OnApplicationPause>("OnApplicationPause", kMethodPrivate, {"paused"});
}
} // namespace Game

// Registered under a name nested in UIWidget, although the C++ type stands at namespace level.
// Free lets the size define the ratio; the other two name the side that is kept while the ratio
// determines the opposite one.
BREVIX_DEFINE_ENUM(Game::UIWidgetAspectRatioSource, Game::kGameImage, "", "UIWidget+AspectRatioSource")
{
    BREVIX_ENUM_VALUE(Game::UIWidgetAspectRatioSource, Free);
    BREVIX_ENUM_VALUE(Game::UIWidgetAspectRatioSource, BasedOnWidth);
    BREVIX_ENUM_VALUE(Game::UIWidgetAspectRatioSource, BasedOnHeight);
}
