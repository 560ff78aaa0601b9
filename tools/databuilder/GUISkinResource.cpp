// The built-in GUI skin "GameSkin/GameSkin.guiskin": a script asset of the script class
// OrmelEngine.GUISkin holding the twenty built-in styles, drawn over small framed images of our
// own ("GameSkin/box.png" and the rest of the built-in table), in the built-in font; and the
// warning sign of the user authorisation dialog ("WarningSign.psd").

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/DataFileWriter.h"

namespace databuilder
{
namespace guiskinresource
{
const LocalIdentifierInFile kSkinIdentifier = 11000;
const LocalIdentifierInFile kWarningSignIdentifier = 10411;
const LocalIdentifierInFile kSkinScriptIdentifier = 12001;

struct Frame
{
    const char* name;
    LocalIdentifierInFile identifier;
    int side;
    uint8_t edge[4];
    uint8_t fill[4];
    // A mark in the middle (thumbs).
    bool mark;
};

// Greys for the frames, lighter for hover, darker for active, blue for on.
const Frame kFrames[] = {
    {"GameSkin/box.png", 11001, 12, {90, 90, 90, 255}, {40, 40, 40, 200}, false},
    {"GameSkin/button active.png", 11002, 12, {70, 70, 70, 255}, {30, 30, 30, 255}, false},
    {"GameSkin/button hover.png", 11003, 12, {140, 140, 140, 255}, {90, 90, 90, 255}, false},
    {"GameSkin/button on hover.png", 11004, 12, {120, 150, 210, 255}, {70, 100, 160, 255}, false},
    {"GameSkin/button on.png", 11005, 12, {90, 120, 190, 255}, {50, 80, 140, 255}, false},
    {"GameSkin/button.png", 11006, 12, {110, 110, 110, 255}, {70, 70, 70, 255}, false},
    {"GameSkin/horizontal scrollbar thumb.png", 11007, 10, {150, 150, 150, 255}, {110, 110, 110, 255}, false},
    {"GameSkin/horizontal scrollbar.png", 11008, 10, {50, 50, 50, 255}, {30, 30, 30, 255}, false},
    {"GameSkin/horizontalslider.png", 11009, 10, {60, 60, 60, 255}, {35, 35, 35, 255}, false},
    {"GameSkin/slider thumb active.png", 11010, 10, {90, 90, 90, 255}, {60, 60, 60, 255}, true},
    {"GameSkin/slider thumb.png", 11011, 10, {170, 170, 170, 255}, {130, 130, 130, 255}, true},
    {"GameSkin/slidert humb hover.png", 11012, 10, {200, 200, 200, 255}, {160, 160, 160, 255}, true},
    {"GameSkin/toggle active.png", 11013, 14, {70, 70, 70, 255}, {30, 30, 30, 255}, false},
    {"GameSkin/toggle hover.png", 11014, 14, {140, 140, 140, 255}, {90, 90, 90, 255}, false},
    // A toggle that is on is blue as a button that is on: its nine-sliced middle stretches over
    // the whole control, so a light mark there would take the text's contrast.
    {"GameSkin/toggle on hover.png", 11015, 14, {120, 150, 210, 255}, {70, 100, 160, 255}, false},
    {"GameSkin/toggle on.png", 11016, 14, {90, 120, 190, 255}, {50, 80, 140, 255}, false},
    {"GameSkin/toggle on active.png", 11017, 14, {70, 90, 140, 255}, {30, 50, 100, 255}, false},
    {"GameSkin/toggle.png", 11018, 14, {110, 110, 110, 255}, {70, 70, 70, 255}, false},
    {"GameSkin/vertical scrollbar thumb.png", 11019, 10, {150, 150, 150, 255}, {110, 110, 110, 255}, false},
    {"GameSkin/vertical scrollbar.png", 11020, 10, {50, 50, 50, 255}, {30, 30, 30, 255}, false},
    {"GameSkin/verticalslider.png", 11021, 10, {60, 60, 60, 255}, {35, 35, 35, 255}, false},
    {"GameSkin/window on.png", 11022, 16, {120, 120, 120, 255}, {45, 45, 45, 240}, false},
    {"GameSkin/window.png", 11023, 16, {100, 100, 100, 255}, {40, 40, 40, 240}, false},
    {"GameSkin/textfield.png", 11024, 12, {80, 80, 80, 255}, {20, 20, 20, 255}, false},
    {"GameSkin/textfield on.png", 11025, 12, {110, 140, 200, 255}, {20, 20, 20, 255}, false},
    {"GameSkin/textfield hover.png", 11026, 12, {120, 120, 120, 255}, {25, 25, 25, 255}, false},
};

// A frame of three pixels around the fill, with a square mark in the middle when asked.
Texture2D* MakeFrame(const Frame& frame)
{
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetName(frame.name);
    const int side = frame.side;
    if (!texture->InitTexture(side, side, kTexFormatRGBA32, 0, 1))
    {
        DestroyObjectHighLevel(texture);
        return nullptr;
    }
    const uint8_t mark[4] = {230, 230, 230, 255};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const bool border = x < 3 || y < 3 || x >= side - 3 || y >= side - 3;
            const bool inMark = frame.mark && x >= side / 2 - 2 && x < side / 2 + 2 && y >= side / 2 - 2 && y < side / 2 + 2;
            std::memcpy(texture->GetRawImageData() + (y * side + x) * 4, inMark ? mark : border ? frame.edge : frame.fill, 4);
        }
    texture->SetWrapMode(kTexWrapClamp);
    return texture;
}

// How much of the pixel (px, py) of a side x side picture (rows running down) lies inside the
// upright triangle, shrunk by `inset` of the side all round, and inside the exclamation mark:
// each 0 to 1, from 4 x 4 samples.
void WarningCoverage(int px, int py, int side, float inset, float& triangle, float& mark)
{
    const float s = float(side);
    const float top = 0.06f + 2.0f * inset, bottom = 0.94f - inset;
    int inTriangle = 0, inMark = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
        {
            const float x = (float(px) + (float(sx) + 0.5f) / 4.0f) / s;
            const float y = (float(py) + (float(sy) + 0.5f) / 4.0f) / s;
            // Apex at the top middle, base along the bottom.
            const float half = (0.46f - 1.7f * inset) * (y - top) / (bottom - top);
            if (y >= top && y <= bottom && std::fabs(x - 0.5f) <= half)
                ++inTriangle;
            const bool bar = std::fabs(x - 0.5f) <= 0.055f && y >= 0.36f && y <= 0.70f;
            const bool dot = (x - 0.5f) * (x - 0.5f) + (y - 0.81f) * (y - 0.81f) <= 0.062f * 0.062f;
            if (bar || dot)
                ++inMark;
        }
    triangle = float(inTriangle) / 16.0f;
    mark = float(inMark) / 16.0f;
}

void SetLook(GUIStyleState& look, Texture2D* background, float grey)
{
    look.m_Background.reference.SetInstanceID(background != nullptr ? background->GetInstanceID() : 0);
    look.m_TextColor = ColorRGBAf(grey, grey, grey, 1.0f);
}

OrmelEngine::GUIStyle* NewStyle()
{
    auto* style = brevix::New<OrmelEngine::GUIStyle>();
    style->ctor();
    return style;
}

GUIStyle& NativeOf(OrmelEngine::GUIStyle* style)
{
    return *static_cast<GUIStyle*>(style->m_Ptr);
}

// The height of the band along a window's top that holds its title, a line of the built-in
// font at its default size with room above and below.
constexpr int kWindowTitleBand = 20;

void Offsets(GUIStyle& style, int border, int padding, int margin)
{
    style.m_Border = RectOffset{border, border, border, border};
    style.m_Padding = RectOffset{padding, padding, padding, padding};
    style.m_Margin = RectOffset{margin, margin, margin, margin};
}
} // namespace guiskinresource

