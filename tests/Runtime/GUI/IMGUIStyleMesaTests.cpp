// Immediate-mode GUI styles drawn by the GUI manager's repaint on both OpenGL ES devices over Mesa,
// with the data builder's built-in resources (the GUI texture shaders and the built-in font): a
// test behaviour's two nine-sliced boxes, a clipping label in the built-in font whose text is
// wider than its box, a focused toggle that is on, and a titled window drawing a label of its
// own. The frame matches tests/data/imgui/imgui_styles_frame.png (each channel within 3 on 99.5%
// of the pixels); on a difference the expected, actual and difference images are written.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the frame as a PNG file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GUI/GUIStyleDrawing.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleGraphics.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/IMGUI/FakeGUIBehaviour.h"

namespace
{
// Renders one frame of immediate-mode GUI into a 240 x 160 render texture and compares it with a
// stored image. The fixture builds the target, the default shaders and the GUI manager, and takes
// them down while the device still exists. A test behaviour registered with the manager issues the
// controls when IMGUIRepaint runs, and the window's content comes back through the installed
// window scripts. The styles, strings and lambdas are locals used by reference during the repaint,
// so they must outlive it. A second test checks the two GUI materials.
const int kStyleFrameWidth = 240;
const int kStyleFrameHeight = 160;

// The window's style comes from the test, its function draws one label.
class StyleFrameWindowScripts final : public GUIWindowScripts
{
public:
    // Installs itself as the global window scripts for its lifetime and remembers the ones before.
    // Nested instances must end in reverse order, or an ended one would be put back.
    StyleFrameWindowScripts() : m_Previous(SetGUIWindowScripts(this)) {}
    ~StyleFrameWindowScripts() { SetGUIWindowScripts(m_Previous); }
    uint32_t NewHandle(void* object) override
    {
        m_Objects.push_back(object);
        // The handle is the position plus one, so the first object gets 1 and no object gets 0.
        return (uint32_t)m_Objects.size();
    }
    // Entries stay in the table, so a handle remains valid until this object goes and numbers are
    // not reused.
    void FreeHandle(uint32_t) override {}
    const GUIStyle* GetNativeStyle(uint32_t handle) override
    {
        // The table holds untyped pointers, so the handle must come from NewHandle and have been
        // made for a GUIStyle; 0 would index far outside the vector.
        return static_cast<const GUIStyle*>(m_Objects[handle - 1]);
    }
    // Ignores its arguments and runs windowBody on the global GUI state, so one body serves
    // whichever window calls.
    void CallWindowDelegate(uint32_t, int32_t, uint32_t, int32_t, float, float, uint32_t) override
    {
        // Calling an empty std::function would throw, so a window without a body draws nothing.
        if (windowBody)
            windowBody(GetGUIState());
    }
    std::function<void(GUIState&)> windowBody;

private:
    GUIWindowScripts* m_Previous;
    // Borrowed pointers: the callers keep their objects alive.
    std::vector<void*> m_Objects;
};

class IMGUIStylesOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        // The base fixture skips when it cannot run; the rest of the set-up needs its device.
        if (IsSkipped())
            return;
        // Made once and not destroyed in TearDown, so later tests find it and just set its size
        // again.
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(kStyleFrameWidth, kStyleFrameHeight);
        m_Target = static_cast<RenderTexture*>(
            CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        // The size has to be set before Create, which makes the device surface from it.
        m_Target->Reset();
        m_Target->SetWidth(kStyleFrameWidth);
        m_Target->SetHeight(kStyleFrameHeight);
        m_Target->AfterLoad(kAfterLoadDefault);
        ASSERT_TRUE(m_Target->Create());
        Shader::LoadDefaultShaders();
        CreateIMGUIManager();
        // No font of its own is given, so text falls back to the built-in font the reference image
        // shows.
        SetGUIDefaultFont(nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there is no device and nothing to
        // release.
        if (IsGfxDevicePresent())
        {
            DestroyIMGUIManager();
            // The target is deactivated before it is destroyed, so the device is not left drawing
            // into a dead surface.
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            for (Texture2D* texture : m_Textures)
                DestroyObjectHighLevel(texture);
            DestroyObjectHighLevel(m_Target);
            // The layout cache, the style resources, the texture material and the remembered font
            // are dropped before the built-in objects are destroyed, so none of them is left
            // pointing at a destroyed one.
            TextLayoutCache::Clear();
            ReleaseGUIStyleResources();
            ReleaseGUITextureMaterial();
            GUIText::ForgetDefaultFont();
            // The IDs are gathered first and destroyed in one call, so the manager's list is not
            // walked while its objects go away.
            std::vector<InstanceID> loaded;
            for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
                loaded.push_back(resource.instanceID);
            DestroyObjectsByInstanceID(loaded.data(), (int)loaded.size());
            Shader::DestroyDefaultRuntimeShader();
        }
        // The base comes last because the releases above still need the device.
        GLESOnMesaTest::TearDown();
    }

    // A 12 x 12 box: a border of 3 in the edge colour around the fill.
    Texture2D* MakeBox(const uint8_t edge[4], const uint8_t fill[4])
    {
        Texture2D* texture = CreateTexture2DObject(kMemTexture);
        // The fixture owns the box and destroys it in TearDown; styles merely refer to it.
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(12, 12, kTexFormatRGBA32, 0, 1));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
            {
                // Columns and rows 3 to 8 are fill, a 6 x 6 middle; texel (3, 3), at byte (3 * 12
                // + 3) * 4 = 156, is the first of it.
                const bool border = x < 3 || y < 3 || x >= 9 || y >= 9;
                std::memcpy(texture->GetRawImageData() + (y * 12 + x) * 4, border ? edge : fill, 4);
            }
        // Sends the texels to the device, so it has to follow the loop that writes them.
        texture->Apply(false, false);
        return texture;
    }

