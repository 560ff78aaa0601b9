/*
 * Draws a material over the objects that fall inside a box or pyramid attached to a transform, as
 * an extra pass after the objects' own drawing is set up. AddToManager registers the projector
 * with the render manager under a queue number. RenderRenderable then builds the matrices through
 * CalculateMatrices, tests the camera's culled nodes against the projector's planes, and redraws
 * the ones that pass with the projector's material. The plane distances and sizes are divisors in
 * those matrices, so CheckConsistency has to have run on changed fields before drawing.
 */
#include "Runtime/Camera/RenderLoops/Projector.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

namespace
{
const int kGeometryQueue = 2000;
// The least distance between the planes, and the least near plane in perspective.
const float kMinPlaneGap = 0.01f;
// Small enough not to alter a usable setting, yet nonzero, so that a division by the value stays
// defined.
const float kMinMagnitude = 1e-8f;

// Keeps the sign while pushing the value away from zero: -1e-10 becomes -1e-8, and 0 becomes
// +1e-8. NaN fails the comparison and comes back unchanged.
float AtLeastMagnitude(float value)
{
    if (std::fabs(value) < kMinMagnitude)
        return value < 0.0f ? -kMinMagnitude : kMinMagnitude;
    return value;
}

Matrix4x4f Scale(float x, float y, float z)
{
    Matrix4x4f m;
    Matrix4x4SetScale(m, Vector3f(x, y, z));
    return m;
}

Matrix4x4f Translate(float x, float y, float z)
{
    Matrix4x4f m;
    Matrix4x4SetTranslate(m, Vector3f(x, y, z));
    return m;
}

// The identity with its first row (0, 0, 1, 0): the first component becomes z.
Matrix4x4f DepthToFirstRow()
{
    Matrix4x4f m;
    Matrix4x4SetIdentity(m);
    m.Get(0, 0) = 0.0f;
    m.Get(0, 2) = 1.0f;
    return m;
}

// The product of the factors, the last applied first.
Matrix4x4f Product(std::initializer_list<Matrix4x4f> factors)
{
    Matrix4x4f result;
    Matrix4x4SetIdentity(result);
    // Each factor is multiplied on the right, so the list reads like the written matrix product,
    // and an empty list yields the identity.
    for (const Matrix4x4f& factor : factors)
        Matrix4x4MultiplyInPlace(result, factor);
    return result;
}

Matrix4x4f Times(const Matrix4x4f& lhs, const Matrix4x4f& rhs)
{
    Matrix4x4f result = lhs;
    Matrix4x4MultiplyInPlace(result, rhs);
    return result;
}

// Asks the object's own material, not the projector's. A slot whose material, shader or runtime
// shader is missing counts as accepting projectors, so it is still drawn.
bool IgnoresProjectors(const BaseRenderer& renderer, int slot)
{
    const Ormel::Material* material = renderer.GetMaterial(slot).Resolve();
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Glintmark::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr && runtime->GetIgnoreProjector();
}
} // namespace

Projector::Projector(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    Reset();
}

Projector::~Projector()
{
    // The pointer form is tested because the manager may already be gone when this object is
    // destroyed; otherwise the manager must drop its pointer to it.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(this);
}

void Projector::Reset()
{
    Super::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    // A set bit excludes that layer, so 0 lets the projector reach objects on every layer.
    m_IgnoreLayers.m_Bits = 0;
}

void Projector::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Orthographic)
    {
        // An orthographic far plane may lie below the near one, so only the gap is enforced, on
        // the side where far already is. Near 5 and far 4.995 give far 4.99; equal planes give far
        // = near + 0.01.
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < kMinPlaneGap)
            m_FarClipPlane = m_FarClipPlane < m_NearClipPlane ? m_NearClipPlane - kMinPlaneGap
                                                             : m_NearClipPlane + kMinPlaneGap;
    }
    else
    {
        // Near is clamped first because the bound on far uses the result: near -1 and far 0 become
        // 0.01 and 0.02.
        m_NearClipPlane = std::max(m_NearClipPlane, kMinPlaneGap);
        m_FarClipPlane = std::max(m_FarClipPlane, m_NearClipPlane + kMinPlaneGap);
    }
    m_FieldOfView = AtLeastMagnitude(m_FieldOfView);
    m_AspectRatio = AtLeastMagnitude(m_AspectRatio);
    m_OrthographicSize = AtLeastMagnitude(m_OrthographicSize);
}

template <class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane");
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane");
    transfer.Transfer(m_FieldOfView, "m_FieldOfView");
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    // Pads after the one-byte bool so the following float starts on an aligned offset. The order
    // of these calls is the order of the stored data.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}
ORMEL_IMPLEMENT_TRANSFER(Projector)

