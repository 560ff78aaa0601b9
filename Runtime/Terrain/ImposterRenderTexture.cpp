/*
 * Renders the tree prototypes into one strip texture and reports how steeply they were last
 * viewed. The constructor fixes the texture's width and an area per prototype. UpdateImposters
 * compares the rendering camera's angles with those of the last drawing; after a large enough turn
 * it clears the whole texture and has DrawPrototypes fill the areas in turn. The last drawn angles
 * are the shared state: they decide on redrawing and feed GetBillboardAngleFactors, which needs an
 * UpdateImposters that has drawn first. Without render texture support the camera and texture stay
 * null and UpdateImposters returns at once.
 */
#include "Runtime/Terrain/ImposterRenderTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshDrawing.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace imposterrendertexturedetail
{
const int kHiddenFlags = 13;
// 0.1 degrees in radians; pitch and yaw are held against it separately.
const float kTurnLimit = 0.0017453292f;
const float kDegrees = 57.29578f;

// Into (-pi, pi].
float Wrapped(float angle)
{
    const float pi = 3.14159265f;
    // fmod leaves a value between -2 pi and 2 pi, so one correction is enough: going from 6.28 to
    // 0.01 gives -6.27, which becomes about 0.013 instead of nearly a full circle.
    angle = std::fmod(angle, 2.0f * pi);
    if (angle <= -pi)
        angle += 2.0f * pi;
    else if (angle > pi)
        angle -= 2.0f * pi;
    return angle;
}

// The pitch and yaw (radians) of the transform's world rotation.
void Angles(Transform* transform, float& x, float& y)
{
    x = y = 0.0f;
    if (transform == nullptr)
        return;
    const Vector3f euler = QuaternionToEuler(transform->GetWorldRotation());
    x = euler.x;
    y = euler.y;
}
} // namespace imposterrendertexturedetail

ImposterRenderTexture::ImposterRenderTexture(TreeDatabase& database) : m_Database(database)
{
    // Infinity stands for "nothing drawn yet" and makes the first UpdateImposters draw whatever
    // the angles are.
    m_LastAngles[0] = m_LastAngles[1] = std::numeric_limits<float>::infinity();
    Matrix4x4SetIdentity(m_CameraMatrix);
    if (!RenderTexture::IsEnabled())
        return;
    m_Supported = true;
    const auto& prototypes = database.GetPrototypes();
    // A prototype asks for its capped aspect times the height, plus one texel: aspects 1 and 0.5
    // give 257 + 129 = 386.
    float sum = 0.0f;
    for (const auto& prototype : prototypes)
        sum += (float)kHeight * std::min(prototype->treeAspectRatio, 1.0f) + 1.0f;
    const int d = (int)(sum + 0.5f);
    // Finds the power of two at or above d and takes the nearer of it and its half, the larger on
    // a tie. For d = 386 the distances are 130 to 256 and 126 to 512, so the width is 512; d = 257
    // gives 256. The clamp also turns the 0 of an empty prototype list into 1.
    int e = 1;
    while (e < d && e < (1 << 30))
        e <<= 1;
    int width = d - e / 2 < e - d ? e / 2 : e;
    width = std::clamp(width, 1, kMaximumWidth);
    float offset = 0.0f;
    m_Areas.reserve(prototypes.size());
    for (const auto& prototype : prototypes)
    {
        // Fractions are taken of the sum, not of the width, so the areas still fit after the width
        // was rounded or clamped.
        const float fraction = sum > 0.0f ? (float)kHeight * std::min(prototype->treeAspectRatio, 1.0f) / sum : 0.0f;
        // The area is drawn in by one texel on either side, which keeps adjoining pictures two
        // texels apart.
        m_Areas.push_back(Rectf(offset + 1.0f / (float)width, 0.0f, fraction - 2.0f / (float)width, 1.0f));
        offset += fraction;
    }
    m_Texture = MakeTexture(width);

    Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags(
        "Imposter Camera", true, imposterrendertexturedetail::kHiddenFlags, "Transform", "Camera", nullptr);
    m_Camera = gameObject->QueryComponent<Camera>();
    m_Camera->SetTargetBuffers(m_Texture);
    m_Camera->SetClearFlags(Camera::kSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.2f, 0.2f, 0.0f));
    m_Camera->SetOrthographic(true);
    // With an empty mask the camera draws no scene objects; it provides the clear, the target and
    // the matrices, and DrawPrototypes issues the meshes. Being disabled, it renders through the
    // explicit StandaloneRender calls.
    m_Camera->SetCullingMask(0);
    m_Camera->SetEnabled(false);
}

