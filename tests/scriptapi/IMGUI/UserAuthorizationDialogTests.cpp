// The user authorisation dialog: a screen too small denies at once, the window's place, title and
// skin (built once, the game's skin current again afterwards, destroyed with the dialog), the
// three lines of each mode, the replies of the three buttons, and no text or buttons without a
// pending request. The window is declared through a recorder standing for the native windows,
// which then runs the window function as they would, after the behaviour's OnGUI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "scriptapi/IMGUI/GUILayoutUtility.h"
#include "scriptapi/IMGUI/UserAuthorizationDialog.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/IMGUI/ScriptGUITestSupport.h"
#include "support/TestMain.h"

namespace userauthorizationdialogtest
{
using namespace scriptguitest;

// The window the dialog declared last, as the native windows keep it.
struct DeclaredWindow
{
    int32_t id = -1;
    oe::Rect rect{};
    std::string title;
    oe::GUI::WindowFunction* function = nullptr;
    oe::GUIStyle* style = nullptr;
    oe::GUISkin* skin = nullptr;
    oe::GUISkin* currentSkin = nullptr;
    int declarations = 0;
};
DeclaredWindow s_Window;

void DeclareWindow(int32_t id, oe::Rect& clientRect, oe::GUI::WindowFunction* function, oe::GUIContent* title,
                   oe::GUIStyle* style, oe::GUISkin* skin, bool, oe::Rect& result)
{
    s_Window.id = id;
    s_Window.rect = clientRect;
    s_Window.title = U(title->m_Text);
    s_Window.function = function;
    s_Window.style = style;
    s_Window.skin = skin;
    s_Window.currentSkin = oe::GUI::get_skin();
    ++s_Window.declarations;
    result = clientRect;
}

struct Reply
{
    bool granted, remember;
};
std::vector<Reply> s_Replies;
int32_t s_Mode = 1;

void RecordReply(bool granted, bool remember) { s_Replies.push_back(Reply{granted, remember}); }
int32_t RequestedMode() { return s_Mode; }

// Labels and buttons are drawn by native calls: recorded where they are asked for, then done.
typedef void LabelCall(oe::Rect&, oe::GUIContent*, void*);
typedef bool ButtonCall(oe::Rect&, oe::GUIContent*, void*);
LabelCall* s_NativeLabel = nullptr;
ButtonCall* s_NativeButton = nullptr;
constexpr const char* kLabelCall = "OrmelEngine.GUI::INTERNAL_CALL_DoLabel(OrmelEngine.Rect&,OrmelEngine.GUIContent,System.IntPtr)";
constexpr const char* kButtonCall =
    "OrmelEngine.GUI::INTERNAL_CALL_DoButton(OrmelEngine.Rect&,OrmelEngine.GUIContent,System.IntPtr)";

// Only while a dialog test runs.
bool s_Recording = false;

void RecordedLabel(oe::Rect& position, oe::GUIContent* content, void* style)
{
    if (s_Recording && oe::Event::get_current()->get_type() == oe::EventType::Repaint)
        StyleDraws().push_back(StyleDraw{position, U(content->m_Text), 0, false, false, false});
    s_NativeLabel(position, content, style);
}

bool RecordedButton(oe::Rect& position, oe::GUIContent* content, void* style)
{
    if (s_Recording && oe::Event::get_current()->get_type() == oe::EventType::Repaint)
        StyleDraws().push_back(StyleDraw{position, U(content->m_Text), 0, false, false, false});
    return s_NativeButton(position, content, style);
}

ScriptingObject* s_Texture = nullptr;
ScriptingObject* BuiltinTexture(brevix::SystemType*, brevix::String*) { return s_Texture; }

// Installed before any test runs: the script side keeps a call once it has resolved it. The
// window, the reply and the mode stand for the native windows and the request; the built-in
// textures are one texture of the test's.
class RecordedControls : public ::testing::Environment
{
public:
    void SetUp() override
    {
        s_NativeLabel = reinterpret_cast<LabelCall*>(brevix::ResolveInternalCall(kLabelCall));
        s_NativeButton = reinterpret_cast<ButtonCall*>(brevix::ResolveInternalCall(kButtonCall));
        ASSERT_NE(s_NativeLabel, nullptr);
        ASSERT_NE(s_NativeButton, nullptr);
        brevix::RegisterInternalCall(kLabelCall, reinterpret_cast<void*>(&RecordedLabel));
        brevix::RegisterInternalCall(kButtonCall, reinterpret_cast<void*>(&RecordedButton));
        brevix::RegisterInternalCall("OrmelEngine.GUI::INTERNAL_CALL_DoWindow", reinterpret_cast<void*>(&DeclareWindow));
        brevix::RegisterInternalCall("OrmelEngine.Application::ReplyToUserAuthorizationRequest",
                                     reinterpret_cast<void*>(&RecordReply));
        brevix::RegisterInternalCall("OrmelEngine.Application::GetUserAuthorizationRequestMode_Internal",
                                     reinterpret_cast<void*>(&RequestedMode));
        brevix::RegisterInternalCall("OrmelEngine.Resources::GetBuiltinResource",
                                     reinterpret_cast<void*>(&BuiltinTexture));
    }
};
ORMEL_TEST_ENVIRONMENT(new RecordedControls);


class UserAuthorizationDialogScreen : public ScriptGUIFrame
{
protected:
    void SetUp() override
    {
        ScriptGUIFrame::SetUp();
        s_Recording = true;
        m_Texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
        m_Texture->Reset();
        s_Texture = ScriptObjectFor(m_Texture);
        s_Window = DeclaredWindow();
        s_Replies.clear();
        s_Mode = 1;
        // The dialog makes its skin by the script's name, as the player's built-in skin script names it.
        m_Scene.ScriptFor(oe::GUISkin::StaticClass());
        m_Behaviour = m_Scene.Add(oe::UserAuthorizationDialog::StaticClass());
        m_Dialog = reinterpret_cast<oe::UserAuthorizationDialog*>(m_Behaviour->GetScriptObject());
    }
    void TearDown() override
    {
        if (m_Behaviour != nullptr)
            m_Scene.Destroy(m_Behaviour);
        DestroyObjectHighLevel(m_Texture);
        s_Texture = nullptr;
        s_Recording = false;
        ScriptGUIFrame::TearDown();
    }
    void Start(int32_t width, int32_t height)
    {
        TestScreenWidth() = width;
        TestScreenHeight() = height;
        m_Dialog->Start();
    }
    // One event for the dialog: its OnGUI, then its window as the native windows run it, each
    // after the layout event the GUI sends first.
    void Event(oe::EventType type, float x = 0.0f, float y = 0.0f)
    {
        std::vector<oe::EventType> steps{oe::EventType::Layout};
        if (type != oe::EventType::Layout)
            steps.push_back(type);
        for (oe::EventType step : steps)
        {
            Pass(step, x, y, [&] { m_Dialog->OnGUI(); });
            ASSERT_NE(s_Window.function, nullptr);
            Pass(step, x, y, [&] {
                oe::GUI::CallWindowDelegate(s_Window.function, s_Window.id, s_Window.skin, 1, s_Window.rect.m_Width,
                                            s_Window.rect.m_Height, s_Window.style);
                m_OpenGroups = oe::GUILayoutUtility::Current()->layoutGroups->get_Count();
            });
        }
    }
    // Where a text was drawn in the last repaint.
    const StyleDraw* Drawn(const std::string& text)
    {
        for (const StyleDraw& draw : StyleDraws())
            if (draw.text == text)
                return &draw;
        return nullptr;
    }
    void Repaint()
    {
        StyleDraws().clear();
        Event(oe::EventType::Repaint);
    }
    void Press(const std::string& button)
    {
        Repaint();
        const StyleDraw* drawn = Drawn(button);
        ASSERT_NE(drawn, nullptr) << button;
        const float x = drawn->position.m_XMin + drawn->position.m_Width / 2;
        const float y = drawn->position.m_YMin + drawn->position.m_Height / 2;
        Event(oe::EventType::MouseDown, x, y);
        Event(oe::EventType::MouseUp, x, y);
    }

