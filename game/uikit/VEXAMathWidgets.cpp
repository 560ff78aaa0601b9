// VEXAMath's moving and resizing of rectangles and widgets, which keep the anchors consistent.
#include <algorithm>
#include <cmath>

#include "game/uikit/UIPanel.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace
{
int32_t PixelSnapped(float v)
{
    return static_cast<int32_t>(std::floor(v + 0.5f));
}

bool Targeted(UIRectAnchorPoint* anchor)
{
    return OrmelEngine::Object::op_Implicit(anchor->target);
}
} // namespace

OrmelEngine::Bounds VEXAMath::CalculateAbsoluteWidgetBounds(OrmelEngine::Transform* trans)
{
    using OrmelEngine::Vector3;
    OrmelEngine::Bounds bounds;
    if (!OrmelEngine::Object::op_Implicit(trans))
    {
        bounds.ctor(Vector3{0, 0, 0}, Vector3{0, 0, 0});
        return bounds;
    }
    brevix::Array<UIWidget*>* widgets = trans->GetComponentsInChildren<UIWidget>(false);
    if (widgets == nullptr || widgets->Count() == 0)
    {
        bounds.ctor(trans->get_position(), Vector3{0, 0, 0});
        return bounds;
    }
    const float largest = 3.4028235e38f;
    Vector3 vMin{largest, largest, largest};
    Vector3 vMax{-largest, -largest, -largest};
    for (UIWidget* widget : *widgets)
    {
        if (!widget->get_enabled())
            continue;
        brevix::Array<Vector3>* corners = widget->get_worldCorners();
        for (const Vector3& v : *corners)
        {
            vMax = Vector3{std::max(v.x, vMax.x), std::max(v.y, vMax.y), std::max(v.z, vMax.z)};
            vMin = Vector3{std::min(v.x, vMin.x), std::min(v.y, vMin.y), std::min(v.z, vMin.z)};
        }
    }
    bounds.ctor(vMin, Vector3{0, 0, 0});
    bounds.Encapsulate(vMax);
    return bounds;
}

namespace
{
struct RelativeBounds
{
    OrmelEngine::Matrix4x4 toLocal;
    bool considerInactive;
    OrmelEngine::Vector3 vMin;
    OrmelEngine::Vector3 vMax;
    bool isSet;

    void Add(brevix::Array<OrmelEngine::Vector3>* corners)
    {
        for (const OrmelEngine::Vector3& corner : *corners)
        {
            const OrmelEngine::Vector3 v = toLocal.MultiplyPoint3x4(corner);
            vMax = OrmelEngine::Vector3{std::max(v.x, vMax.x), std::max(v.y, vMax.y), std::max(v.z, vMax.z)};
            vMin = OrmelEngine::Vector3{std::min(v.x, vMin.x), std::min(v.y, vMin.y), std::min(v.z, vMin.z)};
            isSet = true;
        }
    }

    void Walk(OrmelEngine::Transform* content, bool isRoot)
    {
        if (!OrmelEngine::Object::op_Implicit(content))
            return;
        if (!considerInactive && !VEXATools::GetActive(content->get_gameObject()))
            return;
        if (!isRoot)
        {
            // A clipped panel below bounds its content by its own rectangle.
            if (UIPanel* p = content->GetComponent<UIPanel>(); p != nullptr)
            {
                if (!p->get_enabled())
                    return;
                if (p->get_clipping() != UIDrawCallClipping::None)
                {
                    Add(p->get_worldCorners());
                    return;
                }
            }
        }
        if (UIWidget* w = content->GetComponent<UIWidget>(); w != nullptr && w->get_enabled())
            Add(w->get_worldCorners());
        for (int32_t i = 0, n = content->get_childCount(); i < n; ++i)
            Walk(content->GetChild(i), false);
    }
};
} // namespace

OrmelEngine::Bounds VEXAMath::CalculateRelativeWidgetBounds(OrmelEngine::Transform* trans)
{
    return CalculateRelativeWidgetBounds(trans, trans, false);
}

OrmelEngine::Bounds VEXAMath::CalculateRelativeWidgetBounds(OrmelEngine::Transform* trans, bool considerInactive)
{
    return CalculateRelativeWidgetBounds(trans, trans, considerInactive);
}

OrmelEngine::Bounds VEXAMath::CalculateRelativeWidgetBounds(OrmelEngine::Transform* relativeTo,
                                                            OrmelEngine::Transform* content)
{
    return CalculateRelativeWidgetBounds(relativeTo, content, false);
}