void Projector::InitializeClass()
{
    // Data stored under the first name is read into the field with the second, so both
    // registrations must follow any later rename of the fields.
    RegisterRenamedField("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterRenamedField("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

Ormel::Material* Projector::GetMaterial() const
{
    return m_Material.Resolve();
}

void Projector::SetMaterial(Ormel::Material* material)
{
    m_Material = material;
}

void Projector::AddToManager()
{
    const Ormel::Material* material = GetMaterial();
    int queue = material != nullptr ? material->GetRenderQueue() : kGeometryQueue;
    // No projector is registered at the plain geometry queue itself, whether the number came from
    // its material or from the default for having none.
    if (queue == kGeometryQueue)
        queue = kGeometryQueueReplacement;
    RenderManager& manager = GetRenderManager();
    // Removing first keeps a repeated call from leaving a second entry, and moves the projector if
    // its queue number has changed.
    manager.RemoveCameraRenderable(this);
    manager.AddCameraRenderable(this, queue);
}

void Projector::RemoveFromManager()
{
    GetRenderManager().RemoveCameraRenderable(this);
}

// The orthographic size is half the height: size 10 with aspect 2 spans -20 to 20 across and -10
// to 10 up.
Matrix4x4f Projector::GetProjectionMatrix() const
{
    Matrix4x4f projection;
    if (m_Orthographic)
        Matrix4x4SetOrtho(projection, -m_OrthographicSize * m_AspectRatio, m_OrthographicSize * m_AspectRatio,
                          -m_OrthographicSize, m_OrthographicSize, m_NearClipPlane, m_FarClipPlane);
    else
        Matrix4x4SetPerspective(projection, m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    return projection;
}

void Projector::CalculateMatrices(ProjectorMatrices& out) const
{
    Matrix4x4f view;
    Matrix4x4SetIdentity(view);
    Ormel::GameObject* gameObject = GetGameObject();
    if (const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        view = transform->GetWorldRotationTranslationInverse();
    const Matrix4x4f projection = GetProjectionMatrix();
    const float far = m_FarClipPlane;
    const float near = m_NearClipPlane;
    // Maps the projector's cross-section to 0 to 1 after the divide by w. Halving x and y before
    // the projection and adding 0.5 after it does this: with orthographic size 10 and aspect 1, x
    // = 10 becomes 5, projects to 0.5 and ends at 1.
    out.projector = Product({Translate(0.5f, 0.5f, 0.0f), projection, Scale(1.0f, 1.0f, -1.0f),
                             Scale(0.5f, 0.5f, 1.0f), view});
    // Puts z / far in the first component, with z measured forward from the projector and not
    // negated as it is for the projection.
    out.distance = Product({DepthToFirstRow(), Scale(1.0f / far, 1.0f / far, 1.0f / far), view});
    const float range = 1.0f / (far - near);
    // Puts (z - near) / (far - near) in the first component: 0 at the near plane and 1 at the far
    // plane.
    out.clip = Product({DepthToFirstRow(), Scale(range, range, range), Translate(-near, -near, -near), view});
    out.worldToClip = Product({projection, Scale(1.0f, 1.0f, -1.0f), view});
    out.material = GetMaterial();
    out.shader = out.material != nullptr ? out.material->GetShader() : nullptr;
    const Glintmark::RuntimeShader* runtime = out.shader != nullptr ? out.shader->GetRuntimeShader() : nullptr;
    // Only the first subshader is used. A count of 0, for a missing shader or one without
    // subshaders, makes the draw loop do nothing.
    out.passCount = runtime != nullptr && runtime->GetSubShaderCount() > 0 ? runtime->GetSubShader(0)->GetPassCount() : 0;
}

void Projector::RenderRenderable(const CullResults& cullResults)
{
    const Ormel::GameObject* gameObject = GetGameObject();
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    // The projector is skipped under shader replacement, and when its own object's layer is not in
    // the camera's culling mask. Masking the layer with 31 keeps the shift within 32 bits.
    if (GetMaterial() == nullptr || cullResults.shaderReplace != nullptr || gameObject == nullptr ||
        camera == nullptr || ((1u << ((uint32_t)gameObject->GetLayer() & 31u)) & camera->GetCullingMask()) == 0)
        return;

    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view, world;
    // Copied by value, because the loop below overwrites the device's world matrix and both are
    // put back at the end.
    std::memcpy(view.m_Data, device.GetViewMatrix(), sizeof(view.m_Data));
    std::memcpy(world.m_Data, device.GetWorldMatrix(), sizeof(world.m_Data));
    ProjectorMatrices matrices;
    CalculateMatrices(matrices);
    Plane planes[6];
    // Planes taken from a world-to-clip matrix are in world space, so the nodes' world bounds can
    // be tested without transforming them.
    ExtractProjectionPlanes(matrices.worldToClip, planes);

    BuiltinParamValues& builtins = device.GetBuiltinParamValues();
    for (const VisibleNode& node : cullResults.nodes)
    {
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr || !IntersectAABBFrustumFull(node.transformInfo.worldAABB, planes) ||
            (m_IgnoreLayers.m_Bits & (1u << ((uint32_t)renderer->GetLayer() & 31u))) != 0)
            continue;
        // Brings the world matrix up to date before it is read below, since the projector matrices
        // and the draw must use the same one.
        if (renderer->IsTransformInfoOutOfDate())
        {
            renderer->UpdateTransformInfo();
            renderer->ClearTransformInfoOutOfDate();
        }
        const TransformInfo& info = renderer->GetTransformInfo();
        // The three matrices start from world space; multiplying by the object's world matrix lets
        // the shader apply them to object-space vertices, so they are set again for each object.
        builtins.SetMatrixParam(kShaderMatProjector, Times(matrices.projector, info.worldMatrix));
        builtins.SetMatrixParam(kShaderMatProjectorDistance, Times(matrices.distance, info.worldMatrix));
        builtins.SetMatrixParam(kShaderMatProjectorClip, Times(matrices.clip, info.worldMatrix));
        DeviceSetWorldMatrixAndScaleMode(info.worldMatrix, info.transformType);
        for (int pass = 0; pass < matrices.passCount; ++pass)
        {
            const VertexChannelMap* channels = matrices.material->SetPassWithShader(pass, matrices.shader, 0);
            if (channels == nullptr)
                continue;
            // The pass set above belongs to the projector's material; the renderer's slots only
            // decide which subsets are drawn with it.
            for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
                if (!IgnoresProjectors(*renderer, slot))
                    renderer->Render(renderer->GetSubsetIndex(slot), *channels);
        }
    }
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

ORMEL_IMPLEMENT_CLASS(Projector, Projector::InitializeClass, nullptr, nullptr);