    bridgetest::BehaviourTestScene m_Scene;
    BrevixBehaviour* m_Behaviour = nullptr;
    oe::UserAuthorizationDialog* m_Dialog = nullptr;
    Texture2D* m_Texture = nullptr;
    // The layout groups still open after the window function.
    int32_t m_OpenGroups = -1;
};

TEST_F(UserAuthorizationDialogScreen, ATooSmallScreenDeniesAtOnceAndTheWindowIsCentredOtherwise)
{
    struct Case
    {
        int32_t width, height;
        bool denied;
        float x, y;
    };
    const Case cases[] = {{384, 600, true, 0, 223}, {385, 154, true, 0, 0}, {385, 155, false, 0, 0},
                          {1024, 768, false, 320, 307}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        s_Replies.clear();
        LogRecorder log;
        Start(c.width, c.height);
        EXPECT_EQ(log.CountContaining("Screen is to small to display authorization dialog. Authorization denied."),
                  c.denied ? 1 : 0)
            << log.Texts();
        ASSERT_EQ(s_Replies.size(), c.denied ? 1u : 0u);
        if (c.denied)
        {
            EXPECT_FALSE(s_Replies[0].granted);
        }
        EXPECT_EQ(m_Dialog->windowRect.m_XMin, c.x);
        EXPECT_EQ(m_Dialog->windowRect.m_YMin, c.y);
        EXPECT_EQ(m_Dialog->windowRect.m_Width, 385.0f);
        EXPECT_EQ(m_Dialog->windowRect.m_Height, 155.0f);
    }
}

TEST_F(UserAuthorizationDialogScreen, TheWindowHasItsOwnSkinBuiltOnceAndTheGamesSkinIsCurrentAgain)
{
    Start(1024, 768);
    auto* gameSkin = Made<oe::GUISkin>();
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUI::set_skin(gameSkin);
        m_Dialog->OnGUI();
        EXPECT_EQ(oe::GUI::get_skin(), gameSkin) << "set back after the window";
    });
    EXPECT_EQ(s_Window.id, 0);
    EXPECT_EQ(s_Window.title, "Ormel Web Player Authorization Request");
    EXPECT_EQ(s_Window.rect.m_XMin, 320.0f);
    EXPECT_EQ(s_Window.rect.m_YMin, 307.0f);
    ASSERT_NE(s_Window.skin, nullptr);
    EXPECT_NE(s_Window.skin, gameSkin);
    EXPECT_EQ(s_Window.currentSkin, s_Window.skin) << "the window is declared under the dialog's skin";
    EXPECT_EQ(s_Window.style, s_Window.skin->get_window());
    // The dialog's looks, as the window style carries them.
    EXPECT_EQ(s_Window.style->get_padding()->get_top(), 20);
    EXPECT_EQ(s_Window.style->get_border()->get_top(), 18);
    EXPECT_EQ(s_Window.skin->get_button()->get_padding()->get_left(), 8);
    EXPECT_EQ(s_Window.skin->get_label()->get_normal()->get_textColor().r, 0.9f);

    // Every pass after the first uses the same skin object.
    oe::GUISkin* skin = s_Window.skin;
    for (int pass = 0; pass < 3; ++pass)
        Event(oe::EventType::Repaint);
    EXPECT_EQ(s_Window.skin, skin);
    const InstanceID skinID = ScriptObjectInstanceId(reinterpret_cast<ScriptingObject*>(skin));
    ASSERT_NE(FindObjectByInstanceID(skinID), nullptr);
    // Destroyed with the dialog.
    m_Scene.Destroy(m_Behaviour);
    m_Behaviour = nullptr;
    EXPECT_EQ(FindObjectByInstanceID(skinID), nullptr);
    DestroyObjectHighLevel(FindObjectByInstanceID(ScriptObjectInstanceId(gameSkin)));
}