OrmelEngine::Bounds VEXAMath::CalculateRelativeWidgetBounds(OrmelEngine::Transform* relativeTo,
                                                            OrmelEngine::Transform* content, bool considerInactive)
{
    using OrmelEngine::Vector3;
    OrmelEngine::Bounds bounds;
    bounds.ctor(Vector3{0, 0, 0}, Vector3{0, 0, 0});
    if (!OrmelEngine::Object::op_Implicit(relativeTo) || !OrmelEngine::Object::op_Implicit(content))
        return bounds;
    const float largest = 3.4028235e38f;
    RelativeBounds walk{relativeTo->get_worldToLocalMatrix(), considerInactive, Vector3{largest, largest, largest},
                        Vector3{-largest, -largest, -largest}, false};
    walk.Walk(content, true);
    if (walk.isSet)
    {
        bounds.ctor(walk.vMin, Vector3{0, 0, 0});
        bounds.Encapsulate(walk.vMax);
    }
    return bounds;
}

void VEXAMath::MoveRect(UIRect* rect, float x, float y)
{
    const int32_t ix = PixelSnapped(x), iy = PixelSnapped(y);
    OrmelEngine::Transform* t = brevix::NotNull(rect)->get_cachedTransform();
    OrmelEngine::Vector3 pos = t->get_localPosition();
    pos.x += static_cast<float>(ix);
    pos.y += static_cast<float>(iy);
    t->set_localPosition(pos);
    int32_t anchored = 0;
    if (Targeted(rect->leftAnchor))
    {
        ++anchored;
        rect->leftAnchor->absolute += ix;
    }
    if (Targeted(rect->rightAnchor))
    {
        ++anchored;
        rect->rightAnchor->absolute += ix;
    }
    if (Targeted(rect->bottomAnchor))
    {
        ++anchored;
        rect->bottomAnchor->absolute += iy;
    }
    if (Targeted(rect->topAnchor))
    {
        ++anchored;
        rect->topAnchor->absolute += iy;
    }
    if (anchored != 0)
        rect->UpdateAnchors();
}

void VEXAMath::ResizeWidget(UIWidget* w, UIWidgetPivot pivot, float x, float y, int32_t minWidth, int32_t minHeight)
{
    ResizeWidget(w, pivot, x, y, minWidth, minHeight, 100000, 100000);
}

void VEXAMath::ResizeWidget(UIWidget* w, UIWidgetPivot pivot, float x, float y, int32_t minWidth, int32_t minHeight,
                            int32_t maxWidth, int32_t maxHeight)
{
    brevix::NotNull(w);
    if (pivot == UIWidgetPivot::Center)
    {
        const int32_t diffX = OrmelEngine::Mathf::RoundToInt(x - static_cast<float>(w->get_width()));
        const int32_t diffY = OrmelEngine::Mathf::RoundToInt(y - static_cast<float>(w->get_height()));
        if ((diffX == 0 || diffX == 1) && (diffY == 0 || diffY == 1))
            return;
        const int32_t half = diffX >> 1, halfY = diffY >> 1;
        AdjustWidget(w, static_cast<float>(-half), static_cast<float>(-halfY), static_cast<float>(half),
                     static_cast<float>(halfY), minWidth, minHeight, maxWidth, maxHeight);
        return;
    }
    const OrmelEngine::Vector3 v =
        OrmelEngine::Quaternion::Inverse(w->get_cachedTransform()->get_localRotation()) * OrmelEngine::Vector3{x, y, 0};
    float left = 0, bottom = 0, right = 0, top = 0;
    switch (pivot)
    {
    case UIWidgetPivot::TopLeft: left = v.x; top = v.y; break;
    case UIWidgetPivot::Top: top = v.y; break;
    case UIWidgetPivot::TopRight: right = v.x; top = v.y; break;
    case UIWidgetPivot::Left: left = v.x; break;
    case UIWidgetPivot::Right: right = v.x; break;
    case UIWidgetPivot::BottomLeft: left = v.x; bottom = v.y; break;
    case UIWidgetPivot::Bottom: bottom = v.y; break;
    case UIWidgetPivot::BottomRight: right = v.x; bottom = v.y; break;
    default: return;
    }
    AdjustWidget(w, left, bottom, right, top, minWidth, minHeight, maxWidth, maxHeight);
}

void VEXAMath::AdjustWidget(UIWidget* w, float left, float bottom, float right, float top)
{
    AdjustWidget(w, left, bottom, right, top, 2, 2, 100000, 100000);
}

void VEXAMath::AdjustWidget(UIWidget* w, float left, float bottom, float right, float top, int32_t minWidth,
                            int32_t minHeight)
{
    AdjustWidget(w, left, bottom, right, top, minWidth, minHeight, 100000, 100000);
}

