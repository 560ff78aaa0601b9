// GL, Gizmos and Screen as scripts see them on the recording device (with Graphics' calls
// registered under their script names): the script modes and the
// device's primitive kinds, refused modes that leave the device and an open primitive alone,
// what a clear asks of the device, plug-in events through the player's dispatch in order and
// in the plug-in bracket, gizmos that reach nothing, and the screen manager's size and density.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Player/RenderingPlugins.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Graphics/GL.h"
#include "scriptapi/Graphics/Graphics.h"
#include "scriptapi/Graphics/Gizmos.h"
#include "support/InternalCallTexts.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;
using OrmelEngine::GL;

namespace
{
// The whole text RaisedBy returns for a refused mode: the exception's class, then its message.
const char kInvalidMode[] = "OrmelException: Invalid mode for GL.Begin";

// Puts a recording device in place of the global one, so a test can call the script API and then
// read which device calls came out, in order and with their arguments.
class ScriptGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Peeked rather than fetched, since there may be no device. Whatever was there, null
        // included, is put back in TearDown.
        m_Previous = PeekGfxDevice();
        SetGfxDevice(&m_Device);
        // Drops anything recorded while the device was being installed, so tests count from an
        // empty list.
        m_Device.GetCalls().Clear();
    }
    // Runs before the fixture's members are destroyed, so the global pointer does not go on
    // pointing at a dead m_Device.
    void TearDown() override { SetGfxDevice(m_Previous); }
    std::vector<std::string> CallNames() const { return m_Device.GetCalls().Names(); }

    RecordingGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
};

// The plug-in handlers below are lambdas without captures, so what they hear has to go to a
// file-level list.
std::vector<std::string> s_PluginCalls;
} // namespace

TEST_F(ScriptGL, EveryCallIsRegisteredUnderItsScriptName)
{
    const std::set<std::string> expected = {
        "OrmelEngine.GL::Vertex3(System.Single,System.Single,System.Single)",
        "OrmelEngine.GL::INTERNAL_CALL_Color(OrmelEngine.Color&)",
        "OrmelEngine.GL::Begin(System.Int32)",
        "OrmelEngine.GL::End()",
        "OrmelEngine.GL::INTERNAL_CALL_Internal_Clear(System.Boolean,System.Boolean,OrmelEngine.Color&,System.Single)",
        "OrmelEngine.GL::IssuePluginEvent(System.Int32)",
        "OrmelEngine.Gizmos::INTERNAL_CALL_DrawLine(OrmelEngine.Vector3&,OrmelEngine.Vector3&)",
        "OrmelEngine.Gizmos::INTERNAL_CALL_DrawWireSphere(OrmelEngine.Vector3&,System.Single)",
        "OrmelEngine.Gizmos::INTERNAL_CALL_DrawSphere(OrmelEngine.Vector3&,System.Single)",
        "OrmelEngine.Gizmos::INTERNAL_CALL_DrawWireCube(OrmelEngine.Vector3&,OrmelEngine.Vector3&)",
        "OrmelEngine.Gizmos::INTERNAL_CALL_DrawIcon(OrmelEngine.Vector3&,System.String,System.Boolean)",
        "OrmelEngine.Gizmos::INTERNAL_set_color(OrmelEngine.Color&)",
        "OrmelEngine.Screen::get_width()",
        "OrmelEngine.Screen::get_height()",
        "OrmelEngine.Screen::get_dpi()",
        "OrmelEngine.Graphics::DrawTexture(OrmelEngine.InternalDrawTextureArguments&)",
        "OrmelEngine.Graphics::Blit(OrmelEngine.Texture,OrmelEngine.RenderTexture)",
        "OrmelEngine.Graphics::Internal_BlitMaterial(OrmelEngine.Texture,OrmelEngine.RenderTexture,OrmelEngine.Material,"
        "System.Int32,System.Boolean)",
        "OrmelEngine.Graphics::Internal_BlitMultiTap(OrmelEngine.Texture,OrmelEngine.RenderTexture,OrmelEngine.Material,"
        "OrmelEngine.Vector2[])",
    };
    // The four classes are described together and compared as one set, so a call added to any of
    // them has to be added to the list above too.
    EXPECT_EQ(ormel::support::DescribedInternalCalls({GL::StaticClass(), OrmelEngine::Gizmos::StaticClass(),
                                                      OrmelEngine::Screen::StaticClass(),
                                                      OrmelEngine::Graphics::StaticClass()}),
              expected);
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
}