TEST_F(UserAuthorizationDialogScreen, EachModeShowsItsThreeLinesAndNoModeShowsNeitherTextNorButtons)
{
    Start(1024, 768);
    struct Case
    {
        int32_t mode;
        const char* text;
    };
    const Case cases[] = {
        {1, "The content on this site would like to use\nyour computer's web camera. The images\nfrom your web camera "
            "may be recorded."},
        {2, "The content on this site would like to use\nyour computer's microphone. The sounds\nfrom your microphone "
            "may be recorded."},
        {3, "The content on this site would like to use your\ncomputer's web camera and microphone.\nThese images and "
            "sounds may be recorded."},
    };
    for (const Case& c : cases)
    {
        s_Mode = c.mode;
        Repaint();
        EXPECT_NE(Drawn(c.text), nullptr) << c.mode;
        for (const char* button : {"Deny", "Always Allow for this Site", "Allow"})
            EXPECT_NE(Drawn(button), nullptr) << button;
    }
    const int32_t balanced = m_OpenGroups;

    // No request pending: the groups it opened are still closed.
    s_Mode = 0;
    LogRecorder log;
    Repaint();
    for (const Case& c : cases)
        EXPECT_EQ(Drawn(c.text), nullptr);
    for (const char* button : {"Deny", "Always Allow for this Site", "Allow"})
        EXPECT_EQ(Drawn(button), nullptr) << button;
    EXPECT_EQ(m_OpenGroups, balanced);
    EXPECT_EQ(log.Count(), 0u) << log.Texts();
    EXPECT_TRUE(s_Replies.empty());
}

TEST_F(UserAuthorizationDialogScreen, EachButtonRepliesAsItSays)
{
    Start(1024, 768);
    struct Case
    {
        const char* button;
        bool granted, remember;
    };
    for (const Case& c : {Case{"Deny", false, false}, Case{"Always Allow for this Site", true, true},
                          Case{"Allow", true, false}})
    {
        s_Replies.clear();
        Press(c.button);
        ASSERT_EQ(s_Replies.size(), 1u) << c.button;
        EXPECT_EQ(s_Replies[0].granted, c.granted) << c.button;
        EXPECT_EQ(s_Replies[0].remember, c.remember) << c.button;
    }
}
} // namespace userauthorizationdialogtest
