// A script GUI drawn by the GUI manager's repaint on both OpenGL ES devices over
// Mesa, in the built-in skin of the data builder's resources: a selection grid with its second
// button selected, a password field showing its mask, and a 2:1 striped texture scaled to fit
// and scaled and cropped into squares. The frame matches
// tests/data/imgui/imgui_controls_frame.png (each channel within 3 on 99.5% of the pixels); on
// a difference the expected, actual and difference images are written.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the frame as a PNG file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/GUI/GUIStyleDrawing.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "scriptapi/IMGUI/GUI.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "scriptapi/IMGUI/UserAuthorizationDialog.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/IMGUI/FakeGUIBehaviour.h"
#include "tests/common/BuiltinResourcesEnvironment.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "support/TestMain.h"

namespace guicontrolsmesa
{
const int kFrameWidth = 240;
const int kFrameHeight = 120;

// The level's GUI, run inside the script side's frame as a behaviour's OnGUI is.
struct ControlsLevelGUI
{
    static InstanceID s_Texture;
    static void OnGUI()
    {
        namespace oe = OrmelEngine;
        oe::GUIUtility::BeginGUI(0, 1, 0);
        auto* labels = brevix::NewArray<brevix::String*>(4);
        const char* names[] = {"One", "Two", "Three", "Four"};
        for (uint32_t i = 0; i < 4; ++i)
            (*labels)[i] = brevix::NewStringUtf8(names[i]);
        oe::GUI::SelectionGrid(oe::Rect{8, 8, 140, 56}, 1, oe::GUIContent::Temp(labels), 2, nullptr);
        const oe::Rect field{8, 76, 140, 26};
        oe::GUIContent* content = oe::GUIContent::Temp(brevix::NewStringUtf8("secret"));
        oe::GUI::DoTextField(field, oe::GUIUtility::GetControlID(oe::FocusType::Keyboard, field), content, false, -1,
                             oe::GUI::get_skin()->get_textField(), brevix::NewStringUtf8("secret"), u'*');
        auto* texture = static_cast<oe::Texture*>(ScriptObjectForInstanceID(s_Texture));
        oe::GUI::DrawTexture(oe::Rect{160, 8, 72, 48}, texture, oe::ScaleMode::ScaleToFit, true, 0.0f);
        oe::GUI::DrawTexture(oe::Rect{160, 64, 48, 48}, texture, oe::ScaleMode::ScaleAndCrop, true, 0.0f);
        oe::GUIUtility::EndGUI(0);
    }
};
InstanceID ControlsLevelGUI::s_Texture = 0;

// Everything the data builder puts in the built-in resources file: the skin, the GUI shaders, the
// font.
class DataBuilderResources : public BuiltinResourcesEnvironment
{
protected:
    bool WriteResources(const std::string& folder, std::string& error) override
    {
        databuilder::MadeObjects made;
        databuilder::DataFileWriter writer;
        databuilder::PlaceDefaultResources(writer, made);
        return writer.WriteAll(folder, error);
    }
};
ORMEL_TEST_ENVIRONMENT(new DataBuilderResources());

class ScriptGUIOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        if (IsSkipped())
            return;
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(kFrameWidth, kFrameHeight);
        m_Target = static_cast<RenderTexture*>(
            CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        m_Target->Reset();
        m_Target->SetWidth(kFrameWidth);
        m_Target->SetHeight(kFrameHeight);
        m_Target->AfterLoad(kAfterLoadDefault);
        ASSERT_TRUE(m_Target->Create());
        Shader::LoadDefaultShaders();
        CreateIMGUIManager();
        InstallScriptIMGUIHost(true);
        SetGUIDefaultFont(nullptr);
    }
    void TearDown() override
    {
        if (IsGfxDevicePresent())
        {
            InstallScriptIMGUIHost(false);
            DestroyIMGUIManager();
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            if (m_Stripes != nullptr)
                DestroyObjectHighLevel(m_Stripes);
            DestroyObjectHighLevel(m_Target);
            TextLayoutCache::Clear();
            ReleaseGUIStyleResources();
            ReleaseGUITextureMaterial();
            GUIText::ForgetDefaultFont();
            // The resources' shaders hold the device's states: the next device loads its own.
            std::vector<InstanceID> loaded;
            for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
                loaded.push_back(resource.instanceID);
            DestroyObjectsByInstanceID(loaded.data(), (int)loaded.size());
            Shader::DestroyDefaultRuntimeShader();
        }
        GLESOnMesaTest::TearDown();
    }

