// A line renderer drawn by a camera on the OpenGL ES 3 device over Mesa: the strip built in the
// dynamic vertex buffer lands where the camera sees the line, as wide as asked, its vertex
// colours running from red at the first point to blue at the last.
//
// The frame also matches a reference picture (tests/data/line_renderer_frame.png). Set
// ORMEL_WRITE_TEST_IMAGES to a folder to write the frame as a PNG file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/LineRenderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace
{
const int kWidth = 64;
const int kHeight = 48;

// Draws the vertex colour, both faces.
const char* const kVertexColorShader = R"(Shader "Test/VertexColor" { SubShader { Pass { Cull Off
Program "vp" {
SubProgram "gles3 " { Bind "vertex" Vertex Bind "color" Color "!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }
#endif
#ifdef FRAGMENT
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR; }
#endif
" } }
Program "fp" { SubProgram "gles3 " { "!!GLES3" } }
} } Fallback Off })";

class LineOnMesa : public GLESOnMesaTest
{
protected:
    void TearDown() override
    {
        // Without a device nothing was drawn, and the cleanup below would have no device to work
        // on.
        if (IsGfxDevicePresent())
        {
            // The target must stop being the active one before the loop destroys it.
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            // Newest first, so that users go before what they use: the line before its material,
            // the material before its shader, the camera before its target. The lookup by instance
            // ID skips objects that are already gone.
            for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
                if (Object* object = FindObjectByInstanceID(*it))
                    DestroyObjectHighLevel(object);
            GetRenderManager().SetCurrentCamera(nullptr);
        }
        GLESOnMesaTest::TearDown();
    }
    // Objects to destroy in TearDown, in the order they were made. Instance IDs are kept because a
    // pointer would dangle once its object was destroyed some other way.
    std::vector<InstanceID> m_Made;
};

// Steps four bytes a pixel, so the frame must be RGBA32: red is byte 0 and blue byte 2.
const uint8_t* Pixel(const ImageBuffer& frame, int x, int y)
{
    return frame.RowPointer(y) + x * 4;
}
} // namespace