    // The target's rows from the top.
    std::vector<uint8_t> ReadTarget()
    {
        // ReadbackImage reads the active target, so this one is made active first.
        RenderTexture::SetActive(m_Target, 0, -1, 0);
        ImageBuffer frame(kStyleFrameWidth, kStyleFrameHeight, kTexFormatRGBA32);
        EXPECT_TRUE(GetGfxDevice().ReadbackImage(frame, 0, 0, kStyleFrameWidth, kStyleFrameHeight, 0, 0));
        std::vector<uint8_t> rows((size_t)kStyleFrameWidth * kStyleFrameHeight * 4);
        // The device returns the bottom row first while PNG rows start at the top, so row 0 is
        // taken from buffer row 159.
        for (int row = 0; row < kStyleFrameHeight; ++row)
            std::copy_n(frame.RowPointer(kStyleFrameHeight - 1 - row), kStyleFrameWidth * 4,
                        rows.begin() + (ptrdiff_t)row * kStyleFrameWidth * 4);
        return rows;
    }

    RenderTexture* m_Target = nullptr;
    std::vector<Texture2D*> m_Textures;
};

GUIContent StyleFrameText(const std::u16string& text)
{
    // The content points into the caller's string without copying it, so the string must live
    // until the control has been drawn. The length counts UTF-16 units.
    GUIContent content;
    content.text = reinterpret_cast<const uint16_t*>(text.c_str());
    content.textLength = (int32_t)text.size();
    return content;
}