    // 16 x 8: vertical stripes four texels wide, red and white.
    Texture2D* MakeStripes()
    {
        m_Stripes = CreateTexture2DObject(kMemTexture);
        EXPECT_TRUE(m_Stripes->InitTexture(16, 8, kTexFormatRGBA32, 0, 1));
        const uint8_t red[4] = {200, 30, 30, 255}, white[4] = {240, 240, 240, 255};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                std::memcpy(m_Stripes->GetRawImageData() + (y * 16 + x) * 4, (x / 4) % 2 == 0 ? red : white, 4);
        m_Stripes->SetFilterMode(0);
        m_Stripes->Apply(false, false);
        return m_Stripes;
    }

    std::vector<uint8_t> ReadTarget(int width = kFrameWidth, int height = kFrameHeight)
    {
        RenderTexture::SetActive(m_Target, 0, -1, 0);
        ImageBuffer frame(width, height, kTexFormatRGBA32);
        EXPECT_TRUE(GetGfxDevice().ReadbackImage(frame, 0, 0, width, height, 0, 0));
        std::vector<uint8_t> rows((size_t)width * height * 4);
        for (int row = 0; row < height; ++row)
            std::copy_n(frame.RowPointer(height - 1 - row), width * 4, rows.begin() + (ptrdiff_t)row * width * 4);
        return rows;
    }

    // A render target of this size in place of the fixture's, the shell's screen that size too.
    void Resize(int width, int height)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        DestroyObjectHighLevel(m_Target);
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(width, height);
        m_Target = static_cast<RenderTexture*>(
            CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        m_Target->Reset();
        m_Target->SetWidth(width);
        m_Target->SetHeight(height);
        m_Target->AfterLoad(kAfterLoadDefault);
        ASSERT_TRUE(m_Target->Create());
    }

    // Each channel within 3 on 99.5% of the pixels of tests/data/imgui/<reference>.png; on a
    // difference the expected, actual and difference images are written.
    static void ExpectMatches(const std::string& reference, const std::string& name, int width, int height,
                              const std::vector<uint8_t>& actual)
    {
        if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
        {
            EXPECT_TRUE(WriteTestPNG(std::string(folder) + "/" + name + ".png", width, height, actual.data()));
        }
        int readWidth = 0, readHeight = 0;
        std::vector<uint8_t> expected;
        const std::string path = std::string(ORMEL_TEST_DATA) + "/imgui/" + reference + ".png";
        ASSERT_TRUE(ReadTestPNG(path, readWidth, readHeight, expected)) << path;
        ASSERT_EQ(readWidth, width);
        ASSERT_EQ(readHeight, height);
        size_t close = 0;
        for (size_t pixel = 0; pixel < actual.size() / 4; ++pixel)
        {
            bool within = true;
            for (size_t channel = 0; channel < 3; ++channel)
                within = within && std::abs((int)actual[pixel * 4 + channel] - (int)expected[pixel * 4 + channel]) <= 3;
            close += within ? 1 : 0;
        }
        if (close * 1000 < actual.size() / 4 * 995)
            ADD_FAILURE() << "the frame differs from " << path << "; written to "
                          << WriteComparisonPNGs(name, width, height, expected, actual);
    }

    RenderTexture* m_Target = nullptr;
    Texture2D* m_Stripes = nullptr;
};

