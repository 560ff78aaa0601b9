/*
 * Turns a camera's stored fields and its transform into view, projection and clip matrices, a
 * render rectangle and conversions between world and screen. Setters mark matrices dirty and the
 * const getters rebuild them on demand into members, while a view or projection matrix set by hand
 * is returned as it is until it is made implicit again. The target texture, target surface or
 * window gives the rectangle, the rectangle gives the aspect unless one was set, and the aspect
 * feeds the projection. A new depth or target takes an active camera out of the render manager and
 * adds it again.
 */
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/ColorTransfer.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/KeptArrayMemory.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectQueries.h"
#include "Runtime/Scene/Transform.h"
#include "platform/apple/Displays.h"

namespace
{
const float kMinimumNearPlane = 0.01f;
const float kMinimumPlaneDistance = 0.01f;
// |w| at or below this: the point lies in the camera's plane and has no screen position.
const float kProjectionEpsilon = 0.0000001f;

// Peeks at the device, so a camera can be constructed before one exists; the surface is then null
// and GetRenderRectangle falls through to the window.
RenderSurfaceBase* DeviceBackBufferColor()
{
    GfxDevice* device = PeekGfxDevice();
    return device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
}

RenderSurfaceBase* DeviceBackBufferDepth()
{
    GfxDevice* device = PeekGfxDevice();
    return device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
}

// A rectangle stored with version 2, its four floats as children.
template <class TransferFunction>
void TransferRectVersion2(TransferFunction& transfer, Rectf& rect, const char* name)
{
    // The version belongs to the type description, so it is set while a type tree is built; the
    // other transfers just move the four floats.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
    {
        transfer.BeginField(name, SerializeTraits<Rectf>::GetTypeString(), &rect, kNoTransferMetaFlags);
        transfer.SetVersion(2);
        SerializeTraits<Rectf>::Transfer(rect, transfer);
        transfer.EndField();
    }
    else
        transfer.Transfer(rect, name);
}

Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // Works on a copy, so both arguments stay intact. The result is a * b: with column vectors b
    // is applied to a point first.
    Matrix4x4f result = a;
    Matrix4x4MultiplyInPlace(result, b);
    return result;
}
} // namespace

Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_TargetColorBufferCount(1),
      m_TargetDepthBuffer(DeviceBackBufferDepth()),
      m_TargetBuffersOriginatingTexture(nullptr),
      m_CurrentTargetTexture(nullptr),
      m_TargetDisplay(0),
      m_ClearFlags(kSkybox),
      m_BackGroundColor(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f),
      m_NormalizedViewPortRect(0.0f, 0.0f, 1.0f, 1.0f),
      m_EventMask(0xFFFFFFFFu),
      m_Depth(0.0f),
      m_Velocity(0.0f, 0.0f, 0.0f),
      m_LastPosition(0.0f, 0.0f, 0.0f),
      m_OrthographicSize(5.0f),
      m_FieldOfView(60.0f),
      m_NearClip(0.3f),
      m_FarClip(1000.0f),
      m_RenderingPath(kRenderPathUsePlayerSettings),
      m_Aspect(1.0f),
      m_TransparencySortMode(0),
      m_CurrentCubeFace(-1),
      m_DepthTextureMode(0),
      m_DirtyWorldToCameraMatrix(true),
      m_DirtyProjectionMatrix(true),
      m_DirtyWorldToClipMatrix(true),
      m_ImplicitWorldToCameraMatrix(true),
      m_ImplicitProjectionMatrix(true),
      m_ImplicitCullingMatrix(true),
      m_ImplicitAspect(true),
      m_Orthographic(false),
      m_OcclusionCulling(true),
      m_LayerCullSpherical(false),
      m_HDR(false),
      m_IsRendering(false),
      m_IsCulling(false),
      m_StereoSeparation(0.022f),
      m_StereoConvergence(10.0f)
{
    // Placeholders: the dirty flags start out true, so the first getter call replaces the view,
    // projection and clip matrices. The culling matrix is not read while m_ImplicitCullingMatrix
    // is true.
    Matrix4x4SetIdentity(m_WorldToCameraMatrix);
    Matrix4x4SetIdentity(m_ProjectionMatrix);
    Matrix4x4SetIdentity(m_WorldToClipMatrix);
    Matrix4x4SetIdentity(m_CullingProjectionMatrix);
    m_TargetColorBuffer[0] = DeviceBackBufferColor();
    for (int i = 1; i < kMaxTargetColorBuffers; ++i)
        m_TargetColorBuffer[i] = nullptr;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    std::fill(m_LayerCullDistances, m_LayerCullDistances + 32, 0.0f);
}