ImposterRenderTexture::~ImposterRenderTexture()
{
    if (m_Camera != nullptr)
    {
        // The camera lets go of the texture before either of them is destroyed.
        m_Camera->SetTargetBuffers(nullptr);
        if (Ormel::GameObject* gameObject = m_Camera->GetGameObject())
            DestroyObjectHighLevel(gameObject);
    }
    if (m_Texture != nullptr)
        DeleteObject(m_Texture);
}

RenderTexture* ImposterRenderTexture::MakeTexture(int width) const
{
    auto* texture = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    texture->SetHideFlags(imposterrendertexturedetail::kHiddenFlags);
    texture->SetWidth(width);
    texture->SetHeight(m_Height);
    texture->SetColorFormat(kRTFormatARGB32);
    texture->SetDepthFormat(1);
    // This flag also records the colour space the texture was made for; UpdateImposters compares
    // it to decide on a new texture.
    texture->SetSRGBReadWrite(IsLinearColorSpace());
    GfxDevice* device = PeekGfxDevice();
    const bool gles = device != nullptr && (device->GetRenderer() == kGfxRendererOpenGLES20 ||
                                            device->GetRenderer() == kGfxRendererOpenGLES30);
    texture->SetMipMap(!gles);
    texture->SetMipBias(-1.0f);
    texture->SetName("Tree Imposter Texture");
    texture->AfterLoad(kAfterLoadInstantiate);
    return texture;
}

bool ImposterRenderTexture::UpdateImposters(Camera& camera)
{
    if (!m_Supported || m_Texture == nullptr || m_Camera == nullptr)
        return false;
    bool replaced = false;
    if (m_Texture->GetSRGBReadWrite() != IsLinearColorSpace())
    {
        RenderTexture* texture = MakeTexture(m_Texture->GetWidth());
        // The camera is pointed at the new texture before the old one is deleted, so it does not
        // keep a target that is gone.
        m_Camera->SetTargetBuffers(texture);
        DeleteObject(m_Texture);
        m_Texture = texture;
        replaced = true;
    }
    float x = 0.0f, y = 0.0f;
    imposterrendertexturedetail::Angles(camera.GetGameObject() != nullptr ? camera.GetGameObject()->GetTransform() : nullptr, x, y);
    // The comparison is with the angles of the last drawing, not of the last call, so slow turns
    // add up: three steps of 0.04 degrees reach 0.12 and cause a redraw.
    if (m_Texture->IsCreated() && std::isfinite(m_LastAngles[0]) && std::isfinite(m_LastAngles[1]) &&
        std::fabs(imposterrendertexturedetail::Wrapped(x - m_LastAngles[0])) < imposterrendertexturedetail::kTurnLimit &&
        std::fabs(imposterrendertexturedetail::Wrapped(y - m_LastAngles[1])) < imposterrendertexturedetail::kTurnLimit)
        return replaced;
    m_LastAngles[0] = x;
    m_LastAngles[1] = y;
    Transform* transform = m_Camera->GetGameObject()->GetTransform();
    // Roll is dropped: the pictures stay upright when the rendering camera tilts sideways.
    transform->SetLocalEulerAngles(
        Vector3f(x * imposterrendertexturedetail::kDegrees, y * imposterrendertexturedetail::kDegrees, 0.0f));
    m_CameraMatrix = m_Camera->GetCameraToWorldMatrix();

    // The current camera and the active render texture are remembered here and put back after
    // drawing, because this runs in the middle of another camera's work.
    RenderManager* manager = GetRenderManagerPtr();
    Camera* remembered = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    RenderTexture* active = RenderTexture::GetActive();
    // The previous drawing left the viewport on the last area and clearing switched off; both are
    // reset so that this first render clears the full texture.
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    m_Camera->SetClearFlags(Camera::kSolidColor);
    m_Camera->StandaloneRender(Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagDontRestoreRenderState, nullptr, "");
    DrawPrototypes();
    ++m_RedrawCount;
    if (manager != nullptr)
        manager->SetCurrentCamera(remembered);
    RenderTexture::SetActive(active, 0, -1, 0);
    return replaced;
}

