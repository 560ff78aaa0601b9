// The level "Canvas text demo": the game's parental gate on an overlay canvas with its graphic
// raycaster and an event system with the touch input module. Every text is a canvas text in a
// dynamic font over the built-in font's file: a title that best fit grows to fill its band, a
// long hint that best fit shrinks into a narrow box, a PIN field (content type Pin: single line,
// masked, number pad, digits only; four characters at most) with a grey placeholder, and a grid
// of nine dark boxes whose texts each sit at one of the nine alignments. The field's onEndEdit
// calls the Demo.CanvasTextGate beside it with the entry.

#include "Runtime/Fonts/Font.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "game/demo/CanvasTextDemo.h"
#include "scriptapi/Events/PersistentCall.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/InputField.h"
#include "scriptapi/ui/Text.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace canvastextlevel
{
using OrmelEngine::Color;
using OrmelEngine::TextAnchor;
using OrmelEngine::UI::Text;

// A canvas element under the parent, its middle at the position from the parent's lower-left
// corner.
Ormel::GameObject* PlaceElement(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                Vector2f position, Vector2f size)
{
    Ormel::GameObject* element = PlaceAnchoredUI(builder, name, parent, Vector2f(0.0f, 0.0f), position, size);
    builder.Add<UI::CanvasRenderer>(element, kClassCanvasRenderer);
    return element;
}

OrmelEngine::UI::Image* PlaceBox(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                 Vector2f position, Vector2f size, Color colour, Ormel::GameObject** made)
{
    *made = PlaceElement(builder, name, parent, position, size);
    auto* image = builder.EngineScript<OrmelEngine::UI::Image>(*made, "Image", "OrmelEngine.UI");
    if (image != nullptr)
        image->m_Color = colour;
    return image;
}

// A text in the font filling its own element, at the size and alignment.
Text* PlaceText(SceneBuilder& builder, const char* name, Ormel::GameObject* parent, Vector2f position,
                Vector2f size, OrmelEngine::Font* font, const char* content, int fontSize, TextAnchor alignment,
                Color colour)
{
    Ormel::GameObject* element = PlaceElement(builder, name, parent, position, size);
    auto* text = builder.EngineScript<Text>(element, "Text", "OrmelEngine.UI");
    if (text == nullptr)
        return nullptr;
    text->m_FontData.m_Font = font;
    text->m_FontData.m_FontSize = fontSize;
    text->m_FontData.m_Alignment = alignment;
    text->m_Text = brevix::NewStringUtf8(content);
    text->m_Color = colour;
    return text;
}

// The PIN field: a pale box holding its label and placeholder, inset by 8 pixels each side.
OrmelEngine::UI::InputField* PlacePinField(SceneBuilder& builder, Ormel::GameObject* parent, Vector2f position,
                                           OrmelEngine::Font* font)
{
    using OrmelEngine::UI::InputField;
    const Vector2f size(160.0f, 40.0f), inner(144.0f, 36.0f), middle(80.0f, 20.0f);
    Ormel::GameObject* host = nullptr;
    auto* box = PlaceBox(builder, "Pin Field", parent, position, size, Color{0.93f, 0.94f, 0.97f, 1.0f}, &host);
    Text* label = PlaceText(builder, "Pin Label", host, middle, inner, font, "", 26, TextAnchor::MiddleCenter,
                            Color{0.1f, 0.12f, 0.2f, 1.0f});
    Text* hint = PlaceText(builder, "Pin Placeholder", host, middle, inner, font, "PIN", 16, TextAnchor::MiddleCenter,
                           Color{0.5f, 0.52f, 0.58f, 1.0f});
    auto* field = builder.EngineScript<InputField>(host, "InputField", "OrmelEngine.UI");
    auto* gate = builder.Script<Demo::CanvasTextGate>(host, "CanvasTextGate", "Demo");
    if (box == nullptr || label == nullptr || hint == nullptr || field == nullptr || gate == nullptr ||
        field->m_EndEdit == nullptr)
        return nullptr;
    hint->m_FontData.m_FontStyle = OrmelEngine::FontStyle::Italic;
    field->m_TargetGraphic = box;
    field->m_TextComponent = label;
    field->m_Placeholder = hint;
    field->m_ContentType = InputField::ContentType::Pin;
    field->EnforceContentType();
    field->m_CharacterLimit = 4;
    auto* call = brevix::New<OrmelEngine::Events::PersistentCall>();
    call->ctor();
    call->m_Target = gate;
    call->m_MethodName = brevix::NewStringUtf8("Ended");
    call->m_Mode = OrmelEngine::Events::PersistentListenerMode::EventDefined;
    field->m_EndEdit->m_PersistentCalls->m_Calls->Add(call);
    return field;
}

// The nine alignments in a grid of boxes, the upper row first.
bool PlaceAlignmentGrid(SceneBuilder& builder, Ormel::GameObject* parent, OrmelEngine::Font* font)
{
    struct Cell
    {
        const char* name;
        const char* words;
        TextAnchor alignment;
    };
    const Cell cells[] = {
        {"Upper Left", "upper left", TextAnchor::UpperLeft},
        {"Upper Center", "upper centre", TextAnchor::UpperCenter},
        {"Upper Right", "upper right", TextAnchor::UpperRight},
        {"Middle Left", "middle left", TextAnchor::MiddleLeft},
        {"Middle Center", "middle centre", TextAnchor::MiddleCenter},
        {"Middle Right", "middle right", TextAnchor::MiddleRight},
        {"Lower Left", "lower left", TextAnchor::LowerLeft},
        {"Lower Center", "lower centre", TextAnchor::LowerCenter},
        {"Lower Right", "lower right", TextAnchor::LowerRight},
    };
    const Vector2f cellSize(100.0f, 40.0f);
    for (int i = 0; i < 9; ++i)
    {
        const Vector2f at(56.0f + 104.0f * (float)(i % 3), 110.0f - 44.0f * (float)(i / 3));
        Ormel::GameObject* box = nullptr;
        if (PlaceBox(builder, cells[i].name, parent, at, cellSize, Color{0.2f, 0.24f, 0.34f, 1.0f}, &box) == nullptr)
            return false;
        const Vector2f middle(cellSize.x * 0.5f, cellSize.y * 0.5f), inner(cellSize.x - 4.0f, cellSize.y - 4.0f);
        if (PlaceText(builder, "Label", box, middle, inner, font, cells[i].words, 12, cells[i].alignment,
                      Color{0.95f, 0.9f, 0.75f, 1.0f}) == nullptr)
            return false;
    }
    return true;
}
} // namespace canvastextlevel