void PlaceBuiltinGUISkin(DataFileWriter& writer, Font* font, std::vector<Object*>& made)
{
    using namespace guiskinresource;
    // Programs without the script side have no skin to write.
    if (FindScriptClass("OrmelEngine.dll", "OrmelEngine", "GUISkin") == nullptr)
        return;
    std::map<std::string, Texture2D*> images;
    for (const Frame& frame : kFrames)
        if (Texture2D* texture = MakeFrame(frame))
        {
            made.push_back(texture);
            writer.Place(*texture, kBuiltinResourcesFile, frame.identifier);
            images[frame.name] = texture;
        }
    auto image = [&](const char* name) -> Texture2D* {
        const auto found = images.find(std::string("GameSkin/") + name + ".png");
        return found != images.end() ? found->second : nullptr;
    };

    auto* script = static_cast<BrevixScript*>(CreateObjectOfClass(kClassBrevixScript, 0, kMemBaseObject, kCreateObjectDefault));
    script->Reset();
    script->Init("", "GUISkin", "OrmelEngine", "OrmelEngine.dll", false);
    script->ResolveClass();
    made.push_back(script);
    writer.Place(*script, kBuiltinResourcesFile, kSkinScriptIdentifier);

    auto* asset = static_cast<BrevixBehaviour*>(CreateObjectOfClass(kClassBrevixBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    asset->Reset();
    asset->SetName("GameSkin");
    asset->SetScript(PPtr<BrevixScript>(script));
    made.push_back(asset);
    auto* skin = static_cast<OrmelEngine::GUISkin*>(asset->GetScriptObject());
    if (skin == nullptr)
        return;
    skin->m_Font = font != nullptr ? static_cast<OrmelEngine::Font*>(ScriptObjectFor(font)) : nullptr;

    // box, button, toggle, label, window, textfield, textarea first: the table's order.
    const struct
    {
        OrmelEngine::GUIStyle* OrmelEngine::GUISkin::*field;
        const char* normal;
        const char* hover;
        const char* active;
        const char* on;
        int border, padding, margin, alignment;
        bool wordWrap;
        float fixedWidth, fixedHeight;
    } kStyles[] = {
        {&OrmelEngine::GUISkin::m_box, "box", nullptr, nullptr, nullptr, 6, 4, 4, 1, false, 0, 0},
        {&OrmelEngine::GUISkin::m_button, "button", "button hover", "button active", "button on", 6, 3, 4, 4, false, 0, 0},
        {&OrmelEngine::GUISkin::m_toggle, "toggle", "toggle hover", "toggle active", "toggle on", 6, 3, 4, 3, false, 0, 0},
        {&OrmelEngine::GUISkin::m_label, nullptr, nullptr, nullptr, nullptr, 0, 3, 4, 0, true, 0, 0},
        {&OrmelEngine::GUISkin::m_window, "window", nullptr, nullptr, "window on", 8, 8, 0, 1, false, 0, 0},
        {&OrmelEngine::GUISkin::m_textField, "textfield", "textfield hover", nullptr, "textfield on", 4, 3, 4, 3, false, 0, 0},
        {&OrmelEngine::GUISkin::m_textArea, "textfield", "textfield hover", nullptr, "textfield on", 4, 3, 4, 0, true, 0, 0},
        {&OrmelEngine::GUISkin::m_horizontalSlider, "horizontalslider", nullptr, nullptr, nullptr, 3, 0, 4, 0, false, 0, 12},
        {&OrmelEngine::GUISkin::m_horizontalSliderThumb, "slider thumb", "slidert humb hover", "slider thumb active", nullptr, 4, 0, 0, 0, false, 10, 12},
        {&OrmelEngine::GUISkin::m_verticalSlider, "verticalslider", nullptr, nullptr, nullptr, 3, 0, 4, 0, false, 12, 0},
        {&OrmelEngine::GUISkin::m_verticalSliderThumb, "slider thumb", "slidert humb hover", "slider thumb active", nullptr, 4, 0, 0, 0, false, 12, 10},
        {&OrmelEngine::GUISkin::m_horizontalScrollbar, "horizontal scrollbar", nullptr, nullptr, nullptr, 3, 0, 1, 0, false, 0, 15},
        {&OrmelEngine::GUISkin::m_horizontalScrollbarThumb, "horizontal scrollbar thumb", nullptr, nullptr, nullptr, 3, 0, 0, 0, false, 0, 13},
        {&OrmelEngine::GUISkin::m_horizontalScrollbarLeftButton, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, false, 0, 0},
        {&OrmelEngine::GUISkin::m_horizontalScrollbarRightButton, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, false, 0, 0},
        {&OrmelEngine::GUISkin::m_verticalScrollbar, "vertical scrollbar", nullptr, nullptr, nullptr, 3, 0, 1, 0, false, 15, 0},
        {&OrmelEngine::GUISkin::m_verticalScrollbarThumb, "vertical scrollbar thumb", nullptr, nullptr, nullptr, 3, 0, 0, 0, false, 13, 0},
        {&OrmelEngine::GUISkin::m_verticalScrollbarUpButton, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, false, 0, 0},
        {&OrmelEngine::GUISkin::m_verticalScrollbarDownButton, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, false, 0, 0},
        {&OrmelEngine::GUISkin::m_ScrollView, nullptr, nullptr, nullptr, nullptr, 0, 1, 0, 0, false, 0, 0},
    };
    for (const auto& s : kStyles)
    {
        OrmelEngine::GUIStyle* style = NewStyle();
        GUIStyle& native = NativeOf(style);
        SetLook(native.GetState(0), s.normal != nullptr ? image(s.normal) : nullptr, 0.9f);
        SetLook(native.GetState(1), s.hover != nullptr ? image(s.hover) : nullptr, 1.0f);
        SetLook(native.GetState(2), s.active != nullptr ? image(s.active) : nullptr, 0.8f);
        SetLook(native.GetState(4), s.on != nullptr ? image(s.on) : nullptr, 0.95f);
        Offsets(native, s.border, s.padding, s.margin);
        native.m_Alignment = s.alignment;
        native.m_WordWrap = s.wordWrap;
        native.m_FixedWidth = s.fixedWidth;
        native.m_FixedHeight = s.fixedHeight;
        native.m_StretchWidth = s.fixedWidth == 0.0f;
        // A window lays its contents out inside its padding and draws its title in the same
        // place: the top padding leaves a band for the title, and the title is moved up into it.
        if (s.field == &OrmelEngine::GUISkin::m_window)
        {
            native.m_Padding.m_Top = kWindowTitleBand + s.padding;
            native.m_ContentOffset = Vector2f(0.0f, -(float)kWindowTitleBand);
        }
        skin->*s.field = style;
    }
    skin->m_CustomStyles = brevix::NewArray<OrmelEngine::GUIStyle*>(0);
    writer.Place(*asset, kBuiltinResourcesFile, kSkinIdentifier);
}
void PlaceBuiltinWarningSign(DataFileWriter& writer, std::vector<Object*>& made)
{
    using namespace guiskinresource;
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetName("WarningSign");
    const int side = kWarningSignSide;
    if (!texture->InitTexture(side, side, kTexFormatRGBA32, 0, 1))
    {
        DestroyObjectHighLevel(texture);
        return;
    }
    // An amber triangle with a dark edge and a dark mark, on a clear ground; the texture's first
    // row is the picture's bottom.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            float triangle = 0.0f, mark = 0.0f, inner = 0.0f, unused = 0.0f;
            WarningCoverage(x, side - 1 - y, side, 0.0f, triangle, mark);
            // The edge: the triangle less its copy shrunk all round.
            WarningCoverage(x, side - 1 - y, side, 0.05f, inner, unused);
            const float edge = std::max(0.0f, triangle - inner);
            const float dark = std::min(1.0f, edge + mark);
            uint8_t* pixel = texture->GetRawImageData() + (y * side + x) * 4;
            const float amber[3] = {250.0f, 190.0f, 20.0f}, ink[3] = {40.0f, 30.0f, 20.0f};
            for (int c = 0; c < 3; ++c)
                pixel[c] = uint8_t(std::lround(amber[c] * (1.0f - dark) + ink[c] * dark));
            pixel[3] = uint8_t(std::lround(255.0f * triangle));
        }
    texture->SetWrapMode(kTexWrapClamp);
    made.push_back(texture);
    writer.Place(*texture, kBuiltinResourcesFile, kWarningSignIdentifier);
}
} // namespace databuilder