void ImposterRenderTexture::DrawPrototypes()
{
    static const FastPropertyName color("_Color"), halfOverCutoff("_HalfOverCutoff"), bendTree("_TerrainEngineBendTree");
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    Transform* transform = m_Camera->GetGameObject()->GetTransform();
    const auto& prototypes = m_Database.GetPrototypes();
    // The areas were laid out in the constructor, so prototypes added since then have none and are
    // not drawn.
    for (size_t p = 0; p < prototypes.size() && p < m_Areas.size(); ++p)
    {
        const TreeDatabase::Prototype& prototype = *prototypes[p];
        Mesh* mesh = PPtr<Mesh>::FromInstanceID(prototype.mesh).Resolve();
        if (prototype.billboardMaterials.empty() || mesh == nullptr)
            continue;
        const float aspect = std::min(prototype.treeAspectRatio, 1.0f);
        // Half the larger extent, as an orthographic size is half the visible height: a tree 10
        // high and 6 wide gives 5.
        const float size = std::max(prototype.treeHeight, prototype.treeWidth) * 0.5f;
        // A prototype of no width or no size would make the projection singular: no picture.
        if (!(aspect > 0.0f) || !(size > 0.0f) || !std::isfinite(aspect) || !std::isfinite(size))
            continue;
        // Aims at the tree's middle, then backs off along the view direction far enough to stay
        // outside the tree: for height 10 and width 6 that is 32 units.
        transform->SetWorldPosition(Vector3f(0.0f, prototype.treeVisibleHeight - prototype.treeHeight * 0.5f, 0.0f));
        const Vector3f forward = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        transform->SetWorldPosition(transform->GetWorldPosition() -
                                    forward * (2.0f * (prototype.treeHeight + prototype.treeWidth)));
        // Clearing is off from here on, so the pictures already drawn survive.
        m_Camera->SetClearFlags(Camera::kDontClear);
        m_Camera->SetNormalizedViewportRect(m_Areas[p]);
        m_Camera->SetAspect(aspect);
        m_Camera->SetOrthographicSize(size);
        // Called for the state it leaves behind, which the mesh draws below rely on; hence the
        // flag against restoring it.
        m_Camera->StandaloneRender(Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagDontRestoreRenderState, nullptr, "");
        GfxDevice* device = PeekGfxDevice();
        if (device == nullptr)
            continue;
        // Material i draws submesh i. Colour and cutoff lists may be shorter, in which case the
        // material keeps its own value.
        for (size_t i = 0; i < prototype.billboardMaterials.size(); ++i)
        {
            Ormel::Material* material = prototype.billboardMaterials[i];
            if (material == nullptr)
                continue;
            if (i < prototype.materialColors.size())
                material->SetColor(color, prototype.materialColors[i]);
            if (i < prototype.halfOverCutoff.size())
                material->SetFloat(halfOverCutoff, prototype.halfOverCutoff[i]);
            // The identity leaves the tree unbent in its picture.
            material->SetMatrix(bendTree, identity);
            for (int pass = 0; pass < material->GetPassCount(); ++pass)
            {
                const VertexChannelMap* channels = material->SetPass(pass);
                if (channels == nullptr)
                    continue;
                device->SetWorldMatrix(identity);
                DrawMeshSubMesh(*channels, *mesh, (int)i);
            }
        }
    }
}

void ImposterRenderTexture::GetBillboardAngleFactors(float& a, float& b) const
{
    // Pitch in degrees, with values past 90 brought to their negative form: 350 becomes -10.
    float p = m_LastAngles[0] * imposterrendertexturedetail::kDegrees;
    if (p > 90.0f)
        p -= 360.0f;
    a = 1.0f - std::cos(p / imposterrendertexturedetail::kDegrees);
    if (std::fabs(p) < 40.0f)
        b = 0.1f;
    else
    {
        // A smoothstep from 40 to 90 degrees with a floor of 0.1: 65 degrees gives t = 0.5 and b =
        // 0.5, while 45 gives about 0.03 and is raised to 0.1.
        const float t = std::clamp((std::fabs(p) - 40.0f) / 50.0f, 0.0f, 1.0f);
        b = std::max(3.0f * t * t - 2.0f * t * t * t, 0.1f);
    }
}