void VEXAMath::AdjustWidget(UIWidget* w, float left, float bottom, float right, float top, int32_t minWidth,
                            int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    using OrmelEngine::Vector3;
    const OrmelEngine::Vector2 piv = GetPivotOffset(brevix::NotNull(w)->get_pivot());
    OrmelEngine::Transform* t = w->get_cachedTransform();
    const OrmelEngine::Quaternion rot = t->get_localRotation();
    int32_t iLeft = PixelSnapped(left), iBottom = PixelSnapped(bottom);
    int32_t iRight = PixelSnapped(right), iTop = PixelSnapped(top);
    // Centred pivots move by even amounts.
    if (piv.x == 0.5f && (iLeft == 0 || iRight == 0))
    {
        iLeft &= -2;
        iRight &= -2;
    }
    if (piv.y == 0.5f && (iBottom == 0 || iTop == 0))
    {
        iBottom &= -2;
        iTop &= -2;
    }
    const auto turned = [&rot](int32_t x, int32_t y) {
        return rot * Vector3{static_cast<float>(x), static_cast<float>(y), 0.0f};
    };
    const Vector3 tl = turned(iLeft, iTop), tr = turned(iRight, iTop), bl = turned(iLeft, iBottom),
                  br = turned(iRight, iBottom), l = turned(iLeft, 0), r = turned(iRight, 0), b = turned(0, iBottom),
                  tp = turned(0, iTop);
    Vector3 offset{0, 0, 0};
    if (piv.x == 0.0f && piv.y == 1.0f)
        offset = Vector3{tl.x, tl.y, 0};
    else if (piv.x == 1.0f && piv.y == 0.0f)
        offset = Vector3{br.x, br.y, 0};
    else if (piv.x == 0.0f && piv.y == 0.0f)
        offset = Vector3{bl.x, bl.y, 0};
    else if (piv.x == 1.0f && piv.y == 1.0f)
        offset = Vector3{tr.x, tr.y, 0};
    else if (piv.x == 0.0f && piv.y == 0.5f)
        offset = Vector3{l.x + (tp.x + b.x) * 0.5f, l.y + (tp.y + b.y) * 0.5f, 0};
    else if (piv.x == 1.0f && piv.y == 0.5f)
        offset = Vector3{r.x + (tp.x + b.x) * 0.5f, r.y + (tp.y + b.y) * 0.5f, 0};
    else if (piv.x == 0.5f && piv.y == 1.0f)
        offset = Vector3{(l.x + r.x) * 0.5f + tp.x, (l.y + r.y) * 0.5f + tp.y, 0};
    else if (piv.x == 0.5f && piv.y == 0.0f)
        offset = Vector3{(l.x + r.x) * 0.5f + b.x, (l.y + r.y) * 0.5f + b.y, 0};
    else if (piv.x == 0.5f && piv.y == 0.5f)
        offset = Vector3{(((l.x + r.x) + tp.x) + b.x) * 0.5f, (r.y + (l.y + (tp.y + b.y))) * 0.5f, 0};

    minWidth = std::max(minWidth, w->CallMinWidth());
    minHeight = std::max(minHeight, w->CallMinHeight());
    int32_t finalWidth = w->get_width() + iRight - iLeft;
    int32_t finalHeight = w->get_height() + iTop - iBottom;
    Vector3 constraint{0, 0, 0};
    const int32_t limitX = finalWidth < minWidth ? minWidth : (finalWidth > maxWidth ? maxWidth : finalWidth);
    if (limitX != finalWidth)
    {
        const float d = static_cast<float>(limitX - finalWidth);
        if (iLeft != 0)
            constraint.x -= OrmelEngine::Mathf::Lerp(d, 0.0f, piv.x);
        else
            constraint.x += OrmelEngine::Mathf::Lerp(0.0f, d, piv.x);
        finalWidth = limitX;
    }
    const int32_t limitY = finalHeight < minHeight ? minHeight : (finalHeight > maxHeight ? maxHeight : finalHeight);
    if (limitY != finalHeight)
    {
        const float d = static_cast<float>(limitY - finalHeight);
        if (iBottom != 0)
            constraint.y -= OrmelEngine::Mathf::Lerp(d, 0.0f, piv.y);
        else
            constraint.y += OrmelEngine::Mathf::Lerp(0.0f, d, piv.y);
        finalHeight = limitY;
    }
    if (piv.x == 0.5f)
        finalWidth = (finalWidth >> 1) << 1;
    if (piv.y == 0.5f)
        finalHeight = (finalHeight >> 1) << 1;

    const Vector3 turnedConstraint = rot * constraint;
    Vector3 pos = t->get_localPosition();
    pos = Vector3{pos.x + offset.x + turnedConstraint.x, pos.y + offset.y + turnedConstraint.y,
                  pos.z + offset.z + turnedConstraint.z};
    t->set_localPosition(pos);
    w->SetDimensions(finalWidth, finalHeight);

    if (w->get_isAnchored())
    {
        OrmelEngine::Transform* parent = t->get_parent();
        const float x = pos.x - piv.x * static_cast<float>(finalWidth);
        const float y = pos.y - piv.y * static_cast<float>(finalHeight);
        if (Targeted(w->leftAnchor))
            w->leftAnchor->SetHorizontal(parent, x);
        if (Targeted(w->rightAnchor))
            w->rightAnchor->SetHorizontal(parent, x + static_cast<float>(finalWidth));
        if (Targeted(w->bottomAnchor))
            w->bottomAnchor->SetVertical(parent, y);
        if (Targeted(w->topAnchor))
            w->topAnchor->SetVertical(parent, y + static_cast<float>(finalHeight));
    }
}
} // namespace Game
