/*
 * Turns an object's movement into a queue of timed world-space points and draws them as one strip.
 * A transform message only sets m_Moved; UpdateRenderer later expires old points, drops a new one,
 * grows m_Bounds and decides on autodestruction. Render draws the queue and replaces m_Bounds with
 * the box of what was drawn. UpdateTransformInfo derives the world and local boxes from m_Bounds,
 * so both writers mark the bounds dirty.
 */
#include "Runtime/Graphics/TrailRenderer.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// The five colours' stored form.
struct StoredGradient
{
    // Points at the trail's own colours instead of holding copies, so reading a stored form
    // through this wrapper fills m_Colors directly.
    ColorRGBA32* colors;

    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[TrailRenderer::kColorCount] = {"m_Color[0]", "m_Color[1]", "m_Color[2]",
                                                                      "m_Color[3]", "m_Color[4]"};
        for (int i = 0; i < TrailRenderer::kColorCount; ++i)
            transfer.Transfer(colors[i], kNames[i]);
    }
};

// The delay that makes a destruction due at the delayed-call manager's next pass.
const float kDestroyAtNextPass = -100.0f;

bool SameCorners(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a.minimum[axis] != b.minimum[axis] || a.maximum[axis] != b.maximum[axis])
            return false;
    return true;
}

float FrameTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? (float)time->GetCurTime() : 0.0f;
}
} // namespace

TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererTrail, label, mode), m_Moved(false), m_Armed(false),
      m_Bounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)), m_Time(0.0f), m_MinVertexDistance(0.0f),
      m_Autodestruct(false)
{
    std::fill(std::begin(m_Colors), std::end(m_Colors), ColorRGBA32(0, 0, 0, 0));
    // The table is this object's own array, so a changed colour needs no handing over before the
    // next draw. The pointer holds only while the object stays at its address.
    m_Parameters.colorTable = m_Colors;
}

void TrailRenderer::Reset()
{
    Super::Reset();
    for (int i = 0; i < kColorCount - 1; ++i)
        m_Colors[i] = ColorRGBA32(255, 255, 255, 255);
    m_Colors[kColorCount - 1] = ColorRGBA32(255, 255, 255, 0);
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    m_Moved = true;
    m_Points.clear();
}

void TrailRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // With autodestruct off the arming is dropped, so switching it on later needs two live points
    // again before anything is destroyed.
    if (!m_Autodestruct)
        m_Armed = false;
}

void TrailRenderer::UpdateRenderer()
{
    Super::UpdateRenderer();
    const float now = FrameTime();
    // New points enter at the front, so the oldest is at the back and the loop can stop at the
    // first one still alive. With a time of 5, a point dropped at 2 goes once the frame time is
    // beyond 7.
    while (!m_Points.empty() && now > m_Points.back().time + m_Time)
        m_Points.pop_back();

    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (m_Moved && transform != nullptr)
    {
        const Vector3f position = transform->GetWorldPosition();
        // Squares are compared to spare the root: for a minimum distance of 0.1 the squared
        // distance must exceed 0.01. An empty trail takes the point at once.
        if (m_Points.empty() ||
            SqrMagnitude(m_Points.front().position - position) > m_MinVertexDistance * m_MinVertexDistance)
            m_Points.push_front(Point{position, now});
        const Vector3f& newest = m_Points.front().position;
        // Half the wider end is a margin for the strip's width around its points. Here the box
        // only grows; shrinking it waits for a draw.
        const float half = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
        m_Bounds.Encapsulate(newest - Vector3f(half, half, half));
        m_Bounds.Encapsulate(newest + Vector3f(half, half, half));
        SetBoundsDirty();
    }

    // Arming takes two points at once, so a new trail with a single point is not destroyed. Expiry
    // has already run, so the update that takes the count below two can also ask for the
    // destruction.
    if (m_Points.size() >= 2)
        m_Armed = true;
    else if (m_Autodestruct && m_Armed && IsWorldPlaying() && gameObject != nullptr)
    {
        // Without a delayed-call manager the destruction happens at once, this trail with it.
        const InstanceID self = GetInstanceID();
        // The identifier sits in a local because this object may be gone after the call; members
        // are touched again only if it still resolves to this trail.
        DestroyObjectDelayed(gameObject, kDestroyAtNextPass);
        if (PPtrToObject(self) != this)
            return;
    }
    // Points age while the object rests too, so each update asks for another.
    SetNeedsUpdate(true);
    m_Moved = false;
}