// The controls are declared inside the behaviour's body and run when IMGUIRepaint is called, not
// when the body is assigned.
TEST_P(IMGUIStylesOnMesa, BoxesAClippedLabelAFocusedToggleAndAWindowMatchTheReference)
{
    const uint8_t darkBlue[4] = {20, 40, 120, 255}, paleBlue[4] = {150, 180, 240, 255};
    const uint8_t darkGreen[4] = {10, 90, 30, 255}, paleGreen[4] = {140, 220, 150, 255};
    const uint8_t grey[4] = {60, 60, 60, 255}, lightGrey[4] = {200, 200, 200, 255};
    const uint8_t orange[4] = {200, 90, 10, 255}, yellow[4] = {250, 210, 60, 255};
    GUIStyle box;
    box.GetState(0).m_Background.reference = PPtr<Object>(MakeBox(darkBlue, paleBlue));
    // As wide as the border painted by MakeBox, so corners keep their size and the plain fill is
    // what stretches.
    box.m_Border = RectOffset{3, 3, 3, 3};
    GUIStyle label;
    label.GetState(0).m_TextColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    label.m_Padding = RectOffset{2, 2, 2, 2};
    label.m_TextClipping = 1;
    GUIStyle clipFrame = box;
    GUIStyle toggle;
    // Three states get boxes of different colours, so drawing the wrong state would change the
    // frame.
    toggle.GetState(0).m_Background.reference = PPtr<Object>(MakeBox(grey, lightGrey));
    toggle.GetState(4).m_Background.reference = PPtr<Object>(MakeBox(darkGreen, paleGreen));
    toggle.GetState(7).m_Background.reference = PPtr<Object>(MakeBox(orange, yellow));
    toggle.m_Border = RectOffset{3, 3, 3, 3};
    toggle.m_Padding = RectOffset{6, 6, 4, 4};
    toggle.m_Alignment = kTextAnchorMiddleCenter;
    toggle.GetState(7).m_TextColor = ColorRGBAf(0.1f, 0.1f, 0.1f, 1.0f);
    // Starts from the box style and keeps its border of 3; the background is then replaced in this
    // copy.
    GUIStyle window = box;
    window.GetState(0).m_Background.reference = PPtr<Object>(MakeBox(grey, darkBlue));
    window.GetState(0).m_TextColor = ColorRGBAf(1.0f, 0.9f, 0.5f, 1.0f);
    window.m_Padding = RectOffset{4, 4, 3, 3};
    window.m_Alignment = kTextAnchorUpperCenter;

    const std::u16string clipped = u"A label far too wide";
    const std::u16string toggleText = u"On";
    const std::u16string title = u"Window";
    const std::u16string inside = u"Inside";
    const int32_t toggleID = 31337;
    StyleFrameWindowScripts scripts;
    scripts.windowBody = [&](GUIState& state) {
        DoLabel(state, Rectf(6, 22, 80, 20), StyleFrameText(inside), label);
    };
    imguitest::FakeGUIBehaviour behaviour("styles");
    behaviour.body = [&](GUIState& state, InputEvent&) {
        DoLabel(state, Rectf(8, 8, 100, 30), GUIContent(), box);
        DoLabel(state, Rectf(8, 44, 40, 60), GUIContent(), box);
        // Drawn before the label in the same rectangle, so the clipped text lies on top of its
        // frame.
        DoLabel(state, Rectf(56, 44, 64, 24), GUIContent(), clipFrame);
        DoLabel(state, Rectf(56, 44, 64, 24), StyleFrameText(clipped), label);
        // Set before the toggle is drawn, because focus is decided by comparing this ID with the
        // control's own.
        state.keyboardControl = toggleID;
        DoToggle(state, Rectf(56, 80, 64, 26), toggleID, true, StyleFrameText(toggleText), toggle);
        DoWindow(state, 1, Rectf(130, 20, 100, 70), &scripts, StyleFrameText(title), &window, nullptr, false, false);
    };
    GetIMGUIManager().AddBehaviour(behaviour.GetGUINode());

    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    RenderTexture::SetActive(m_Target, 0, -1, 0);
    device.SetViewport(0, 0, kStyleFrameWidth, kStyleFrameHeight);
    // The clear gives the pixels no control covers a known colour; the target's earlier content is
    // undefined.
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.05f, 0.05f, 0.1f, 1.0f), 1.0f, 0);
    IMGUIRepaint();
    const std::vector<uint8_t> actual = ReadTarget();
    device.EndFrame();
    // The behaviour is a local, so the manager must let go of it before the test ends.
    GetIMGUIManager().RemoveBehaviour(behaviour);
    // Each device gets its own file name, so the second run does not overwrite the first one's
    // images.
    const std::string name = std::string("imgui_styles_frame") + (IsGLES30() ? "_gles30" : "_gles20");
    // Written before the reference is read, so a frame can be obtained even when the reference is
    // absent or has another size.
    if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
    {
        EXPECT_TRUE(WriteTestPNG(std::string(folder) + "/" + name + ".png", kStyleFrameWidth, kStyleFrameHeight,
                                 actual.data()));
    }

    int width = 0, height = 0;
    std::vector<uint8_t> expected;
    const std::string path = std::string(ORMEL_TEST_DATA) + "/imgui/imgui_styles_frame.png";
    ASSERT_TRUE(ReadTestPNG(path, width, height, expected)) << path;
    // The loop below indexes both images by the frame's size, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(width, kStyleFrameWidth);
    ASSERT_EQ(height, kStyleFrameHeight);
    size_t close = 0;
    for (size_t pixel = 0; pixel < actual.size() / 4; ++pixel)
    {
        bool within = true;
        // Red, green and blue are compared; alpha is left out.
        for (size_t channel = 0; channel < 3; ++channel)
            within = within && std::abs((int)actual[pixel * 4 + channel] - (int)expected[pixel * 4 + channel]) <= 3;
        close += within ? 1 : 0;
    }
    // Whole-number form of 99.5%: of 38400 pixels 38208 must be close, so 192 may differ.
    if (close * 1000 < actual.size() / 4 * 995)
        ADD_FAILURE() << "the frame differs from " << path << "; written to "
                      << WriteComparisonPNGs(name, kStyleFrameWidth, kStyleFrameHeight, expected, actual);

    // The clip texture the drawing made: the global "_GUIClipTexture", 16 x 16 alpha without mip
    // maps, 255 inside and 0 on its one-texel border, point-filtered and clamped, with the
    // device's clip matrix as its texture matrix.
    TexEnv* environment = Glintmark::GetGlobalProperties().GetTexEnv(FastPropertyName("_GUIClipTexture"));
    ASSERT_NE(environment, nullptr);
    auto* clip = dynamic_pptr_cast<Texture2D>(environment->GetTextureObject());
    // The cast gives null for a texture object of another class, not just for a missing one.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(environment->matrixProperty, FastPropertyName("_GUIClipTextureMatrix").index);
    EXPECT_EQ(clip->GetDataWidth(), 16);
    EXPECT_EQ(clip->GetDataHeight(), 16);
    EXPECT_EQ(clip->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_FALSE(clip->HasMipMap());
    EXPECT_EQ(clip->GetFilterMode(), 0);
    EXPECT_EQ((int)clip->GetWrapMode(), 1);
    const uint8_t* texels = clip->GetRawImageData();
    ASSERT_NE(texels, nullptr);
    // With clamping, a coordinate outside the texture reads a border texel of 0, which is what
    // makes text outside the clip rectangle vanish. The inner 14 x 14 texels let it through.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool border = x == 0 || y == 0 || x == 15 || y == 15;
            EXPECT_EQ(texels[y * 16 + x], border ? 0 : 255) << x << ", " << y;
        }
}