TEST_P(ScriptGUIOnMesa, AGridAMaskedFieldAndScaledTexturesMatchTheReference)
{
    ControlsLevelGUI::s_Texture = MakeStripes()->GetInstanceID();
    imguitest::FakeGUIBehaviour behaviour("controls", false);
    behaviour.body = [](GUIState&, InputEvent&) { ControlsLevelGUI::OnGUI(); };
    GetIMGUIManager().AddBehaviour(behaviour.GetGUINode());

    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    RenderTexture::SetActive(m_Target, 0, -1, 0);
    device.SetViewport(0, 0, kFrameWidth, kFrameHeight);
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.1f, 0.15f, 0.2f, 1.0f), 1.0f, 0);
    IMGUIRepaint();
    const std::vector<uint8_t> actual = ReadTarget();
    device.EndFrame();
    GetIMGUIManager().RemoveBehaviour(behaviour);

    const std::string name = std::string("imgui_controls_frame") + (IsGLES30() ? "_gles30" : "_gles20");
    if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
    {
        EXPECT_TRUE(WriteTestPNG(std::string(folder) + "/" + name + ".png", kFrameWidth, kFrameHeight, actual.data()));
    }
    int width = 0, height = 0;
    std::vector<uint8_t> expected;
    const std::string path = std::string(ORMEL_TEST_DATA) + "/imgui/imgui_controls_frame.png";
    ASSERT_TRUE(ReadTestPNG(path, width, height, expected)) << path;
    ASSERT_EQ(width, kFrameWidth);
    ASSERT_EQ(height, kFrameHeight);
    size_t close = 0;
    for (size_t pixel = 0; pixel < actual.size() / 4; ++pixel)
    {
        bool within = true;
        for (size_t channel = 0; channel < 3; ++channel)
            within = within && std::abs((int)actual[pixel * 4 + channel] - (int)expected[pixel * 4 + channel]) <= 3;
        close += within ? 1 : 0;
    }
    if (close * 1000 < actual.size() / 4 * 995)
        ADD_FAILURE() << "the frame differs from " << path << "; written to "
                      << WriteComparisonPNGs(name, kFrameWidth, kFrameHeight, expected, actual);
}

// The user authorisation dialog of a pending web camera request, as the engine makes it while
// GUI events are handled, drawn by the GUI manager in its own skin with the data builder's
// warning sign at its left; the reply ends it.
TEST_P(ScriptGUIOnMesa, TheAuthorizationDialogShowsTheBuiltinWarningSignAndMatchesTheReference)
{
    auto* sign = dynamic_cast<Texture2D*>(GetBuiltinResourceManager().GetResource(kClassTexture2D, "WarningSign.psd"));
    ASSERT_NE(sign, nullptr) << "the data builder writes the built-in warning sign";
    EXPECT_EQ(sign->GetDataWidth(), databuilder::kWarningSignSide);
    const int width = 400, height = 170;
    Resize(width, height);
    // The engine adds the dialog, and the dialog makes its skin, by their scripts' names.
    bridgetest::BehaviourTestScene scene;
    scene.ScriptFor(OrmelEngine::GUISkin::StaticClass());
    scene.ScriptFor(OrmelEngine::UserAuthorizationDialog::StaticClass());
    GetUserAuthorizationState().requestedModes = 1;
    auto* holder = dynamic_cast<BrevixBehaviour*>(CreateUserAuthorizationDialog());
    ASSERT_NE(holder, nullptr);
    auto* dialog = reinterpret_cast<OrmelEngine::UserAuthorizationDialog*>(holder->GetScriptObject());
    dialog->Start();
    EXPECT_NE(dialog->warningIcon, nullptr) << "the sign, found as the dialog asks for it";

    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    RenderTexture::SetActive(m_Target, 0, -1, 0);
    device.SetViewport(0, 0, width, height);
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.1f, 0.15f, 0.2f, 1.0f), 1.0f, 0);
    IMGUIRepaint();
    const std::vector<uint8_t> actual = ReadTarget(width, height);
    // Answered, the dialog goes at the next GUI event, and its skin with it.
    const InstanceID shown = GetUserAuthorizationState().dialog;
    ReplyToUserAuthorizationRequest(false);
    IMGUIRepaint();
    device.EndFrame();
    EXPECT_EQ(FindObjectByInstanceID(shown), nullptr);
    ExpectMatches("authorization_dialog_frame",
                  std::string("authorization_dialog_frame") + (IsGLES30() ? "_gles30" : "_gles20"), width, height,
                  actual);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ScriptGUIOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
} // namespace guicontrolsmesa