namespace
{
// One function shared by all cameras; the destructor calls it when it is set and the camera has a
// render loop.
Camera::RenderLoopDeleter s_RenderLoopDeleter = nullptr;
}

void Camera::SetRenderLoopDeleter(RenderLoopDeleter deleter)
{
    s_RenderLoopDeleter = deleter;
}

Camera::~Camera()
{
    ReleaseDepthTextures();
    m_IntermediateRenderers.Clear(0);
    if (m_RenderLoop != nullptr && s_RenderLoopDeleter != nullptr)
        s_RenderLoopDeleter(m_RenderLoop);
}

void Camera::Reset()
{
    Super::Reset();
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_ClearFlags = kSkybox;
    // The implicit flags are left alone, so a view or projection matrix set by hand outlives a
    // reset; a dirty flag has no effect on such a matrix.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
    m_TargetDisplay = 0;
}

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    // The order of the calls is the order of the stored data, and the names are the stored field
    // names, spaces included. Moving or renaming one changes what existing data is read as.
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags");
    TransferColorRGBAf(transfer, m_BackGroundColor, "m_BackGroundColor");
    TransferRectVersion2(transfer, m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view");
    transfer.Transfer(m_Orthographic, "orthographic");
    // A bool is smaller than the float that follows, so the data is padded here; reading and
    // writing must pad at the same places.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    // One padding serves both bools before the stereo floats.
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}
ORMEL_IMPLEMENT_TRANSFER(Camera)

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp<int32_t>(m_RenderingPath, kRenderPathUsePlayerSettings, kRenderPathPrePass);
    // The near plane is corrected before the far plane, which is measured from it. A perspective
    // camera stored with near 0 and far 0 comes out as 0.01 and 0.02. An orthographic camera may
    // keep a zero or negative near plane.
    if (!m_Orthographic && m_NearClip < kMinimumNearPlane)
        m_NearClip = kMinimumNearPlane;
    if (m_FarClip < m_NearClip + kMinimumPlaneDistance)
        m_FarClip = m_NearClip + kMinimumPlaneDistance;
}

void Camera::AfterLoad(AfterLoadMode mode)
{
    // Nothing else makes a camera read from a file consistent.
    if ((mode & kAfterLoadFromDisk) != 0)
        CheckConsistency();
    Super::AfterLoad(mode);
    // When the values did not come from disk and the camera is already registered, it is taken out
    // and added again, so that the manager handles it with the values just loaded.
    if ((mode & kAfterLoadFromDisk) == 0 && IsAddedToManager())
        if (RenderManager* manager = GetRenderManagerPtr())
        {
            manager->RemoveCamera(*this);
            manager->AddCamera(*this);
        }
    // The loaded fields may have changed anything the matrices are built from, so all three are
    // rebuilt at the next request.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        CheckHDRSupport();
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(*this);
    if (m_ImplicitAspect)
        ResetAspect();
    // The last position starts at the present one with no velocity, so a camera that was just
    // added does not seem to have jumped here from the origin.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    // Display indices start at 0: with one display attached, a camera meant for index 1 is
    // switched off.
    if (m_TargetDisplay >= (uint32_t)apple::GetDisplayCount())
        SetEnabled(false);
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(*this);
}

// The inverse needs no flag here, because rebuilding the view matrix marks it. If the view matrix
// was set by hand, moving the transform leaves it unchanged.
void Camera::OnTransformChanged(Object* receiver, int, MessageData&)
{
    Camera* camera = static_cast<Camera*>(receiver);
    camera->m_DirtyWorldToCameraMatrix = true;
    camera->m_DirtyWorldToClipMatrix = true;
}

void Camera::InitializeClass()
{
    RegisterMessageHandler(kClassCamera, kTransformChanged, OnTransformChanged, kMessageParameterInt);
    // Data stored under the older field name is still read into the orthographic flag.
    RegisterRenamedField("Camera", "is ortho graphic", "orthographic");
}