// Runs the suite's tests once per device. The test defined after this line is included too, since
// googletest combines tests and values when it registers them.
INSTANTIATE_TEST_SUITE_P(BothDevices, IMGUIStylesOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
} // namespace

// GUI.blendMaterial and GUI.blitMaterial: one material each, made from its built-in shader on
// first request and the same one afterwards.
TEST_P(IMGUIStylesOnMesa, TheGUIMaterialsAreMadeOnce)
{
    // After a skipped SetUp there is no device to make the materials with.
    if (IsSkipped())
        return;
    GUIStyleGraphics* graphics = GetGUIStyleGraphics();
    ASSERT_NE(graphics, nullptr);
    Object* blend = graphics->GetBlendMaterial();
    Object* blit = graphics->GetBlitMaterial();
    ASSERT_NE(blend, nullptr);
    ASSERT_NE(blit, nullptr);
    EXPECT_NE(blend, blit);
    // Pointer equality shows that the second request returns the first object instead of building
    // another.
    EXPECT_EQ(graphics->GetBlendMaterial(), blend);
    EXPECT_EQ(graphics->GetBlitMaterial(), blit);
    // The casts are unchecked and rely on both objects being materials. The name is searched for a
    // part, so a prefix before it does not matter.
    const std::string blendShader = static_cast<Ormel::Material*>(blend)->GetShader()->GetName();
    const std::string blitShader = static_cast<Ormel::Material*>(blit)->GetShader()->GetName();
    EXPECT_NE(blendShader.find("GUITextureClip"), std::string::npos) << blendShader;
    EXPECT_NE(blitShader.find("GUITextureBlit"), std::string::npos) << blitShader;
}
