/*
 * Stores a polyline with its widths and colours and turns it into a ribbon at draw time. The
 * setters only store values and raise flags; UpdateTransformInfo answers the flags by rebuilding
 * the world matrix and the two boxes, and Render copies the points into world space for
 * DrawCameraFacingStrip. Both read m_UseWorldSpace to decide what space the stored points are in,
 * so a change to its meaning has to reach both. The drawable state follows the number of points
 * and must be set again whenever the list changes.
 */
#include "Runtime/Graphics/LineRenderer.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

// The point list starts empty, so the line stays undrawable until Reset, a load or SetPositions
// supplies at least two points.
LineRenderer::LineRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererLine, label, mode), m_UseWorldSpace(false), m_Positions(kMemRenderer)
{
    SetDrawable(false);
}

void LineRenderer::Reset()
{
    Super::Reset();
    m_UseWorldSpace = true;
    m_Positions.clear();
    m_Positions.push_back(Vector3f(0.0f, 0.0f, 0.0f));
    m_Positions.push_back(Vector3f(0.0f, 0.0f, 1.0f));
    m_Parameters.startColor = ColorRGBA32(255, 255, 255, 255);
    m_Parameters.endColor = ColorRGBA32(255, 255, 255, 255);
    SetDrawable(true);
}

void LineRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The drawable state is not among the transferred fields, so it is worked out again from the
    // points just read.
    SetDrawable(m_Positions.size() >= 2);
    // Values read from elsewhere than disk may have replaced points whose boxes were already
    // computed.
    if ((mode & kAfterLoadFromDisk) == 0)
        SetBoundsDirty();
}

void LineRenderer::UpdateRenderer()
{
    Super::UpdateRenderer();
    // The scene took the bounds before they were brought up to date: it must take them again.
    if (AreBoundsOutOfDate())
        SetBoundsDirty();
}

void LineRenderer::SetUseWorldSpace(bool worldSpace)
{
    m_UseWorldSpace = worldSpace;
    SetMatrixDirty();
}

void LineRenderer::SetPositions(const Vector3f* positions, size_t count)
{
    // The points are copied, so the caller's array need not outlive the call. A count of 0 or 1 is
    // accepted and leaves the line undrawable.
    m_Positions.assign(positions, positions + count);
    PointsChanged();
}

void LineRenderer::SetWidths(float start, float end)
{
    // No bounds are marked here because the boxes are built from the points alone.
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
}

void LineRenderer::SetColors(const ColorRGBA32& start, const ColorRGBA32& end)
{
    m_Parameters.startColor = start;
    m_Parameters.endColor = end;
}

void LineRenderer::PointsChanged()
{
    SetDrawable(m_Positions.size() >= 2);
    SetBoundsDirty();
}

void LineRenderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    if (IsTransformOutOfDate())
    {
        // These two values stand when there is no transform; with one, ComputeLocalToWorld fills
        // the matrix and returns the type.
        m_TransformInfo.invScale = 1.0f;
        m_TransformInfo.transformType = kNoScaleTransform;
        if (transform != nullptr)
            m_TransformInfo.transformType = transform->ComputeLocalToWorld(m_TransformInfo.worldMatrix);
        else
            Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
    }
    // The matrix and the boxes have separate flags, so a moved transform alone does not walk the
    // points again.
    if (!AreBoundsOutOfDate())
        return;
    MinMaxAABB box;
    for (const Vector3f& position : m_Positions)
        box.Encapsulate(position);
    const AABB points = box.ToAABB();
    // The box of the stored points is exact in their own space and converted for the other. With
    // the transform moved to (10, 0, 0) and the points (0, 0, 0) and (0, 0, 1), world-space points
    // give a local box centred at (-10, 0, 0.5), while local points give a world box centred at
    // (10, 0, 0.5).
    if (m_UseWorldSpace)
    {
        m_TransformInfo.worldAABB = points;
        if (transform != nullptr)
            TransformAABB(points, transform->GetWorldToLocalMatrix(), m_TransformInfo.localAABB);
        else
            m_TransformInfo.localAABB = points;
    }
    else
    {
        m_TransformInfo.localAABB = points;
        if (transform != nullptr)
            TransformAABB(points, transform->GetLocalToWorldMatrix(), m_TransformInfo.worldAABB);
        else
            m_TransformInfo.worldAABB = points;
    }
}

void LineRenderer::Render(int, const VertexChannelMap& channels)
{
    const int count = (int)m_Positions.size();
    if (count < 2)
        return;
    // The strip is built from world-space points, so they are converted in a temporary copy and
    // m_Positions stays as stored. Beyond 165 points the copy lives on the heap, hence the null
    // test.
    StripPoints points(count);
    if (points.Get() == nullptr)
        return;
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    for (int i = 0; i < count; ++i)
        points.Get()[i] = m_UseWorldSpace || transform == nullptr ? m_Positions[(size_t)i]
                                                                  : transform->TransformPoint(m_Positions[(size_t)i]);
    // The line's own record keeps no bounds or output between draws.
    LineParameters parameters = m_Parameters;
    // The builder's bounds go to a local box that ends with the draw; culling data comes from
    // UpdateTransformInfo.
    MinMaxAABB bounds;
    parameters.bounds = &bounds;
    DrawCameraFacingStrip(parameters, points.Get(), count, channels);
}

template <class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", kStripSettingMetaFlags);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
    {
        // The points are edited as vectors: the element node says so.
        TypeTree& positions = transfer.GetCurrentNode()->m_Children.back();
        positions.m_Children.front().m_Children.back().m_MetaFlag |= kVectorLikeFlag;
    }
    transfer.Transfer(m_Parameters, "m_Parameters", kStripSettingMetaFlags);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}
ORMEL_IMPLEMENT_TRANSFER(LineRenderer)

void LineRenderer::InitializeClass()
{
    // Data stored under the name m_WorldSpace is read into m_UseWorldSpace.
    RegisterRenamedField("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}

ORMEL_IMPLEMENT_CLASS(LineRenderer, LineRenderer::InitializeClass, nullptr, nullptr);