// ---- Matrices -------------------------------------------------------------------------------

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    // The view matrix is the inverse of the transform's rotation and translation with z negated
    // afterwards; the transform's scale plays no part. For an unrotated camera at the origin the
    // world point (0, 0, 5) becomes (0, 0, -5), so what lies ahead has negative z in camera space.
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix)
    {
        Ormel::GameObject* gameObject = GetGameObject();
        Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        Matrix4x4SetScale(m_WorldToCameraMatrix, Vector3f(1.0f, 1.0f, -1.0f));
        if (transform != nullptr)
            Matrix4x4MultiplyInPlace(m_WorldToCameraMatrix, transform->GetWorldRotationTranslationInverse());
        m_DirtyWorldToCameraMatrix = false;
        // The inverse is computed when somebody asks for it, since many rebuilds may pass without
        // a need for it.
        m_DirtyCameraToWorldMatrix = true;
    }
    return m_WorldToCameraMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    // This call has to come before the flag is tested, because rebuilding the view matrix is what
    // sets the flag. A view matrix that cannot be inverted yields the identity.
    const Matrix4x4f& worldToCamera = GetWorldToCameraMatrix();
    if (m_DirtyCameraToWorldMatrix)
    {
        if (!Matrix4x4Invert(worldToCamera, m_CameraToWorldMatrix))
            Matrix4x4SetIdentity(m_CameraToWorldMatrix);
        m_DirtyCameraToWorldMatrix = false;
    }
    return m_CameraToWorldMatrix;
}

// The orthographic size is half the height of the view: size 5 with aspect 2 gives x from -10 to
// 10 and y from -5 to 5. The perspective case takes the field of view and the aspect instead.
Matrix4x4f Camera::StandardProjection(float nearPlane, float farPlane) const
{
    Matrix4x4f result;
    if (m_Orthographic)
        Matrix4x4SetOrtho(result, -m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                          m_OrthographicSize, nearPlane, farPlane);
    else
        Matrix4x4SetPerspective(result, m_FieldOfView, m_Aspect, nearPlane, farPlane);
    return result;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    // With a projection set by hand the dirty flag stays set and is ignored, until
    // SetImplicitMatrices lets the fields rule again.
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix)
    {
        m_ProjectionMatrix = StandardProjection(m_NearClip, m_FarClip);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    // This flag alone decides on a rebuild. Code that changes the view or the projection must
    // therefore set it too, or the product of the old matrices is returned.
    if (m_DirtyWorldToClipMatrix)
    {
        m_WorldToClipMatrix = Multiply(GetProjectionMatrix(), GetWorldToCameraMatrix());
        m_DirtyWorldToClipMatrix = false;
        m_DirtyClipToWorldMatrix = true;
    }
    return m_WorldToClipMatrix;
}

// Null means the matrix cannot be inverted, and that outcome is cached as well. The pointer leads
// to a member, so its contents change when a later call rebuilds the inverse.
const Matrix4x4f* Camera::GetClipToWorldMatrix() const
{
    const Matrix4x4f& worldToClip = GetWorldToClipMatrix();
    if (m_DirtyClipToWorldMatrix)
    {
        m_ClipToWorldInvertible = Matrix4x4Invert(worldToClip, m_ClipToWorldMatrix);
        m_DirtyClipToWorldMatrix = false;
    }
    return m_ClipToWorldInvertible ? &m_ClipToWorldMatrix : nullptr;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
    // Without x and y terms in the depth row the near plane faces the camera squarely, and the
    // matrix also serves for culling. With a tilted near plane the culling matrix in use before is
    // kept.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f)
    {
        m_CullingProjectionMatrix = matrix;
        m_ImplicitCullingMatrix = false;
    }
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyWorldToClipMatrix = true;
    // Must be set here: the getter does not rebuild a view matrix set by hand, so it would not
    // mark the inverse as outdated.
    m_DirtyCameraToWorldMatrix = true;
}

void Camera::SetImplicitMatrices(bool implicitView, bool implicitProjection)
{
    m_ImplicitWorldToCameraMatrix = implicitView;
    m_ImplicitProjectionMatrix = implicitProjection;
    // Going back to the fields for the projection also drops a culling matrix taken from an
    // earlier SetProjectionMatrix. Passing false keeps whatever projection the camera holds now.
    if (implicitProjection)
        m_ImplicitCullingMatrix = true;
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
}