TEST_P(LineOnMesa, TheStripLandsWhereTheCameraSeesTheLineWithItsColours)
{
    // An earlier test in the same process may have left a screen manager, so one is created only
    // when there is none.
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(kWidth, kHeight);
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)kWidth, (float)kHeight));
    auto* target = static_cast<RenderTexture*>(
        CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(target->GetInstanceID());
    target->Reset();
    // The size has to be in place before Create makes the surfaces.
    target->SetWidth(kWidth);
    target->SetHeight(kHeight);
    target->AfterLoad(kAfterLoadDefault);
    ASSERT_TRUE(target->Create());

    Ormel::Material* material = Ormel::Material::CreateFromShaderSource(kVertexColorShader, 0);
    // Recorded ahead of the material, so that the reverse walk in TearDown destroys the material
    // first.
    m_Made.push_back(material->GetShader()->GetInstanceID());
    m_Made.push_back(material->GetInstanceID());

    Ormel::GameObject* eye = CreateGameObjectWithComponents("Eye", "Transform", nullptr);
    m_Made.push_back(eye->GetInstanceID());
    std::string error;
    auto* camera = static_cast<Camera*>(AddComponentByClassName(*eye, "Camera", error));
    ASSERT_NE(camera, nullptr) << error;
    // Orthographic, 2 units from the centre to the top edge 24 pixels away: 12 pixels a unit.
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2.0f);
    camera->SetRenderingPath(Camera::kRenderPathForward);
    camera->SetClearFlags(Camera::kSolidColor);
    // Black, so that a pixel the line does not touch adds up to exactly zero in the checks at the
    // end.
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    camera->SetTargetBuffers(target);

    Ormel::GameObject* holder = CreateGameObjectWithComponents("Line", "Transform", nullptr);
    m_Made.push_back(holder->GetInstanceID());
    auto* line = static_cast<LineRenderer*>(AddComponentByClassName(*holder, "LineRenderer", error));
    ASSERT_NE(line, nullptr) << error;
    const Vector3f points[] = {{-2, 0, 5}, {2, 0, 5}};
    line->SetPositions(points, 2);
    line->SetWidths(1.0f, 1.0f);
    line->SetColors(ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 255, 255));
    line->SetMaterialAt(material->GetInstanceID(), 0);

    // The visible set is filled in by hand with the line as its one node, so the test covers
    // drawing and does not depend on culling. The render path repeats the one set on the camera.
    CullResults seen;
    seen.isValid = true;
    seen.sceneCullParameters.renderPath = Camera::kRenderPathForward;
    VisibleNode& node = seen.nodes.emplace_back();
    node.transformInfo = line->GetUpdatedTransformInfo();
    node.renderer = line;
    node.renderLoopData = 0;
    node.lodFade = 0.0f;
    camera->Render(seen, Camera::kRenderFlagSetRenderTarget);

    // ReadbackImage is given no target, so the one to read is made active first.
    RenderTexture::SetActive(target, 0, -1, 0);
    ImageBuffer frame(kWidth, kHeight, kTexFormatRGBA32);
    ASSERT_TRUE(GetGfxDevice().ReadbackImage(frame, 0, 0, kWidth, kHeight, 0, 0));
    if (const char* folder = getenv("ORMEL_WRITE_TEST_IMAGES"))
    {
        EXPECT_TRUE(EncodePNGToFile(frame, std::string(folder) + "/line_renderer_gles30.png"));
    }
    // The whole frame against the reference picture, every channel within 3 on 99.5% of it.
    {
        // The frame goes through a PNG file and back so that both pictures come from the same
        // reader in the same layout.
        ASSERT_TRUE(EncodePNGToFile(frame, "line_renderer_frame.png"));
        int width = 0, height = 0;
        std::vector<uint8_t> actual, expected;
        ASSERT_TRUE(ReadTestPNG("line_renderer_frame.png", width, height, actual));
        const std::string reference = std::string(ORMEL_TEST_DATA) + "/line_renderer_frame.png";
        ASSERT_TRUE(ReadTestPNG(reference, width, height, expected)) << reference;
        // The second read overwrote width and height, so these are the sizes of the reference
        // picture.
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        const size_t pixels = (size_t)kWidth * kHeight;
        // Whole-number form of the 99.5% limit: of 3072 pixels at least 3057 must match, so up to
        // 15 may differ.
        if (CountPixelsWithin(expected, actual, 3) * 1000 < pixels * 995)
            ADD_FAILURE() << "the frame differs from " << reference << "; pictures in "
                          << WriteComparisonPNGs("line_renderer_frame", kWidth, kHeight, expected, actual);
    }

    // 12 pixels a unit: the line runs from x 8 to 56 across the middle rows, 12 pixels high.
    const int middle = kHeight / 2;
    // The centre of pixel 10 is 2.5 of 48 pixels along the line, about 5%, so red should be near
    // 242 and blue near 13. Pixel 54 mirrors this at the other end.
    const uint8_t* left = Pixel(frame, 10, middle);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 50);
    const uint8_t* right = Pixel(frame, 54, middle);
    EXPECT_LT(right[0], 50);
    EXPECT_GT(right[2], 200);
    const uint8_t* centre = Pixel(frame, kWidth / 2, middle);
    // The centre of pixel 32 lies half a pixel past the middle, giving about 125 red and 130 blue,
    // well within 12 of 128.
    EXPECT_NEAR(centre[0], 128, 12);
    EXPECT_NEAR(centre[2], 128, 12);
    // The line covers 6 rows on either side of the middle, so 8 rows away is outside, as are x 4
    // and x 60 beyond its ends at 8 and 56. The points mirror each other, so the check holds
    // whichever way up the rows are stored.
    for (const auto& [x, y] : {std::pair{kWidth / 2, middle + 8}, std::pair{kWidth / 2, middle - 8},
                               std::pair{4, middle}, std::pair{60, middle}})
    {
        const uint8_t* outside = Pixel(frame, x, y);
        EXPECT_EQ(outside[0] + outside[1] + outside[2], 0) << x << ", " << y;
    }
}

// The test shader has a program for OpenGL ES 3 only, so that is the one API the suite runs with.
INSTANTIATE_TEST_SUITE_P(OpenGLES3, LineOnMesa, ::testing::Values(apple::kRenderingAPIOpenGLES3), MesaChoiceName);