TEST_F(ScriptGL, ModesBecomeTheDevicesPrimitiveKindsAndOtherModesRaiseWithoutTouchingIt)
{
    const struct
    {
        // The script's mode numbers have gaps: 0, 2, 3 and 6 lie below or between the accepted
        // ones and are refused further down.
        int mode;
        GfxPrimitiveType kind;
    } accepted[] = {{1, kPrimitiveLines}, {4, kPrimitiveTriangles}, {5, kPrimitiveTriangleStrip}, {7, kPrimitiveQuads}};
    for (const auto& c : accepted)
    {
        m_Device.GetCalls().Clear();
        GL::Begin(c.mode);
        std::vector<GfxCall> begun = m_Device.GetCalls().Calls("ImmediateBegin");
        ASSERT_EQ(begun.size(), 1u) << c.mode;
        EXPECT_EQ(begun[0].Int(0), c.kind) << c.mode;
    }

    // A triangle begun stays open through refused modes: its vertices end as one primitive.
    m_Device.GetCalls().Clear();
    GL::Begin(4);
    GL::Vertex3(0, 0, 0);
    // Covers the gaps in the accepted modes, the number just past the last one, a negative one and
    // one far out of range.
    for (int mode : {0, 2, 3, 6, 8, -1, 100})
    {
        const size_t before = m_Device.GetCalls().Names().size();
        EXPECT_EQ(RaisedBy([&] { GL::Begin(mode); }), kInvalidMode) << mode;
        // An unchanged count shows that the mode is checked before anything is sent to the device.
        // A begin sent first would have restarted the open triangle.
        EXPECT_EQ(m_Device.GetCalls().Names().size(), before) << mode;
    }
    GL::Color(OrmelEngine::Color{1.0f, 0.5f, 0.25f, 1.0f});
    GL::Vertex3(1, 0, 0);
    GL::Vertex3(0, 1, 0);
    GL::End();
    // One begin and one end around three vertices: the seven refused modes left no trace. The
    // colour stands between the first and second vertex, where the script set it.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"ImmediateBegin", "ImmediateVertex", "ImmediateColor",
                                                     "ImmediateVertex", "ImmediateVertex", "ImmediateEnd"}));
    std::vector<GfxCall> colors = m_Device.GetCalls().Calls("ImmediateColor");
    // Channels are recorded as separate arguments, so index 1 is green. 0.5 has an exact binary
    // form, so plain equality is enough.
    EXPECT_EQ(colors[0].Float(1), 0.5);
}

