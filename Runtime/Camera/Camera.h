#pragma once
// The component that looks into the scene: the view and projection of one viewpoint, the
// part of the screen or render texture it draws into, what it clears, which layers it sees
// and where it stands among the other cameras. Every enabled camera on an active game
// object is registered with the render manager, which renders all of them once a frame.
//
// Matrices are computed when first asked for after a change: the transform's changes reach
// the camera through "OnTransformChanged", the camera's own setters mark what they touch.
// A projection or aspect set explicitly stays until reset.

#include <cstdint>

#include <string>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class RenderTexture;
class Shader;
struct ImageFilter;
struct RenderLoop;
struct RenderSurfaceBase;
namespace Ormel
{
class Material;
}
struct CullResults;
struct SceneCullingParameters;
struct Plane;

class Camera : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Camera, Behaviour)
    ORMEL_DECLARE_SERIALIZE(Camera)
public:
    enum ClearMode
    {
        kSkybox = 1,
        kSolidColor = 2,
        kDepthOnly = 3,
        kDontClear = 4
    };
    // -1 takes the player settings' path.
    enum RenderingPath
    {
        kRenderPathUsePlayerSettings = -1,
        kRenderPathVertex = 0,
        kRenderPathForward = 1,
        kRenderPathPrePass = 2
    };
    // How Render and PrepareRender are asked to work.
    enum RenderFlag
    {
        // Rendered outside the frame's passes: also when the camera is disabled.
        kRenderFlagStandalone = 1,
        // Activate the target buffers and set the viewport.
        kRenderFlagSetRenderTarget = 2,
        kRenderFlagPrepareImageFilters = 4,
        kRenderFlagDontRestoreRenderState = 8,
        kRenderFlagSetRenderTargetFinal = 16,
        // No "OnPreRender" / "OnPostRender" and no GUI layer (replacement rendering).
        kRenderFlagDontSendMessages = 32,
        kRenderFlagKeepIntermediateRenderers = 64
    };

    static constexpr int kMaxTargetColorBuffers = 4;

    explicit Camera(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Camera() override;

    // Viewport, background, depth, clip planes, path, aspect, projection kind, field of
    // view, orthographic size, clear flags, target display and the dirty flags back to
    // their defaults; the masks and stereo values keep what the constructor set.
    void Reset() override;
    // The path within -1..2, a perspective near plane of at least 0.01, the far plane at
    // least 0.01 beyond the near one.
    void CheckConsistency() override;
    // Read from a file: made consistent first. Then, unless read from a file, taken out of
    // the render manager and sorted in again; every matrix is recomputed on next use.
    void AfterLoad(AfterLoadMode mode) override;
    // Joins the render manager; a camera whose target display does not exist turns itself
    // off.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Registers "OnTransformChanged" and the field name older files store.
    static void InitializeClass();

    // ---- Matrices ---------------------------------------------------------------------------
    // Scale(1, 1, -1) × the inverse of the transform's rotation and position (no scale).
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    // Its inverse (identity when it has none), kept until the view changes.
    Matrix4x4f GetCameraToWorldMatrix() const;
    // OpenGL-style perspective or orthographic projection of the camera's fields, unless one
    // was set explicitly.
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    // An explicit projection; one whose z row does not depend on x and y is also the
    // projection culling works from.
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    bool IsImplicitProjection() const { return m_ImplicitProjectionMatrix; }
    // An explicit view, kept until the implicit one is asked for again.
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    bool IsImplicitWorldToCamera() const { return m_ImplicitWorldToCameraMatrix; }
    // Back to (or away from) the matrices the camera computes from its transform and fields.
    void SetImplicitMatrices(bool implicitView, bool implicitProjection);
    // The clip planes of the projection in use (the fields, unless an explicit projection
    // with a diagonal upper-left block says otherwise).
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    // The projection with another near plane and the same far one.
    Matrix4x4f GetProjectionWithNear(float nearPlane) const;
    // The camera's own projection kind over another range.
    Matrix4x4f GetProjectionForRange(float nearPlane, float farPlane) const;
    Vector3f GetPosition() const;
    // The world width of the render rectangle at the far plane.
    float GetFarPlaneWorldWidth() const;
    // The same at the near plane.
    float GetNearPlaneWorldWidth() const;

    // ---- Viewport and aspect ----------------------------------------------------------------
    // The pixel rectangle the camera renders into: its normalised viewport within the
    // target texture, the target surface, or the render manager's window (with the
    // window's origin unless window-relative), cut to that target.
    Rectf GetRenderRectangle(bool windowRelative) const;
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    // Width / height of the window-relative render rectangle (1 for height 0); the aspect
    // is automatic again.
    void ResetAspect();
    // An explicit aspect, kept until ResetAspect.
    void SetAspect(float aspect);
    float GetAspect() const { return m_Aspect; }
    bool IsImplicitAspect() const { return m_ImplicitAspect; }
    // The render manager's window changed size.
    void WindowSizeHasChanged();
    // A viewport with area inside the target and a usable projection.
    bool IsValidToRender() const;

    // ---- Fields -----------------------------------------------------------------------------
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float degrees);
    float GetNear() const { return m_NearClip; }
    void SetNear(float nearPlane);
    float GetFar() const { return m_FarClip; }
    void SetFar(float farPlane);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    float GetDepth() const { return m_Depth; }
    // Stores the depth; an enabled camera on an active game object is sorted in again.
    void SetDepth(float depth);
    // The stored path; -1 takes the player settings'.
    int GetStoredRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(uint32_t display) { m_TargetDisplay = display; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool occlusionCulling) { m_OcclusionCulling = occlusionCulling; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[32]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

    // ---- Target buffers ---------------------------------------------------------------------
    InstanceID GetTargetTextureID() const { return m_TargetTexture.GetInstanceID(); }
    // The target texture when it exists.
    RenderTexture* GetTargetTexturePtr() const;
    // With a texture, its colour and depth surfaces; with null, the back buffer's.
    void SetTargetBuffers(RenderTexture* texture);
    // Stores the target; a change moves the camera between the render manager's lists.
    void SetTargetBuffersRaw(RenderTexture* texture, int colorCount, RenderSurfaceBase* const* colors,
                             RenderSurfaceBase* depth, RenderTexture* buffersTexture);
    RenderSurfaceBase* GetTargetColorBuffer(int index) const { return m_TargetColorBuffer[index]; }
    int GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurfaceBase* GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    // Where the render under way writes; null for the back buffer.
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    // After the after-opaque image filters the transparent half draws into what they made.
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }

    // ---- Coordinates ------------------------------------------------------------------------
    // Pixels of the window-relative render rectangle and the distance in front of the
    // camera; (0, 0, 0) with a false success flag when the point projects to w ≈ 0.
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* canProject = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    // s.z is the distance from the camera; (0, 0, 0) when the point cannot be placed.
    Vector3f ScreenToWorldPoint(const Vector3f& point, bool* canProject = nullptr) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    // Orthographic rays run along the camera's forward axis; a failed conversion gives a
    // ray from the camera position along (0, 0, 1).
    Ray ScreenPointToRay(float x, float y) const;
    // A viewport point at a distance into the camera's space.
    Vector3f ViewportToCameraPoint(const Vector3f& point) const;

    // ---- Culling and rendering --------------------------------------------------------------
    // What a cull is asked to do.
    enum CullFlag
    {
        // Cull also while the camera is disabled or its game object inactive.
        kCullFlagForceEvenIfDisabled = 1,
        kCullFlagOcclusionCull = 2,
        // Cull the lights and prepare the shadows too.
        kCullFlagNeedsLighting = 4
    };
    // The frame's culling: "OnPreCull", then the renderers of the renderer scene, the frame's
    // and the camera's renderers without a component and the terrain's that the camera sees,
    // by the baked occlusion data when the camera uses it. The results are valid when culling
    // completed; culling from inside the camera's own culling is refused.
    void Cull(CullResults& results);
    // Culling for a render outside the frame's passes, with a replacement shader (or none)
    // and its tag.
    void CustomCull(Shader* replacement, int replacementTagID, bool hasTag, CullResults& results);
    // The camera's position, planes, mask, layer distances and matrices.
    void CalculateCullingParameters(SceneCullingParameters& parameters) const;
    // The parameters of any view (shadows and the terrain use it too): planes as given.
    static void CalculateCustomCullingParameters(SceneCullingParameters& parameters, const Vector3f& position,
                                                 float fieldOfView, float orthographicSize, int pixelHeight,
                                                 const Plane* planes, int planeCount, uint32_t cullingMask,
                                                 bool orthographic, const Matrix4x4f& worldToClip);
    bool IsCulling() const { return m_IsCulling; }
    // The path this camera renders with: its own, or the player settings' when -1; the
    // pre-pass falls back to forward for an orthographic camera, without the device's pre-pass
    // support or without render textures, and forward to vertex-lit below shader level 20.
    int GetRenderingPath() const;
    // The render loop the camera draws through, with its image filters: the render loops make
    // it on first use (GetCameraRenderLoop) and install how it goes with the camera.
    RenderLoop* GetRenderLoopPtr() const { return m_RenderLoop; }
    void SetRenderLoop(RenderLoop* loop) { m_RenderLoop = loop; }
    typedef void (*RenderLoopDeleter)(RenderLoop* loop);
    static void SetRenderLoopDeleter(RenderLoopDeleter deleter);
    // Renderers without a component that this camera alone draws; the render clears them.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    // Set while a replacement render runs (null after it): culling hands it on.
    void SetReplacementShader(Shader* shader, int tagID, bool hasTag);

    // Rendering, preparing, clearing, the skybox, the image filters, the depth textures and
    // the render loop below are built with the render loops (ormel_render_loops), which
    // install Render into the render manager; the HDR and path decisions stay here.
    // Renders culled results: the depth textures, the target and shader values set up, the
    // messages sent around the render loop, then flares, the OnRenderObject callbacks, the
    // final image filters and the GUI layer; the render's textures go back to the pool.
    void Render(CullResults& results, int renderFlags);
    // What draws the camera's enabled GUILayer at the end of a render that sends messages:
    // the legacy GUI, above this library, installs it; null draws nothing.
    typedef void (*GUILayerRenderer)(Behaviour& layer);
    static void SetGUILayerRenderer(GUILayerRenderer renderer);
    // Decides HDR, prepares the image filters (with kRenderFlagPrepareImageFilters), chooses
    // the texture to draw into, activates it with its viewport (kRenderFlagSetRenderTarget),
    // and loads the matrices and the camera's shader values.
    void PrepareRender(int renderFlags);
    // A render outside the frame's passes (scripts, terrain imposters), optionally with a
    // replacement shader and tag: culls, renders within a frame of its own when none is under
    // way, and puts the device state back unless kRenderFlagDontRestoreRenderState.
    void StandaloneRender(int renderFlags, Shader* replacement, const std::string& replacementTag);
    // Both eyes, each with its view shifted by half the separation and its projection skewed
    // towards the convergence distance; only when the screen shows stereo.
    void RenderStereo(int renderFlags);
    bool IsRendering() const { return m_IsRendering; }
    // The device's built-in camera vectors and matrices: position, view, clip planes, time,
    // projection, screen and depth-buffer parameters, the colour space's grey.
    void SetCameraShaderProps();
    // HDR asked for, the device's HDR format supported, and no anti-aliasing unless on the
    // pre-pass path.
    bool GetUsingHDR() const;
    bool IsUsingHDRNow() const { return m_UsingHDR; }
    // Warns about an HDR request the camera cannot honour.
    void CheckHDRSupport() const;
    // The enabled Skybox component's material, else the render settings' skybox.
    Ormel::Material* GetSkyboxMaterial() const;
    // Only with clear flags 1: the skybox material drawn behind the opaque geometry.
    void RenderSkybox();
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    // Rendered at the start of the current render and given back to the pool at its end.
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }
    // The target texture of the latest finished render.
    RenderTexture* GetLastRenderedTarget() const { return m_LastRenderedTarget; }
    // Clears the target rectangle as the clear flags say (1 and 2: colour, depth and stencil;
    // 3: depth and stencil; 4: nothing) with the background colour, linear in the linear
    // colour space; colorOnly keeps only the colour part.
    void ClearWithBackground(bool colorOnly);
    // The clear mask the clear flags ask for (before colorOnly).
    static uint32_t ClearMaskForFlags(uint32_t clearFlags);
    // The rectangle the camera draws into on its current target: the whole current target
    // texture when that is not the camera's own target texture, else the render rectangle.
    Rectf GetCameraTargetRect() const;

