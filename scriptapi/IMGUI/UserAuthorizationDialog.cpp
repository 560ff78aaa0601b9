#include "scriptapi/IMGUI/UserAuthorizationDialog.h"

#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/ScriptableObject.h"
#include "scriptapi/IMGUI/GUILayout.h"
#include "scriptapi/IMGUI/GUIStyle.h"

namespace OrmelEngine
{
namespace userauthorizationdialog
{
constexpr Color kGrey{0.9f, 0.9f, 0.9f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int32_t kLabelFontSize = 11;

brevix::String* Text(const char16_t* text)
{
    return brevix::Intern(text);
}

Texture2D* BuiltinTexture(const char16_t* path)
{
    return StrictCast<Texture2D>(Resources::GetBuiltinResource(SystemTypeOf<Texture2D>(), Text(path)));
}

void SetOffset(RectOffset* offset, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    offset->set_left(left);
    offset->set_right(right);
    offset->set_top(top);
    offset->set_bottom(bottom);
}

void SetLook(GUIStyleState* state, const char16_t* background, Color textColor)
{
    if (background != nullptr)
        state->set_background(BuiltinTexture(background));
    state->set_textColor(textColor);
}

// The three lines for the requested mode; null when the mode is none of the three.
brevix::String* ModeText(int32_t mode)
{
    switch (mode)
    {
    case 1:
        return Text(u"The content on this site would like to use\nyour computer's web camera. The images\nfrom "
                    u"your web camera may be recorded.");
    case 2:
        return Text(u"The content on this site would like to use\nyour computer's microphone. The sounds\nfrom "
                    u"your microphone may be recorded.");
    case 3:
        return Text(u"The content on this site would like to use your\ncomputer's web camera and "
                    u"microphone.\nThese images and sounds may be recorded.");
    default:
        return nullptr;
    }
}
} // namespace userauthorizationdialog

void UserAuthorizationDialog::ctor()
{
    BrevixBehaviour::ctor();
}

void UserAuthorizationDialog::Start()
{
    warningIcon = SoftCast<Texture2D>(
        Resources::GetBuiltinResource(SystemTypeOf<Texture2D>(), userauthorizationdialog::Text(u"WarningSign.psd")));
    const int32_t screenWidth = Screen::get_width();
    const int32_t screenHeight = Screen::get_height();
    if (screenWidth < width || screenHeight < height)
    {
        Debug::LogError(
            userauthorizationdialog::Text(u"Screen is to small to display authorization dialog. Authorization denied."));
        Application::ReplyToUserAuthorizationRequest(false);
    }
    windowRect = Rect{(float)(screenWidth / 2 - 192), (float)(screenHeight / 2 - 77), (float)width, (float)height};
}

GUISkin* UserAuthorizationDialog::MakeSkin()
{
    using namespace userauthorizationdialog;
    auto* skin = StrictCast<GUISkin>(ScriptableObject::CreateInstance(Text(u"GUISkin")));

    GUIStyle* box = skin->get_box();
    SetLook(box->get_normal(), u"GameSkin/box.png", kGrey);
    SetOffset(box->get_padding(), 6, 6, 4, 4);
    SetOffset(box->get_border(), 6, 6, 6, 6);
    SetOffset(box->get_margin(), 4, 4, 4, 4);

    GUIStyle* button = skin->get_button();
    SetLook(button->get_normal(), u"GameSkin/button.png", kGrey);
    SetLook(button->get_hover(), u"GameSkin/button hover.png", kWhite);
    SetLook(button->get_active(), u"GameSkin/button active.png", kGrey);
    SetOffset(button->get_border(), 6, 6, 6, 6);
    SetOffset(button->get_padding(), 8, 8, 4, 4);
    SetOffset(button->get_margin(), 4, 4, 4, 4);

    GUIStyle* label = skin->get_label();
    SetLook(label->get_normal(), nullptr, kGrey);
    SetOffset(label->get_padding(), 6, 6, 4, 4);
    SetOffset(label->get_margin(), 4, 4, 4, 4);
    label->set_alignment(TextAnchor::UpperLeft);
    // The request's three lines stand beside the sign within the fixed window: at the built-in
    // font's own size they ran past the window's right edge.
    label->set_fontSize(kLabelFontSize);

    GUIStyle* window = skin->get_window();
    SetLook(window->get_normal(), u"GameSkin/window.png", kWhite);
    SetOffset(window->get_border(), 8, 8, 18, 8);
    SetOffset(window->get_padding(), 8, 8, 20, 5);
    window->set_alignment(TextAnchor::UpperCenter);
    window->set_contentOffset(Vector2{0.0f, -18.0f});
    return skin;
}

void UserAuthorizationDialog::OnGUI()
{
    if (m_Skin == nullptr)
        m_Skin = MakeSkin();
    if (m_WindowFunction == nullptr)
        m_WindowFunction = brevix::NewDelegate<GUI::WindowFunction>(
            this, brevix::ClassFindMethod(StaticClass(), "DoUserAuthorizationDialog", 1));
    GUISkin* kept = GUI::get_skin();
    GUI::set_skin(m_Skin);
    windowRect = GUI::Window(0, windowRect, m_WindowFunction,
                             userauthorizationdialog::Text(u"Ormel Web Player Authorization Request"));
    GUI::set_skin(kept);
}

void UserAuthorizationDialog::OnDestroy()
{
    if (m_Skin != nullptr)
        Object::DestroyImmediate(m_Skin);
    m_Skin = nullptr;
}

void UserAuthorizationDialog::DoUserAuthorizationDialog(int32_t)
{
    using namespace userauthorizationdialog;
    const int32_t mode = Application::GetUserAuthorizationRequestMode_Internal();
    GUILayout::FlexibleSpace();
    GUI::set_backgroundColor(Color{0.9f, 0.9f, 0.9f, 0.7f});
    GUILayout::BeginHorizontal(GUIStyle::op_Implicit(Text(u"box")), nullptr);
    GUILayout::FlexibleSpace();

    GUILayout::BeginVertical(nullptr);
    GUILayout::FlexibleSpace();
    GUILayout::Label(warningIcon, nullptr);
    GUILayout::FlexibleSpace();
    GUILayout::EndVertical();
    GUILayout::FlexibleSpace();

    GUILayout::BeginVertical(nullptr);
    GUILayout::FlexibleSpace();
    brevix::String* text = ModeText(mode);
    if (text != nullptr)
        GUILayout::Label(text, nullptr);
    GUILayout::FlexibleSpace();
    GUILayout::EndVertical();
    GUILayout::FlexibleSpace();
    GUILayout::EndHorizontal();
    GUILayout::FlexibleSpace();
    GUI::set_backgroundColor(kWhite);
    // Nothing to answer without a pending request: no buttons then.
    if (text == nullptr)
        return;

    GUILayout::BeginHorizontal(nullptr);
    if (GUILayout::Button(Text(u"Deny"), nullptr))
        Application::ReplyToUserAuthorizationRequest(false);
    GUILayout::FlexibleSpace();
    if (GUILayout::Button(Text(u"Always Allow for this Site"), nullptr))
        Application::ReplyToUserAuthorizationRequest(true, true);
    GUILayout::Space(5.0f);
    if (GUILayout::Button(Text(u"Allow"), nullptr))
        Application::ReplyToUserAuthorizationRequest(true);
    GUILayout::EndHorizontal();
    GUILayout::FlexibleSpace();
}

BREVIX_DEFINE_CLASS(UserAuthorizationDialog, BrevixBehaviour, kEngineImage, kEngineNamespace,
                    "UserAuthorizationDialog", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UserAuthorizationDialog;
    // Hidden from the component menu.
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {""}, {}, {}, {}});
    d.AddConstant("width", TypeOf<int32_t>(), width, kFieldPrivate);
    d.AddConstant("height", TypeOf<int32_t>(), height, kFieldPrivate);
    d.AddField("windowRect", &Self::windowRect, kFieldPrivate);
    d.AddField("warningIcon", &Self::warningIcon, kFieldPrivate);
    d.AddField("m_Skin", &Self::m_Skin, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_WindowFunction", &Self::m_WindowFunction, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnGUI>("OnGUI", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::DoUserAuthorizationDialog>("DoUserAuthorizationDialog", kMethodPrivate, {"windowID"});
}
} // namespace OrmelEngine