TEST_F(ScriptGL, ClearingDepthAlsoClearsStencilAndColourOnlyWhenAsked)
{
    const OrmelEngine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    const struct
    {
        bool depth, color;
        // The depth expected at the device. In the first two cases it is not passed, so 1.0 checks
        // the default of the shorter call.
        float depthValue;
        bool withDepthValue;
        // Depth alone must bring the stencil flag with it, and colour alone must bring neither.
        int64_t flags;
    } cases[] = {{true, false, 1.0f, false, kGfxClearDepth | kGfxClearStencil},
                 {false, true, 1.0f, false, kGfxClearColor},
                 {true, true, 0.25f, true, kGfxClearAll}};
    for (const auto& c : cases)
    {
        m_Device.GetCalls().Clear();
        if (c.withDepthValue)
            GL::Clear(c.depth, c.color, grey, c.depthValue);
        else
            GL::Clear(c.depth, c.color, grey);
        std::vector<GfxCall> clears = m_Device.GetCalls().Calls("Clear");
        ASSERT_EQ(clears.size(), 1u) << c.flags;
        EXPECT_EQ(clears[0].Int(0), c.flags);
        // The colour is handed over even when the flags leave colour out, as in the first case.
        EXPECT_EQ(clears[0].Floats(1), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
        EXPECT_EQ(clears[0].Float(2), c.depthValue);
        EXPECT_EQ(clears[0].Int(3), 0) << "stencil value";
    }
}

TEST_F(ScriptGL, PluginEventsReachEachPluginInOrderInsideTheBracketAndNothingWithoutADevice)
{
    // Events travel from GL through the device to this dispatch function, which calls the
    // plug-ins. It is global, so it is taken out again at the end of the test.
    SetPluginRenderEventDispatch(DispatchPluginRenderEvent);
    s_PluginCalls.clear();
    RegisterRenderingPlugin(nullptr, nullptr, [](int id) { s_PluginCalls.push_back("a" + std::to_string(id)); });
    // A plug-in without a render event handler must be passed over without a call through null.
    RegisterRenderingPlugin(nullptr, nullptr, nullptr);
    RegisterRenderingPlugin(nullptr, nullptr, [](int id) { s_PluginCalls.push_back("b" + std::to_string(id)); });
    m_Device.GetCalls().Clear();
    GL::IssuePluginEvent(5);
    EXPECT_EQ(s_PluginCalls, (std::vector<std::string>{"a5", "b5"}));
    // Three plug-ins but two brackets: one for each handler called and none for the plug-in
    // without one.
    EXPECT_EQ(m_Device.GetCalls().Calls("BeginExternalCalls").size(), 2u);
    EXPECT_EQ(m_Device.GetCalls().Calls("EndExternalCalls").size(), 2u);
    std::vector<std::string> names = CallNames();
    ASSERT_FALSE(names.empty());
    // The device records the event before any plug-in runs. The state is invalidated last, since a
    // plug-in may have changed it behind the device's back.
    EXPECT_EQ(names.front(), "InsertPluginEvent");
    EXPECT_EQ(names.back(), "InvalidateState");

    // With no device, drawing calls must return quietly and the event must not reach the plug-ins,
    // which are still registered here.
    SetGfxDevice(nullptr);
    s_PluginCalls.clear();
    GL::IssuePluginEvent(6);
    GL::Begin(4);
    GL::Vertex3(0, 0, 0);
    GL::End();
    GL::Clear(true, true, OrmelEngine::Color{});
    EXPECT_TRUE(s_PluginCalls.empty());
    // The plug-in list is global too; left as it is, these handlers would answer events in later
    // tests.
    ClearRenderingPlugins();
    SetPluginRenderEventDispatch(nullptr);
}

TEST_F(ScriptGL, GizmosReturnAtOnceAndDrawNothing)
{
    using OrmelEngine::Gizmos;
    using OrmelEngine::Vector3;
    Gizmos::set_color(OrmelEngine::Color{1, 0, 0, 1});
    Gizmos::DrawLine(Vector3{0, 0, 0}, Vector3{1, 1, 1});
    Gizmos::DrawWireSphere(Vector3{0, 0, 0}, 1.0f);
    Gizmos::DrawSphere(Vector3{0, 0, 0}, 1.0f);
    Gizmos::DrawWireCube(Vector3{0, 0, 0}, Vector3{1, 1, 1});
    Gizmos::DrawIcon(Vector3{0, 0, 0}, brevix::NewStringUtf8("icon"));
    // The message is evaluated only when the check fails, and then the list has a first element,
    // so front() is valid.
    EXPECT_TRUE(CallNames().empty()) << CallNames().front();
}

TEST(ScriptScreen, SizeAndDensityFollowTheScreenManager)
{
    using OrmelEngine::Screen;
    // Another test in the same process may have left a screen manager. Its absence is checked only
    // when there is none, and only a manager made here is released.
    const bool made = GetScreenManagerPtr() == nullptr;
    if (made)
    {
        EXPECT_EQ(Screen::get_width(), 0);
        EXPECT_EQ(Screen::get_dpi(), 0.0f);
        CreateScreenManager();
    }
    auto* screen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
    ASSERT_NE(screen, nullptr);
    screen->SetShellSize(1024, 768);
    screen->SetShellDPI(132.0f);
    EXPECT_EQ(Screen::get_width(), 1024);
    EXPECT_EQ(Screen::get_height(), 768);
    EXPECT_EQ(Screen::get_dpi(), 132.0f);
    // A second size and density show that the values are read from the manager at each call and
    // not kept from the first one.
    screen->SetShellSize(640, 1136);
    screen->SetShellDPI(326.0f);
    EXPECT_EQ(Screen::get_width(), 640);
    EXPECT_EQ(Screen::get_height(), 1136);
    EXPECT_EQ(Screen::get_dpi(), 326.0f);
    if (made)
        ReleaseScreenManager();
}
