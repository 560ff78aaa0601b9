#pragma once
// The picture far trees are drawn from: one render texture per tree renderer in which a hidden
// orthographic camera draws every tree prototype once, side by side, from the rendering
// camera's pitch and yaw. It is drawn again only when the camera turned by 0.1 degrees or
// more, and made again when the colour space changes.

#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

class Camera;
class RenderTexture;
class TreeDatabase;

class ImposterRenderTexture
{
public:
    static constexpr int kHeight = 256;
    static constexpr int kMaximumWidth = 2048;

    // Without render textures it stays unsupported: no camera, no texture.
    explicit ImposterRenderTexture(TreeDatabase& database);
    // The imposter camera's game object goes at once, then the texture.
    ~ImposterRenderTexture();
    ImposterRenderTexture(const ImposterRenderTexture&) = delete;
    ImposterRenderTexture& operator=(const ImposterRenderTexture&) = delete;

    // Draws the prototypes again when the camera turned (or the texture is not on the device
    // yet); true when the texture object was replaced (a colour-space change).
    bool UpdateImposters(Camera& camera);
    // a = 1 - cos(pitch); b the squash of steep views, 0.1 below 40 degrees of pitch.
    void GetBillboardAngleFactors(float& a, float& b) const;

    bool IsSupported() const { return m_Supported; }
    RenderTexture* GetTexture() const { return m_Texture; }
    Camera* GetCamera() const { return m_Camera; }
    // Normalised, one per runtime prototype.
    const std::vector<Rectf>& GetAreas() const { return m_Areas; }
    const Matrix4x4f& GetCameraMatrix() const { return m_CameraMatrix; }
    // How many times the prototypes were drawn into the texture.
    int GetRedrawCount() const { return m_RedrawCount; }

private:
    RenderTexture* MakeTexture(int width) const;
    void DrawPrototypes();

    TreeDatabase& m_Database;
    std::vector<Rectf> m_Areas;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Texture = nullptr;
    bool m_Supported = false;
    float m_LastAngles[2];
    int m_Height = kHeight;
    int m_MaximumWidth = kMaximumWidth;
    Matrix4x4f m_CameraMatrix;
    int m_RedrawCount = 0;
};