private:
    void MarkProjectionDirty()
    {
        m_DirtyProjectionMatrix = true;
        m_DirtyWorldToClipMatrix = true;
    }
    void ActivateTarget();
    void RenderDepthTextures(CullResults& results);
    void RenderDepthTexture(CullResults& results, RenderTexture*& texture, bool normals);
    void ReleaseDepthTextures();
    void CullWith(int flags, Shader* replacement, int replacementTagID, bool hasTag, CullResults& results);
    void FillCullingParameters(int flags, CullResults& results);
    Matrix4x4f StandardProjection(float nearPlane, float farPlane) const;
    // The inverse of the world-to-clip matrix, kept until that changes; null when it has none.
    const Matrix4x4f* GetClipToWorldMatrix() const;
    // A screen pixel into the world at two distances from the camera, the pixel unprojected
    // once, with the render rectangle and both inverses at hand; false, with both points
    // (0, 0, 0), when the pixel cannot be placed.
    bool ScreenToWorldPoints(const RectInt& rect, const Matrix4x4f* clipToWorld, const Matrix4x4f& cameraToWorld,
                             float x, float y, float firstDepth, float secondDepth, Vector3f& first,
                             Vector3f& second) const;
    // Transform changes dirty the view.
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);

    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    // The inverses the coordinate conversions use, each made again only after what it
    // inverts was made again.
    mutable Matrix4x4f m_CameraToWorldMatrix;
    mutable Matrix4x4f m_ClipToWorldMatrix;
    Matrix4x4f m_CullingProjectionMatrix;

    PPtr<RenderTexture> m_TargetTexture;
    RenderLoop* m_RenderLoop = nullptr;
    IntermediateRenderers m_IntermediateRenderers;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    RenderTexture* m_LastRenderedTarget = nullptr;
    // Only while a replacement render runs.
    Shader* m_ReplacementShader = nullptr;
    int m_ReplacementTagID = 0;
    bool m_ReplacementHasTag = false;
    RenderSurfaceBase* m_TargetColorBuffer[kMaxTargetColorBuffers];
    int m_TargetColorBufferCount;
    RenderSurfaceBase* m_TargetDepthBuffer;
    RenderTexture* m_TargetBuffersOriginatingTexture;
    RenderTexture* m_CurrentTargetTexture;
    uint32_t m_TargetDisplay;

    uint32_t m_ClearFlags;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    BitField m_CullingMask;
    uint32_t m_EventMask;
    float m_Depth;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_OrthographicSize;
    float m_FieldOfView;
    float m_NearClip;
    float m_FarClip;
    int32_t m_RenderingPath;
    float m_LayerCullDistances[32];
    float m_Aspect;
    int32_t m_TransparencySortMode;
    int32_t m_CurrentCubeFace;
    int32_t m_DepthTextureMode;

    mutable bool m_DirtyWorldToCameraMatrix;
    mutable bool m_DirtyProjectionMatrix;
    mutable bool m_DirtyWorldToClipMatrix;
    mutable bool m_DirtyCameraToWorldMatrix = true;
    mutable bool m_DirtyClipToWorldMatrix = true;
    mutable bool m_ClipToWorldInvertible = false;
    bool m_ImplicitWorldToCameraMatrix;
    bool m_ImplicitProjectionMatrix;
    bool m_ImplicitCullingMatrix;
    bool m_ImplicitAspect;
    bool m_Orthographic;
    bool m_OcclusionCulling;
    bool m_LayerCullSpherical;
    bool m_HDR;
    bool m_UsingHDR = false;
    bool m_IsRendering;
    bool m_IsCulling;

    float m_StereoSeparation;
    float m_StereoConvergence;
};

// The window-relative render rectangle of the camera, or the window's size at the origin
// without one.
Rectf GetCameraOrWindowRect(const Camera* camera);

// The script API's Camera.main: the first enabled camera on the game objects tagged
// "MainCamera", in their order; null when none.
Camera* FindMainCameraComponent();
// The script API's Camera.GetAllCameras: fills the destination with every camera (on-screen
// first, then off-screen) and nulls the rest of it. Null on success; the refusal's text
// when the destination is shorter than the count, writing nothing.
const char* GetAllCameras(Camera** destination, int capacity, int* written);