bool PlaceCanvasTextDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error)
{
    namespace level = canvastextlevel;
    using OrmelEngine::Color;
    using OrmelEngine::TextAnchor;
    std::vector<Object*> fontAssets;
    ::Font* engineFont = MakeDemoTextFont("Gate Font", made, fontAssets);
    if (engineFont == nullptr)
        return (error = "the canvas text demo's font cannot be made", false);
    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* root = PlaceRaycastOverlay(writer, builder, made, files, "Gate Overlay", error);
    if (root == nullptr)
        return false;
    auto* font = Twin<OrmelEngine::Font>(engineFont);

    // Best fit both ways: the title grows from 14 to fill its band, the hint shrinks to fit.
    OrmelEngine::UI::Text* title = level::PlaceText(builder, "Title", root, Vector2f(160.0f, 218.0f),
                                                    Vector2f(300.0f, 36.0f), font, "Grown-ups only", 14,
                                                    TextAnchor::MiddleCenter, Color{1.0f, 0.85f, 0.35f, 1.0f});
    OrmelEngine::UI::Text* hint = level::PlaceText(builder, "Hint", root, Vector2f(160.0f, 186.0f),
                                                   Vector2f(200.0f, 20.0f), font,
                                                   "Ask a grown-up to type the four-digit code below", 14,
                                                   TextAnchor::MiddleCenter, Color{0.8f, 0.85f, 0.95f, 1.0f});
    if (title != nullptr && hint != nullptr)
    {
        title->m_FontData.m_BestFit = true;
        title->m_FontData.m_MaxSize = 32;
        hint->m_FontData.m_BestFit = true;
        hint->m_FontData.m_MinSize = 6;
    }
    auto* field = level::PlacePinField(builder, root, Vector2f(160.0f, 154.0f), font);
    const bool grid = level::PlaceAlignmentGrid(builder, root, font);

    if (!PlaceTouchEventSystem(builder, error))
        return false;
    if (builder.Failed() || title == nullptr || hint == nullptr || field == nullptr || !grid)
        return (error = builder.Failed() ? builder.GetError() : "the canvas text demo's components cannot be made",
                false);

    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    assets.insert(assets.end(), fontAssets.begin(), fontAssets.end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