// m_Bounds is already in world space, so the world box is its centre and half size: corners at 0
// and 4 give centre 2 and extent 2. The local box is worked back from that with position and
// rotation; without a transform both boxes are equal.
void TrailRenderer::UpdateTransformInfo()
{
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    m_TransformInfo.invScale = 1.0f;
    m_TransformInfo.transformType = kNoScaleTransform;
    if (transform != nullptr)
        m_TransformInfo.transformType = transform->ComputeLocalToWorld(m_TransformInfo.worldMatrix);
    else
        Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
    m_TransformInfo.worldAABB =
        AABB((m_Bounds.maximum + m_Bounds.minimum) * 0.5f, (m_Bounds.maximum - m_Bounds.minimum) * 0.5f);
    if (transform == nullptr)
    {
        m_TransformInfo.localAABB = m_TransformInfo.worldAABB;
        return;
    }
    Vector3f position;
    Quaternionf rotation;
    transform->GetWorldPositionAndRotation(position, rotation);
    InverseTransformAABBByPose(m_TransformInfo.worldAABB, position, rotation, m_TransformInfo.localAABB);
}

void TrailRenderer::Render(int, const VertexChannelMap& channels)
{
    const int count = (int)m_Points.size();
    if (count < 2)
        return;
    StripPoints points(count);
    if (points.Get() == nullptr)
        return;
    // A copy, so that the head can follow the object without moving the stored point, from which
    // UpdateRenderer measures the next distance.
    for (int i = 0; i < count; ++i)
        points.Get()[i] = m_Points[(size_t)i].position;
    // The head always sits where the object is now.
    Ormel::GameObject* gameObject = GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        points.Get()[0] = transform->GetWorldPosition();

    MinMaxAABB bounds;
    // The pointer leads to a local, so it is cleared straight after the draw, ahead of the early
    // return.
    m_Parameters.bounds = &bounds;
    const bool drawn = DrawCameraFacingStrip(m_Parameters, points.Get(), count, channels);
    m_Parameters.bounds = nullptr;
    m_Parameters.outVertices = nullptr;
    if (!drawn)
        return;
    const float half = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
    bounds.minimum -= Vector3f(half, half, half);
    bounds.maximum += Vector3f(half, half, half);
    // An equal box is not reported as dirty, which spares the recalculation when nothing changed.
    if (!SameCorners(bounds, m_Bounds))
    {
        m_Bounds = bounds;
        SetBoundsDirty();
    }
}

template <class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", kStripSettingMetaFlags);
    transfer.Transfer(m_Parameters.startWidth, "m_StartWidth", kStripSettingMetaFlags);
    transfer.Transfer(m_Parameters.endWidth, "m_EndWidth", kStripSettingMetaFlags);
    StoredGradient colors{m_Colors};
    transfer.Transfer(colors, "m_Colors", kStripSettingMetaFlags);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
}
ORMEL_IMPLEMENT_TRANSFER(TrailRenderer)

void TrailRenderer::OnTransformChanged(Object* receiver, int, MessageData&)
{
    // The handler is registered for this class, hence the unchecked cast. Several moves between
    // two updates set the same flag and so drop at most one point.
    TrailRenderer* trail = static_cast<TrailRenderer*>(receiver);
    trail->SetMatrixDirty();
    trail->m_Moved = true;
}

void TrailRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassTrailRenderer, kTransformChanged, OnTransformChanged, kMessageParameterInt);
}

ORMEL_IMPLEMENT_CLASS(TrailRenderer, TrailRenderer::InitializeClass, nullptr, nullptr);