namespace
{
// Whether the upper-left 3x3 block is diagonal: then the projection's clip planes can be
// read back from it.
bool HasDiagonalUpperLeft(const Matrix4x4f& m)
{
    // An off-centre perspective has terms in its third column and so fails this test; the callers
    // then return the stored plane distances.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != column && m.Get(row, column) != 0.0f)
                return false;
    return true;
}

float Length3(float x, float y, float z)
{
    return std::sqrt(x * x + y * y + z * z);
}
} // namespace

float Camera::GetProjectionNear() const
{
    if (m_ImplicitProjectionMatrix || !HasDiagonalUpperLeft(m_ProjectionMatrix))
        return m_NearClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    // The near plane is the sum of the matrix's last two rows, and its distance is the constant
    // term over the length of the normal. With near 1 and far 3 the rows are (0, 0, -2, -3) and
    // (0, 0, -1, 0): the sum is (0, 0, -3, -3), giving 3 / 3 = 1.
    return -(m.Get(3, 3) + m.Get(2, 3)) /
           Length3(m.Get(3, 0) + m.Get(2, 0), m.Get(3, 1) + m.Get(2, 1), m.Get(3, 2) + m.Get(2, 2));
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjectionMatrix || !HasDiagonalUpperLeft(m_ProjectionMatrix))
        return m_FarClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    // The far plane is the last row minus the depth row. The same matrix, near 1 and far 3, gives
    // (0, 0, 1, 3), so 3 / 1 = 3.
    return (m.Get(3, 3) - m.Get(2, 3)) /
           Length3(m.Get(3, 0) - m.Get(2, 0), m.Get(3, 1) - m.Get(2, 1), m.Get(3, 2) - m.Get(2, 2));
}

Matrix4x4f Camera::GetProjectionWithNear(float nearPlane) const
{
    // Without a culling matrix of its own the camera's fields describe the whole projection, and
    // only the near distance is swapped.
    if (m_ImplicitCullingMatrix)
        return StandardProjection(nearPlane, m_FarClip);
    const Matrix4x4f& c = m_CullingProjectionMatrix;
    const float n = m_NearClip;
    // The frustum sides scale with the near distance, which keeps its opening the same. With
    // m_NearClip 1, a centred matrix whose first element is 1 and nearPlane 2, the width is 2 and
    // s is 2, so the sides move from -1 and 1 to -2 and 2. m_NearClip must not be zero, although
    // it cancels out of the sides.
    const float s = nearPlane / n;
    const float width = 2.0f * n / c.Get(0, 0);
    const float height = 2.0f * n / c.Get(1, 1);
    // Where the view axis cuts the width: 0.5 for a centred projection, other values for an
    // off-centre one, which thus keeps its shift.
    const float xOffset = (c.Get(0, 2) + 1.0f) * 0.5f;
    const float yOffset = (c.Get(1, 2) + 1.0f) * 0.5f;
    Matrix4x4f result;
    Matrix4x4SetFrustum(result, s * width * (xOffset - 1.0f), s * width * xOffset, s * height * (yOffset - 1.0f),
                        s * height * yOffset, nearPlane, m_FarClip);
    return result;
}

Matrix4x4f Camera::GetProjectionForRange(float nearPlane, float farPlane) const
{
    // Uses the fields even when a projection matrix was set by hand.
    return StandardProjection(nearPlane, farPlane);
}

Vector3f Camera::GetPosition() const
{
    // The position of the transform, which can differ from the one in a view matrix set by hand;
    // the ray and screen conversions use the matrix.
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetWorldPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

namespace
{
float CameraPlaneWorldWidth(const Camera& camera, float depth)
{
    // Measures between the two lower corners of the render rectangle, unprojected at the given
    // depth. When unprojection fails both points are zero, and so is the width.
    const Rectf rect = camera.GetRenderRectangle(true);
    const Vector3f left = camera.ScreenToWorldPoint(Vector3f(rect.x, rect.y, depth));
    const Vector3f right = camera.ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, depth));
    return Magnitude(right - left);
}
} // namespace

float Camera::GetFarPlaneWorldWidth() const
{
    return CameraPlaneWorldWidth(*this, m_FarClip);
}

float Camera::GetNearPlaneWorldWidth() const
{
    return CameraPlaneWorldWidth(*this, m_NearClip);
}

// ---- Viewport and aspect --------------------------------------------------------------------

Rectf Camera::GetRenderRectangle(bool windowRelative) const
{
    // The first source that applies wins: target texture, then a surface of its own, then the
    // window. With none of them the rectangle stays empty.
    Rectf base(0.0f, 0.0f, 0.0f, 0.0f);
    RenderSurfaceBase* color = m_TargetColorBuffer[0];
    if (RenderTexture* texture = GetTargetTexturePtr())
    {
        base.width = (float)texture->GetDataWidth();
        base.height = (float)texture->GetDataHeight();
    }
    // A surface of its own (a render surface, or another display's back buffer) gives its
    // size; only the device's default back buffer stands for the window.
    else if (color != nullptr && color->width > 0 && color->height > 0 &&
             (color->backBuffer == 0 || !IsGfxDevicePresent() || color != GetGfxDevice().GetBackBufferColorSurface()))
    {
        base.width = (float)color->width;
        base.height = (float)color->height;
    }
    else if (RenderManager* manager = GetRenderManagerPtr())
    {
        base = manager->GetWindowRect();
        // Drops the window's offset, so that coordinates count from the window's own corner.
        if (windowRelative)
            base.x = base.y = 0.0f;
    }
    // The viewport is cut to the base rectangle. On an 800 wide base, x 0.5 with width 1 gives
    // left 400 and right min(800, 1200) = 800, so a width of 400. A viewport wholly outside would
    // give a negative size, which becomes 0.
    const Rectf& v = m_NormalizedViewPortRect;
    const float left = std::max(base.x, base.x + v.x * base.width);
    const float bottom = std::max(base.y, base.y + v.y * base.height);
    const float right = std::min(base.x + base.width, base.x + (v.x + v.width) * base.width);
    const float top = std::min(base.y + base.height, base.y + (v.y + v.height) * base.height);
    return Rectf(left, bottom, std::max(right - left, 0.0f), std::max(top - bottom, 0.0f));
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::ResetAspect()
{
    const Rectf rect = GetRenderRectangle(true);
    // A target without height, such as a missing window, gets aspect 1 instead of a division by
    // zero.
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    MarkProjectionDirty();
    // Also ends the effect of SetAspect: from here on the aspect follows the target and the window
    // again.
    m_ImplicitAspect = true;
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    MarkProjectionDirty();
    // From now on window, viewport and target changes leave this aspect alone, until ResetAspect
    // is called.
    m_ImplicitAspect = false;
}

void Camera::WindowSizeHasChanged()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

bool Camera::IsValidToRender() const
{
    // The comparisons are written as negated "greater" and "less" tests so that NaN fails them
    // too. The viewport needs some area and must overlap the unit square.
    const Rectf& v = m_NormalizedViewPortRect;
    if (!(v.width > 0.00001f && v.height > 0.00001f))
        return false;
    if (!(v.x < 1.0f && v.x + v.width > 0.0f && v.y < 1.0f && v.y + v.height > 0.0f))
        return false;
    if (!(m_FarClip > m_NearClip))
        return false;
    // An orthographic camera may have its near plane at or behind its position; a perspective one
    // needs a positive near distance. Negative sizes and angles pass, since only values near zero
    // collapse the projection.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 0.000001f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 0.000001f;
}

// ---- Fields ---------------------------------------------------------------------------------

void Camera::SetFov(float degrees)
{
    m_FieldOfView = degrees;
    MarkProjectionDirty();
}

void Camera::SetNear(float nearPlane)
{
    m_NearClip = nearPlane;
    MarkProjectionDirty();
}

void Camera::SetFar(float farPlane)
{
    m_FarClip = farPlane;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    // Registering anew lets the manager place the camera by its new depth. As a side effect
    // AddToManager clears the velocity and recomputes an implicit aspect.
    if (GetEnabled() && IsGameObjectActive())
    {
        RemoveFromManager();
        AddToManager();
    }
}

void Camera::SetLayerCullDistances(const float distances[32])
{
    // Reads exactly 32 floats, one per layer, so the caller's array must hold that many.
    std::copy(distances, distances + 32, m_LayerCullDistances);
}

// ---- Target buffers -------------------------------------------------------------------------

RenderTexture* Camera::GetTargetTexturePtr() const
{
    return m_TargetTexture.Resolve();
}

void Camera::SetTargetBuffers(RenderTexture* texture)
{
    // No texture means the device's back buffer, and without a device both surfaces are null.
    RenderSurfaceBase* color = texture != nullptr ? texture->GetColorSurface() : DeviceBackBufferColor();
    RenderSurfaceBase* depth = texture != nullptr ? texture->GetDepthSurface() : DeviceBackBufferDepth();
    SetTargetBuffersRaw(texture, 1, &color, depth, texture);
}

void Camera::SetTargetBuffersRaw(RenderTexture* texture, int colorCount, RenderSurfaceBase* const* colors,
                                 RenderSurfaceBase* depth, RenderTexture* buffersTexture)
{
    // The colors array must hold at least this many pointers after clamping; surplus ones are
    // ignored.
    colorCount = std::clamp(colorCount, 0, kMaxTargetColorBuffers);
    if (texture == GetTargetTexturePtr())
    {
        bool unchanged = colorCount == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
        for (int i = 0; i < colorCount && unchanged; ++i)
            unchanged = colors[i] == m_TargetColorBuffer[i];
        // The same texture returns at once, whatever surfaces came with it. With no texture before
        // or after, differing surfaces do count as a change, as when moving between displays.
        if (unchanged || texture != nullptr)
            return;
    }

    RenderManager* manager = GetRenderManagerPtr();
    // Both facts are read before the fields are overwritten and before the camera leaves the
    // manager, as neither could be found out afterwards.
    const bool hadTarget = GetTargetTexturePtr() != nullptr || m_TargetBuffersOriginatingTexture != nullptr;
    const bool wasCurrent = manager != nullptr && manager->GetCurrentCameraID() == GetInstanceID();

    m_TargetTexture = PPtr<RenderTexture>(texture);
    // Slots past the count are cleared, so no surface of the former target stays behind.
    for (int i = 0; i < kMaxTargetColorBuffers; ++i)
        m_TargetColorBuffer[i] = i < colorCount ? colors[i] : nullptr;
    m_TargetColorBufferCount = colorCount;
    m_TargetDepthBuffer = depth;
    m_TargetBuffersOriginatingTexture = buffersTexture;

    // Has to follow the assignments above, because the aspect is computed from the new target's
    // size.
    if (m_ImplicitAspect)
        ResetAspect();
    if (IsAddedToManager() && manager != nullptr)
    {
        manager->RemoveCamera(*this);
        manager->AddCamera(*this);
        // A camera that was current becomes so again if it goes from one texture target to
        // another. When either side is the back buffer, the choice is left to the manager.
        if (wasCurrent && hadTarget && (texture != nullptr || buffersTexture != nullptr))
            manager->SetCurrentCamera(this);
    }
}

// ---- Coordinates ----------------------------------------------------------------------------

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* canProject) const
{
    const RectInt rect = RoundRectToInt(GetRenderRectangle(true));
    const Vector4f clip = MultiplyPoint4(GetWorldToClipMatrix(), point);
    // The absolute value is tested, so a point behind the camera still projects; its negative z
    // tells the caller which side it is on.
    if (std::fabs(clip.w) <= kProjectionEpsilon)
    {
        if (canProject != nullptr)
            *canProject = false;
        return Vector3f(0.0f, 0.0f, 0.0f);
    }
    if (canProject != nullptr)
        *canProject = true;
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f cameraPosition(cameraToWorld.Get(0, 3), cameraToWorld.Get(1, 3), cameraToWorld.Get(2, 3));
    const Vector3f zAxis(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    // Clip coordinates from -1 to 1 are spread over the rectangle: on an 800 wide one at x 0, a
    // ratio of 0 gives (0 + 1) * 800 * 0.5 = 400. The returned z is the distance along the view
    // direction in world units; the matrix's z axis points backwards, hence the minus sign.
    return Vector3f((float)rect.x + (clip.x / clip.w + 1.0f) * (float)rect.width * 0.5f,
                    (float)rect.y + (clip.y / clip.w + 1.0f) * (float)rect.height * 0.5f,
                    -Dot(point - cameraPosition, zAxis));
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    const Rectf rect = GetRenderRectangle(true);
    const Vector3f screen = WorldToScreenPoint(point);
    return Vector3f((screen.x - rect.x) / rect.width, (screen.y - rect.y) / rect.height, screen.z);
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point, bool* canProject) const
{
    const RectInt rect = RoundRectToInt(GetRenderRectangle(true));
    Vector3f world;
    Vector3f unused;
    // One depth is passed twice, and the second result is dropped. On failure the returned point
    // is zero.
    const bool projected = ScreenToWorldPoints(rect, GetClipToWorldMatrix(), GetCameraToWorldMatrix(), point.x, point.y,
                                               point.z, point.z, world, unused);
    if (canProject != nullptr)
        *canProject = projected;
    return world;
}

bool Camera::ScreenToWorldPoints(const RectInt& rect, const Matrix4x4f* clipToWorldOrNull,
                                 const Matrix4x4f& cameraToWorld, float x, float y, float firstDepth,
                                 float secondDepth, Vector3f& first, Vector3f& second) const
{
    // Both results are zeroed first, so each early return leaves defined values.
    first = second = Vector3f(0.0f, 0.0f, 0.0f);
    if (clipToWorldOrNull == nullptr)
        return false;
    const Matrix4x4f& clipToWorld = *clipToWorldOrNull;
    // The pixel is unprojected once, at a fixed device depth of 0.95, just to find the line it
    // lies on. The requested depths are then measured along that line.
    const Vector3f ndc(((x - (float)rect.x) * 2.0f) / (float)rect.width - 1.0f,
                       ((y - (float)rect.y) * 2.0f) / (float)rect.height - 1.0f, 0.95f);
    const Vector4f world = MultiplyPoint4(clipToWorld, ndc);
    if (std::fabs(world.w) <= kProjectionEpsilon)
        return false;
    const Vector3f q(world.x / world.w, world.y / world.w, world.z / world.w);

    const Vector3f cameraPosition(cameraToWorld.Get(0, 3), cameraToWorld.Get(1, 3), cameraToWorld.Get(2, 3));
    const Vector3f forward(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
    const Vector3f toPoint = q - cameraPosition;
    const float along = Dot(toPoint, forward);
    // A point level with the camera gives no usable direction, and the division by this distance
    // below would blow up.
    if (std::fabs(along) < 0.000001f)
        return false;
    // An orthographic camera's inverse keeps w: its rays are parallel.
    const bool orthographic = clipToWorld.Get(3, 0) == 0.0f && clipToWorld.Get(3, 1) == 0.0f &&
                              clipToWorld.Get(3, 2) == 0.0f && clipToWorld.Get(3, 3) == 1.0f;
    // In perspective the line runs through the camera: with the point 10 ahead, depth 5 lies at
    // half of toPoint. In the orthographic case the point slides along the view direction, so
    // depth 4 is 6 back from it.
    auto at = [&](float depth) {
        return orthographic ? q - forward * (along - depth) : cameraPosition + toPoint * (depth / along);
    };
    first = at(firstDepth);
    second = at(secondDepth);
    return true;
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const
{
    const Rectf rect = GetRenderRectangle(true);
    return ScreenToWorldPoint(Vector3f(rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z));
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf rect = GetRenderRectangle(true);
    return Vector3f((point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height, point.z);
}

Ray Camera::ScreenPointToRay(float x, float y) const
{
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f cameraPosition(cameraToWorld.Get(0, 3), cameraToWorld.Get(1, 3), cameraToWorld.Get(2, 3));
    // Returned when the pixel cannot be unprojected: a ray from the camera along the world's z
    // axis.
    const Ray failed(cameraPosition, Vector3f(0.0f, 0.0f, 1.0f));
    const RectInt rect = RoundRectToInt(GetRenderRectangle(true));
    // Both points lie on the pixel's line: it is unprojected once.
    Vector3f start;
    Vector3f end;
    if (!ScreenToWorldPoints(rect, GetClipToWorldMatrix(), cameraToWorld, x, y, m_NearClip, m_NearClip + 1000.0f,
                             start, end))
        return failed;
    // The view direction is the same for all pixels of an orthographic camera, so it is read from
    // the matrix and not from the difference of two distant points. In both cases the ray starts
    // at the near distance, not at the camera.
    if (m_Orthographic)
    {
        const Vector3f forward(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
        return Ray(start, Normalize(forward));
    }
    return Ray(start, Normalize(end - start));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& point) const
{
    Matrix4x4f inverse;
    // Without an inverse only the depth is handed back, with x and y zero. The depth also passes
    // through unchanged on success.
    if (!Matrix4x4Invert(GetProjectionMatrix(), inverse))
        return Vector3f(0.0f, 0.0f, point.z);
    const Vector3f device(2.0f * point.x - 1.0f, 2.0f * point.y - 1.0f,
                          2.0f * (point.z - m_NearClip) / m_FarClip - 1.0f);
    const Vector4f camera = MultiplyPoint4(inverse, device);
    if (std::fabs(camera.w) <= kProjectionEpsilon)
        return Vector3f(0.0f, 0.0f, point.z);
    return Vector3f(camera.x / camera.w, camera.y / camera.w, point.z);
}

// ---- Script API helpers ---------------------------------------------------------------------

Rectf GetCameraOrWindowRect(const Camera* camera)
{
    if (camera != nullptr)
        return camera->GetRenderRectangle(true);
    RenderManager* manager = GetRenderManagerPtr();
    const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    return Rectf(0.0f, 0.0f, window.width, window.height);
}

Camera* FindMainCameraComponent()
{
    return dynamic_pptr_cast<Camera>(FindMainCamera());
}

const char* GetAllCameras(Camera** destination, int capacity, int* written)
{
    // Zeroed first, so a caller that gets the error text also sees that nothing was written.
    if (written != nullptr)
        *written = 0;
    RenderManager* manager = GetRenderManagerPtr();
    dynamic_array<Camera*> cameras;
    KeptArrayMemory<Camera*> keptCameras(cameras);
    if (manager != nullptr)
        manager->GetAllCameras(cameras);
    // Nothing is copied unless all cameras fit. The return value is the error text, or null on
    // success.
    if (capacity < (int)cameras.size())
        return "Passed in array to fill with cameras is to small to hold the number of cameras. Use "
               "Camera.allCamerasCount to get the needed size.";
    // The rest of the array is cleared: with 2 cameras and a capacity of 4, the last two entries
    // become null and the count written is 2.
    for (int i = 0; i < capacity; ++i)
        destination[i] = i < (int)cameras.size() ? cameras[(size_t)i] : nullptr;
    if (written != nullptr)
        *written = (int)cameras.size();
    return nullptr;
}

int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
    {
        PlayerSettings* settings = GetPlayerSettingsPtr();
        path = settings != nullptr ? settings->GetMobileRenderingPath() : kRenderPathForward;
    }
    // The order of these tests matters: a path reduced to forward here can be reduced again below.
    // A pre-pass camera on hardware with shaderCaps under 20 thus ends up with the vertex path.
    if (path == kRenderPathPrePass &&
        (m_Orthographic || !gGraphicsCaps.hasPrePassRenderLoop || !RenderTexture::IsEnabled()))
        path = kRenderPathForward;
    if (path == kRenderPathForward && gGraphicsCaps.shaderCaps < 20)
        path = kRenderPathVertex;
    return path;
}

bool Camera::GetUsingHDR() const
{
    if (!m_HDR)
        return false;
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || !IsRenderTextureFormatSupported(device->GetDefaultHDRRenderTextureFormat()))
        return false;
    // Judged by the path really in use, not the stored one: a pre-pass camera that had to fall
    // back to forward loses HDR when antialiasing is on.
    return GetQualityAntiAliasing() == 0 || GetRenderingPath() == kRenderPathPrePass;
}

void Camera::CheckHDRSupport() const
{
    // Only warns: m_HDR keeps its value, and GetUsingHDR makes the decision each time it is asked.
    // Both warnings can appear for one camera.
    if (GetQualityAntiAliasing() > 0 && GetRenderingPath() == kRenderPathForward)
        ReportLogMessage("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera will "
                         "render without HDR buffers. Disable Antialiasing in the Quality settings if you want to use "
                         "HDR.",
                         0, "", 0, kLogModeWarning, GetInstanceID(), 0);
    GfxDevice* device = PeekGfxDevice();
    if (device != nullptr && !IsRenderTextureFormatSupported(device->GetDefaultHDRRenderTextureFormat()))
        ReportLogMessage("HDR RenderTexture format is not supported on this platform. This camera will render without "
                         "HDR buffers.",
                         0, "", 0, kLogModeWarning, GetInstanceID(), 0);
}

void Camera::ReleaseDepthTextures()
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    // The textures come from the temporary pool, so they are given back to it and not deleted.
    // Clearing the pointers makes a second call harmless.
    for (RenderTexture** texture : {&m_DepthTexture, &m_DepthNormalsTexture})
    {
        if (*texture != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(*texture);
        *texture = nullptr;
    }
}

// InitializeClass is passed along here; it connects the transform message to the camera, without
// which moving the object would not make its view matrix dirty.
ORMEL_IMPLEMENT_CLASS(Camera, Camera::InitializeClass, nullptr, nullptr);
