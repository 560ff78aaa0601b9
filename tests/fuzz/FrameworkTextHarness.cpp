#include "tests/fuzz/FrameworkTextHarness.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/framework/ArabicSupport.h"
#include "game/framework/ConfigLoader.h"
#include "game/framework/Localization.h"
#include "game/framework/OrmelArabicSupport.h"
#include "game/framework/PpLanguage.h"
#include "game/framework/StringHelper.h"
#include "game/uikit/ByteReader.h"
#include "game/uikit/Localization.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UIInput.h"
#include "game/uikit/UILabel.h"
#include "platform/apple/Keyboard.h"
#include "scriptapi/IMGUI/Event.h"
#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/PlayerPrefs.h"

namespace
{
enum Selector : uint8_t
{
    kShapeFirst = 0,
    kShapeSecond = 1,
    kBreak = 2,
    kStripHtml = 3,
    kConfiguration = 4,
    kKitMarkup = 5,
    kKitLayout = 6,
    kKitLabel = 7,
    kKitTable = 8,
    kKitDictionary = 9,
    kStringsFile = 10,
    kKitInput = 11,
    kLanguageTable = 12,
    kSelectors = 13
};

std::u16string Utf16(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += (char16_t)(data[i] | (data[i + 1] << 8));
    return text;
}

std::string ClassOf(const brevix::ScriptException& raised)
{
    return raised.object()->klass->name;
}

void CheckShaped(std::u16string_view input, brevix::String* shaped, FrameworkTextReport& report)
{
    std::u16string_view output = shaped->View();
    report.length = output.size();
    if (output.size() > input.size())
        report.fault = "the shaped text is longer than its input";
    else if (output.find(u'\uFFFF') != std::u16string_view::npos)
        report.fault = "the shaped text holds U+FFFF";
}

void Shape(bool first, uint8_t settings, const std::u16string& text, FrameworkTextReport& report)
{
    bool showTashkeel = (settings & 1) != 0;
    bool useHinduNumbers = (settings & 2) != 0;
    brevix::String* shaped;
    if (first)
        shaped = Game::ArabicSupport::ArabicFixer::Fix(brevix::NewString(text), showTashkeel, useHinduNumbers);
    else
    {
        namespace Second = Game::OrmelArabicSupport;
        showTashkeel ? Second::ArabicFixer::ShowTashkeel() : Second::ArabicFixer::HideTashkeel();
        useHinduNumbers ? Second::ArabicFixer::UseHinduNumbers() : Second::ArabicFixer::UseDefaultNumbers();
        shaped = Second::ArabicFixer::Fix(brevix::NewString(text));
    }
    CheckShaped(text, shaped, report);
}

void Break(int8_t lineLenght, bool isArabic, const std::u16string& text, FrameworkTextReport& report)
{
    brevix::String* broken = Game::StringHelper::StringBreaker(brevix::NewString(text), lineLenght, isArabic);
    report.length = broken->length;
    // Only spaces become line feeds, and reversing the lines moves no character in or out.
    if ((size_t)broken->length != text.size())
        report.fault = "the broken text changed its length";
}

// Every entry the lines name, read as the game reads tuning values: the text, the numbers.
void ReadEveryValue(const std::string& file, FrameworkTextReport& report)
{
    size_t lineStart = 0;
    while (lineStart < file.size())
    {
        size_t lineEnd = file.find('\n', lineStart);
        size_t length = lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart;
        std::string line = file.substr(lineStart, length);
        size_t space = line.find(' ');
        if (space != std::string::npos)
            if (Game::Property* property = Game::ConfigLoader::Get(brevix::NewStringUtf8(line.substr(0, space))))
            {
                brevix::NotNull(property->String());
                for (int read = 0; read < 2; ++read)
                {
                    try
                    {
                        read == 0 ? (void)property->Integer() : (void)property->GetFloat();
                    }
                    catch (const brevix::ScriptException& raised)
                    {
                        std::string name = ClassOf(raised);
                        if (name != "FormatException" && name != "OverflowException")
                            report.fault = "a value read as a number raised " + name;
                    }
                }
            }
        if (lineEnd == std::string::npos)
            break;
        lineStart = lineEnd + 1;
    }
}

// The UI kit's markup parser at every position of the text, with a colour stack, then the whole
// text stripped: a code moves the position forward within the text, anything else leaves it,
// and stripping never lengthens the text.
void KitMarkup(uint8_t settings, const std::u16string& text, FrameworkTextReport& report)
{
    brevix::String* input = brevix::NewString(text);
    auto* colors = Game::BetterList<OrmelEngine::Color>::Create();
    colors->Add(OrmelEngine::Color{1.0f, 1.0f, 1.0f, (settings & 2) != 0 ? 0.5f : 1.0f});
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    for (int32_t i = 0; i <= input->length && report.fault.empty(); ++i)
    {
        int32_t index = i;
        const bool code = Game::VEXAText::ParseSymbol(input, index, colors, (settings & 1) != 0, sub, bold, italic,
                                                      underline, strike);
        if (code ? (index <= i || index > input->length) : index != i)
            report.fault = "a markup code moved the position to " + std::to_string(index) + " from " + std::to_string(i);
        if (colors->size < 1)
            report.fault = "the first colour was popped";
    }
    brevix::String* stripped = Game::VEXAText::StripSymbols(input);
    report.length = (size_t)stripped->length;
    if (stripped->length > input->length)
        report.fault = "stripping lengthened the text";
}

// The text with every line break and space taken out: wrapping only breaks lines, turns spaces
// into breaks, drops spaces at breaks and cuts the end, so what is left of the wrapped text is
// the start of what is left of the input.
std::u16string Printable(std::u16string_view text)
{
    std::u16string kept;
    for (char16_t c : text)
        if (c != u'\n' && !Game::VEXAText::IsSpace(c))
            kept += c;
    return kept;
}

void CheckWrapped(std::u16string_view input, bool keepCharCount, bool fits, brevix::String* wrapped,
                  FrameworkTextReport& report)
{
    if (wrapped == nullptr)
    {
        report.fault = "wrapping gave no text";
        return;
    }
    // The empty text is wrapped as one space.
    const std::u16string_view source = input.empty() ? std::u16string_view(u" ") : input;
    const std::u16string_view output = wrapped->View();
    const std::u16string kept = Printable(output);
    if (kept != Printable(source).substr(0, kept.size()))
        report.fault = "wrapping changed or moved a character";
    else if (keepCharCount && output.size() > source.size())
        report.fault = "wrapping that keeps the character count lengthened the text";
    // Only a stop at a line break of the input on the last line may drop text and still fit.
    else if (fits && source.find(u'\n') == std::u16string_view::npos && Printable(source).size() != kept.size())
        report.fault = "wrapping dropped characters of a text it says fits";
}

// The UI kit's measures and wrapping with a bitmap font made from the input: the advances of the
// letters, the space, an ideograph and a bracket (signed, so negative ones too), one kerning
// pair, then the rectangle, the line limit and the options. The measures give finite sizes and an
// offset within the text, and the width list is left empty.
void KitLayout(const uint8_t* head, const std::u16string& text, FrameworkTextReport& report)
{
    using Game::VEXAText;
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewString(u"Fuzzed font"));
    const int32_t id = go->GetInstanceID();
    struct DestroyFont
    {
        int32_t id;
        ~DestroyFont()
        {
            if (Object* object = FindObjectByInstanceID(id))
                DestroyObjectHighLevel(object);
            Game::VEXAText::cctor();
        }
    } destroy{id};
    auto* font = go->AddComponent<Game::UIFont>();
    const char16_t glyphs[] = {u'a', u'b', u' ', u'\u3042', u'['};
    for (size_t i = 0; i < std::size(glyphs); ++i)
        font->mFont->GetGlyph(glyphs[i], true)->advance = (int8_t)head[i];
    font->mFont->GetGlyph(u'b', true)->SetKerning(u'a', (int8_t)head[5]);

    brevix::RunClassInit(VEXAText::StaticClass());
    VEXAText::cctor();
    VEXAText::bitmapFont = font;
    VEXAText::rectWidth = (int8_t)head[6];
    VEXAText::rectHeight = (int8_t)head[7] * 4;
    VEXAText::maxLines = (int8_t)head[8] % 8;
    const uint8_t options = head[9];
    VEXAText::encoding = (options & 1) != 0;
    const bool keepCharCount = (options & 2) != 0;
    VEXAText::spacingX = (float)((options >> 2) & 7) - 2.0f;
    VEXAText::fontSize = 1 + (options >> 5) * 6;
    VEXAText::Update();

    brevix::String* input = brevix::NewString(text);
    const OrmelEngine::Vector2 size = VEXAText::CalculatePrintedSize(input);
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.y < 0.0f)
        report.fault = "the printed size is not a finite size";
    else if (!text.empty() && size.y < VEXAText::finalLineHeight)
        report.fault = "a printed text is lower than a line";
    const int32_t offset = VEXAText::CalculateOffsetToFit(input);
    if (offset < 0 || offset > input->length)
        report.fault = "the offset to fit lies outside the text";
    if (VEXAText::mSizes->size != 0)
        report.fault = "the width list was left filled";
    brevix::NotNull(VEXAText::GetEndOfLineThatFits(input));
    if (!report.fault.empty())
        return;

    brevix::String* wrapped = nullptr;
    const bool fits = keepCharCount ? VEXAText::WrapText(input, wrapped, true) : VEXAText::WrapText(input, wrapped);
    if (wrapped != nullptr && wrapped->length == 0 && !fits)
        return; // no room for a line
    CheckWrapped(text, keepCharCount, fits, wrapped, report);
    report.length = wrapped != nullptr ? (size_t)wrapped->length : 0;
}

// A label of a fuzzed font, size and options showing the text: processed in its overflow mode,
// filled with its effect, its caret and selection drawn and every character, word and link query
// asked at every index. The three geometry lists stay equal in length.
void KitLabel(const uint8_t* head, const std::u16string& text, FrameworkTextReport& report)
{
    using Game::UILabel;
    using Game::VEXAText;
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewString(u"Fuzzed label"));
    const int32_t id = go->GetInstanceID();
    struct DestroyLabel
    {
        int32_t id;
        ~DestroyLabel()
        {
            if (Object* object = FindObjectByInstanceID(id))
                DestroyObjectHighLevel(object);
            Game::VEXAText::cctor();
        }
    } destroy{id};
    brevix::RunClassInit(VEXAText::StaticClass());
    VEXAText::cctor();
    auto* font = go->AddComponent<Game::UIFont>();
    font->mFont->mSize = 1 + head[0] % 32;
    const char16_t glyphs[] = {u'a', u'b', u' ', u'\u3042', u'_', u'-'};
    for (size_t i = 0; i < std::size(glyphs); ++i)
    {
        Game::BMGlyph* g = font->mFont->GetGlyph(glyphs[i], true);
        g->advance = (int8_t)head[1 + i % 3];
        g->width = (int8_t)head[4];
        g->height = (int8_t)head[5];
    }
    auto* label = go->AddComponent<UILabel>();
    label->mWidth = (int8_t)head[6];
    label->mHeight = (int8_t)head[7] * 2;
    label->set_bitmapFont(font);
    const uint8_t options = head[8];
    label->set_overflowMethod((UILabel::Overflow)(options & 3));
    label->set_effectStyle((UILabel::Effect)((options >> 2) % 3));
    label->set_supportEncoding((options & 16) != 0);
    label->mMaxLineCount = (options >> 5) % 4;
    label->set_alignment((VEXAText::Alignment)(head[9] % 5));
    label->set_fontSize((int8_t)head[9] >> 2);
    label->finalAlpha = 1.0f;
    label->set_text(brevix::NewString(text));

    auto* verts = Game::BetterList<OrmelEngine::Vector3>::Create();
    auto* uvs = Game::BetterList<OrmelEngine::Vector2>::Create();
    auto* cols = Game::BetterList<OrmelEngine::Color32>::Create();
    label->OnFill(verts, uvs, cols);
    if (verts->size != uvs->size || verts->size != cols->size || verts->size % 4 != 0)
        report.fault = "the label's geometry lists differ in length";
    brevix::String* processed = label->get_processedText();
    const int32_t length = processed != nullptr ? processed->length : 0;
    auto* caret = Game::UIGeometry::Create();
    auto* highlight = Game::UIGeometry::Create();
    const OrmelEngine::KeyCode keys[] = {OrmelEngine::KeyCode::UpArrow, OrmelEngine::KeyCode::DownArrow,
                                         OrmelEngine::KeyCode::Home, OrmelEngine::KeyCode::End};
    for (int32_t i = -1; i <= length + 1; ++i)
    {
        label->GetWordAtCharacterIndex(i);
        label->GetUrlAtCharacterIndex(i);
        const int32_t moved = label->GetCharacterIndex(i, keys[(i + 1) % 4]);
        if (moved < 0 || moved > std::max(length, i))
            report.fault = "a key moved the caret outside the text";
        label->PrintOverlay(i, length - i, caret, highlight, OrmelEngine::Color{1, 1, 1, 1}, OrmelEngine::Color{1, 0, 0, 1});
        if (caret->verts->size != caret->uvs->size || highlight->verts->size != highlight->cols->size)
            report.fault = "the overlay's lists differ in length";
        const int32_t at = label->GetCharacterIndexAtPosition(OrmelEngine::Vector2{(float)(i * 3), (float)(-i * 5)});
        if (at < 0 || at > length)
            report.fault = "a position maps outside the text";
    }
    report.length = (size_t)length;
}

std::string Utf8Of(const std::u16string& text)
{
    return brevix::ToUtf8(brevix::NewString(text));
}

// A value of none is empty.
int32_t ValueLength(Game::UIInput* input)
{
    brevix::String* value = input->get_value();
    return value != nullptr ? value->length : 0;
}

// Every character of the value is one its rule keeps after the characters before it, and the
// value stays within the limit.
void CheckInputValue(Game::UIInput* input, const char* after, FrameworkTextReport& report)
{
    brevix::String* value = input->get_value();
    const int32_t length = value != nullptr ? value->length : 0;
    if (input->characterLimit > 0 && length > input->characterLimit)
        report.fault = std::string("the value passed its limit after ") + after;
    else if (value != nullptr && input->Validate(value)->View() != value->View())
        report.fault = std::string("the value holds a character its rule refuses after ") + after;
}

// A text input on a label of a fuzzed bitmap font, under the validation, limit and input type the
// head chooses, given the text every way the input takes text: as its value, inserted at a fuzzed
// selection, typed on the device keyboard (shown and hidden), as the frame's typed characters and
// as an input-method composition, and through the editing keys. The value keeps to its rule and
// limit, the selection to the value, and the label shows what the input gives it.
void KitInput(const uint8_t* head, const std::u16string& text, FrameworkTextReport& report)
{
    using Game::UIInput;
    using Game::UILabel;
    using Game::VEXAText;
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewString(u"Fuzzed input"));
    const int32_t id = go->GetInstanceID();
    struct DestroyInput
    {
        int32_t id;
        ~DestroyInput()
        {
            if (UIInput::mKeyboard != nullptr)
                UIInput::mKeyboard->set_active(false);
            UIInput::cctor();
            Game::UICamera::mCurrentSelection = nullptr;
            Game::UICamera::mNextSelection = nullptr;
            Game::UICamera::mPendingChanges = 0;
            GetInputManager().SetCompositionString("");
            GetInputManager().InputEndFrame();
            apple::KeyboardReset();
            SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
            if (Object* object = FindObjectByInstanceID(id))
                DestroyObjectHighLevel(object);
            Game::VEXAText::cctor();
        }
    } destroy{id};
    brevix::RunClassInit(VEXAText::StaticClass());
    VEXAText::cctor();
    UIInput::cctor();
    auto* font = go->AddComponent<Game::UIFont>();
    font->mFont->mSize = 16;
    for (char16_t c : std::u16string(u"ab1-. '_*|"))
    {
        Game::BMGlyph* g = font->mFont->GetGlyph(c, true);
        g->advance = (int8_t)head[4];
        g->width = 8;
        g->height = 8;
    }
    auto* label = go->AddComponent<UILabel>();
    label->mWidth = 40 + head[5];
    label->mHeight = 40;
    label->set_bitmapFont(font);
    label->set_overflowMethod((UILabel::Overflow)(head[6] & 3));
    label->mMaxLineCount = (head[6] >> 2) % 3;
    auto* input = go->AddComponent<UIInput>();
    input->label = label;
    input->validation = (UIInput::Validation)(head[0] % 6);
    input->set_enabled((head[0] & 0x80) == 0);
    input->characterLimit = (int8_t)head[1] % 12;
    input->inputType = (UIInput::InputType)(head[2] % 3);
    input->hideInput = (head[2] & 4) != 0;
    input->onReturnKey = (UIInput::OnReturnKey)((head[2] >> 3) % 3);
    brevix::String* given = brevix::NewString(text);

    input->set_value(given);
    CheckInputValue(input, "the value was set", report);
    input->set_isSelected(true);
    Game::UICamera::ApplySelection();
    input->mSelectMe = -1;
    input->mSelectionStart = (int8_t)head[3] % 8;
    input->mSelectionEnd = (int8_t)head[3] >> 3;
    input->Insert(given);
    CheckInputValue(input, "an insert", report);
    const int32_t length = ValueLength(input);
    if (input->mSelectionStart != input->mSelectionEnd || input->mSelectionEnd < 0 || input->mSelectionEnd > length)
        report.fault = "the caret is not in the value after an insert";

    // The device keyboard, its text the fuzzed text, shown and hidden.
    for (const char* marker : {"", "|"})
    {
        input->hideInput = *marker != 0;
        UIInput::mKeyboard = OrmelEngine::TouchScreenKeyboard::Open(brevix::NewStringUtf8(marker),
                                                                  OrmelEngine::TouchScreenKeyboardType::Default);
        apple::KeyboardTypeText(Utf8Of(text));
        input->Update();
        CheckInputValue(input, "keyboard text", report);
        if (input->get_inputShouldBeHidden() && apple::KeyboardIsActive() && apple::KeyboardGetText() != "|")
            report.fault = "the hidden keyboard's text did not go back to its marker";
        apple::KeyboardTapDone();
        input->Update();
        if (UIInput::mKeyboard != nullptr)
            report.fault = "a finished keyboard stayed with the input";
        input->set_isSelected(true);
        Game::UICamera::ApplySelection();
        input->mSelectMe = -1;
    }

    // A desktop player: the frame's typed characters, then the text as a composition.
    SetRuntimePlatform(2);
    GetInputManager().AppendInputString(Utf8Of(text));
    input->Update();
    CheckInputValue(input, "typed characters", report);
    GetInputManager().InputEndFrame();
    GetInputManager().SetCompositionString(Utf8Of(text));
    input->Update();
    input->UpdateLabel();
    GetInputManager().SetCompositionString("");
    input->Update();
    CheckInputValue(input, "a composition", report);

    // The editing keys, with and without shift and ctrl.
    const OrmelEngine::KeyCode keys[] = {OrmelEngine::KeyCode::Backspace, OrmelEngine::KeyCode::Delete,
                                         OrmelEngine::KeyCode::LeftArrow, OrmelEngine::KeyCode::RightArrow,
                                         OrmelEngine::KeyCode::UpArrow, OrmelEngine::KeyCode::DownArrow,
                                         OrmelEngine::KeyCode::Home, OrmelEngine::KeyCode::End,
                                         OrmelEngine::KeyCode::A, OrmelEngine::KeyCode::C, OrmelEngine::KeyCode::X,
                                         OrmelEngine::KeyCode::V, OrmelEngine::KeyCode::Return,
                                         OrmelEngine::KeyCode::PageUp, OrmelEngine::KeyCode::PageDown};
    auto* ev = brevix::New<OrmelEngine::Event>();
    ev->ctor();
    for (int i = 7; i < 10; ++i)
    {
        InputEvent* record = static_cast<InputEvent*>(ev->m_Ptr);
        record->type = kKeyDown;
        record->keyCode = (uint16_t)keys[head[i] % std::size(keys)];
        record->modifiers = (head[i] >> 4) & 3;
        input->ProcessEvent(ev);
        CheckInputValue(input, "a key", report);
        const int32_t now = ValueLength(input);
        if (input->mSelectionEnd < 0 || input->mSelectionEnd > now || input->mSelectionStart < 0 ||
            input->mSelectionStart > now)
            report.fault = "a key moved the selection outside the value";
    }
    input->set_isSelected(false);
    Game::UICamera::ApplySelection();
    report.length = (size_t)ValueLength(input);
}

void Configure(const uint8_t* data, size_t size, FrameworkTextReport& report)
{
    Game::ConfigLoader::loaded = false;
    Game::ConfigLoader::properties = nullptr;
    auto* asset = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemDefault, kCreateObjectDefault));
    std::string file(reinterpret_cast<const char*>(data), size);
    asset->SetScriptText(file);
    try
    {
        Game::ConfigLoader::Load(static_cast<OrmelEngine::TextAsset*>(ScriptObjectFor(asset)));
        report.length = (size_t)Game::ConfigLoader::properties->get_Count();
        // The asset's text stops at its first zero byte.
        ReadEveryValue(file.substr(0, file.find('\0')), report);
    }
    catch (const brevix::ScriptException& raised)
    {
        report.raised = ClassOf(raised);
        if (report.raised != "ArgumentOutOfRangeException")
            report.fault = "the load raised " + report.raised;
        else if (Game::ConfigLoader::Get(brevix::NewString(u"")) != nullptr || Game::ConfigLoader::loaded)
            report.fault = "an unfinished load answers entries";
    }
    DestroyObjectHighLevel(asset);
    Game::ConfigLoader::loaded = false;
    Game::ConfigLoader::properties = nullptr;
}
brevix::Array<uint8_t>* BytesOf(const uint8_t* data, size_t size)
{
    auto* bytes = brevix::NewArray<uint8_t>(size);
    std::copy(data, data + size, bytes->begin());
    return bytes;
}

// The kit's table: every language of the header selects, and every record's key answers a text.
void KitTable(const uint8_t* data, size_t size, FrameworkTextReport& report)
{
    using Game::Localization;
    Localization::cctor();
    brevix::Array<uint8_t>* bytes = BytesOf(data, size);
    if (Localization::LoadCSV(bytes))
    {
        Localization::localizationHasBeenSet = true;
        report.length = (size_t)Localization::mDictionary->get_Count();
        for (int32_t i = 0; i < Localization::mLanguages->Count(); ++i)
            if (!Localization::SelectLanguage((*Localization::mLanguages)[i]))
                report.fault = "a language of the header does not select";
        Game::ByteReader* reader = Game::ByteReader::Create(bytes);
        while (Game::BetterList<brevix::String*>* cells = reader->ReadCSV())
            if (cells->size > 0 && Localization::Get((*cells->buffer)[0]) == nullptr)
                report.fault = "a key answers no text";
        // A table ends at its last byte or at a damage it names; never part-way in silence.
        if (reader->get_canRead())
            report.fault = "the records stop before the end of the table";
    }
    Localization::cctor();
    OrmelEngine::PlayerPrefs::DeleteKey(brevix::NewString(u"Language"));
}

// A key=value language: its entries answer their values, others their keys.
void KitDictionary(const uint8_t* data, size_t size, FrameworkTextReport& report)
{
    using Game::Localization;
    Localization::cctor();
    auto* dict = Game::ByteReader::Create(BytesOf(data, size))->ReadDictionary();
    report.length = (size_t)dict->get_Count();
    Localization::Set(brevix::NewString(u"Fuzzed"), dict);
    brevix::String* key = brevix::NewString(u"\u0001 not a key");
    if (Localization::Get(key) != key && !dict->ContainsKey(key))
        report.fault = "a missing key is not its own text";
    Localization::cctor();
    OrmelEngine::PlayerPrefs::DeleteKey(brevix::NewString(u"Language"));
}
// A strings file read in the language the first byte names (Arabic shapes): a damaged file
// leaves the tables that were there, a whole one answers each of its keys.
void StringsFile(uint8_t language, const std::u16string& text, FrameworkTextReport& report)
{
    using Game::LocalizationManager;
    LocalizationManager::lang = (language & 1) != 0 ? OrmelEngine::SystemLanguage::Arabic
                                                    : OrmelEngine::SystemLanguage::English;
    LocalizationManager::inited = true;
    LocalizationManager::texts = nullptr;
    LocalizationManager::ReadStrings(brevix::NewString(u"<s id=\"old\">kept</s>"), nullptr);
    LocalizationManager::TextTable* before = LocalizationManager::texts;
    if (!LocalizationManager::ReadStrings(brevix::NewString(text), brevix::NewString(u"Fuzzed")))
    {
        if (LocalizationManager::texts != before || LocalizationManager::GetText(brevix::NewString(u"old")) == nullptr)
            report.fault = "a damaged file changed the entries";
    }
    else
    {
        report.length = (size_t)LocalizationManager::texts->get_Count() +
                        (size_t)LocalizationManager::textures->get_Count() +
                        (size_t)LocalizationManager::audios->get_Count();
    }
    LocalizationManager::texts = nullptr;
    LocalizationManager::textures = nullptr;
    LocalizationManager::audios = nullptr;
    LocalizationManager::lang = OrmelEngine::SystemLanguage::English;
}
// A language table read from the bytes as UTF-8 text, its second and third columns chosen, then
// every identifier of its first column and one it lacks fetched with and without the context:
// an over-long line or a missing context column may raise ArgumentOutOfRangeException, anything
// else is a fault, and so is a missing identifier not shown as "?_".
void LanguageTable(const uint8_t* data, size_t size, FrameworkTextReport& report)
{
    using Game::PpLanguage;
    PpLanguage::columnsFirstLine = nullptr;
    PpLanguage::cells = nullptr;
    try
    {
        PpLanguage::Read(brevix::NewStringUtf8(std::string(reinterpret_cast<const char*>(data), size)));
        brevix::Array<brevix::String*>* names = PpLanguage::columnsFirstLine;
        auto name = [names](int32_t i) {
            return i < static_cast<int32_t>(names->Count()) ? (*names)[i] : brevix::NewString(u"none");
        };
        PpLanguage::Setup(name(1), name(2));
        brevix::String* missing = PpLanguage::Get(brevix::NewString(u"\x01absent"), brevix::NewString(u"v"), false);
        if (missing->View().substr(0, 2) != u"?_")
            report.fault = "a missing identifier shows as " + brevix::ToUtf8(missing);
        brevix::List<brevix::String*>* ids = PpLanguage::cells->get_Count() > 0 ? PpLanguage::cells->get_Item(0) : nullptr;
        for (int32_t r = 0; ids != nullptr && r < ids->get_Count(); ++r)
        {
            brevix::NotNull(PpLanguage::Get(ids->get_Item(r), brevix::NewString(u"value"), false));
            brevix::NotNull(PpLanguage::Get(ids->get_Item(r), true));
        }
        report.length = ids != nullptr ? static_cast<size_t>(ids->get_Count()) : 0;
    }
    catch (const brevix::ScriptException& raised)
    {
        if (ClassOf(raised) != "ArgumentOutOfRangeException")
            throw;
        report.raised = ClassOf(raised);
    }
    PpLanguage::columnsFirstLine = nullptr;
    PpLanguage::cells = nullptr;
    PpLanguage::data = nullptr;
}
} // namespace

FrameworkTextReport RunFrameworkTextInput(const uint8_t* data, size_t size)
{
    FrameworkTextReport report;
    if (size == 0)
        return report;
    const uint8_t selector = data[0] % kSelectors;
    const uint8_t first = size > 1 ? data[1] : 0;
    const uint8_t second = size > 2 ? data[2] : 0;
    try
    {
        switch (selector)
        {
        case kShapeFirst:
        case kShapeSecond:
            Shape(selector == kShapeFirst, first, Utf16(data + 2, size > 2 ? size - 2 : 0), report);
            break;
        case kBreak: Break((int8_t)first, (second & 1) != 0, Utf16(data + 3, size > 3 ? size - 3 : 0), report); break;
        case kStripHtml:
            report.length = Game::StringHelper::removeHTMLCodes(brevix::NewString(Utf16(data + 1, size - 1)))->length;
            break;
        case kKitMarkup: KitMarkup(first, Utf16(data + 2, size > 2 ? size - 2 : 0), report); break;
        case kKitLayout:
        {
            uint8_t head[10] = {};
            std::copy(data + 1, data + std::min<size_t>(size, 11), head);
            KitLayout(head, Utf16(data + 11, size > 11 ? size - 11 : 0), report);
            break;
        }
        case kKitLabel:
        {
            uint8_t head[10] = {};
            std::copy(data + 1, data + std::min<size_t>(size, 11), head);
            KitLabel(head, Utf16(data + 11, size > 11 ? size - 11 : 0), report);
            break;
        }
        case kKitTable: KitTable(data + 1, size - 1, report); break;
        case kKitDictionary: KitDictionary(data + 1, size - 1, report); break;
        case kStringsFile: StringsFile(first, Utf16(data + 2, size > 2 ? size - 2 : 0), report); break;
        case kKitInput:
        {
            uint8_t head[10] = {};
            std::copy(data + 1, data + std::min<size_t>(size, 11), head);
            KitInput(head, Utf16(data + 11, size > 11 ? size - 11 : 0), report);
            break;
        }
        case kLanguageTable: LanguageTable(data + 1, size - 1, report); break;
        default: Configure(data + 1, size - 1, report); break;
        }
    }
    catch (const brevix::ScriptException& raised)
    {
        report.raised = ClassOf(raised);
        if (selector != kStripHtml || report.raised != "ArgumentOutOfRangeException")
            report.fault = "raised " + report.raised;
    }
    return report;
}

namespace
{
std::vector<uint8_t> Seed(std::initializer_list<uint8_t> head, std::u16string_view text)
{
    std::vector<uint8_t> bytes(head);
    for (char16_t c : text)
    {
        bytes.push_back((uint8_t)(c & 0xFF));
        bytes.push_back((uint8_t)(c >> 8));
    }
    return bytes;
}

std::vector<uint8_t> File(std::string_view text, uint8_t selector = kConfiguration)
{
    std::vector<uint8_t> bytes{selector};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}
} // namespace

std::vector<std::pair<const char*, std::vector<uint8_t>>> FrameworkTextSeeds()
{
    return {
        // Lam-alef after a letter and at a word start, fatha and shadda, digits, a bracket, a
        // Latin word, an emoji and a carriage return.
        {"shape_sentence",
         Seed({kShapeFirst, 3}, u"\u0628\u0644\u0627 \u0644\u0627\u064E (\u0645\u0651\u062F) 2015 kart \U0001F600\r\n"
                                u"\u0622\u0628\u0627")},
        {"shape_persian_second", Seed({kShapeSecond, 2}, u"\u067E\u0628\u0624\u0628\u0621 \u0686\u0698\u06AF\r\u0628")},
        // Lone surrogates (high, then low), U+FFFF, a byte-order mark, a ready-made lam and
        // alef, and diacritics.
        {"shape_odd_units", Seed({kShapeFirst, 1}, std::u16string{0xD800, 0x0644, 0xFFFF, 0x0627, 0xDC00, 0xFEFF,
                                                                  0xFEDD, 0xFE8D, 0x064B, 0x0653})},
        {"break_arabic", Seed({kBreak, 5, 1}, u"aaa bbb ccc\nddd eeeeeeeee f ")},
        {"break_no_spaces", Seed({kBreak, 4, 0}, u"abcdefghij\r\nklmnop")},
        {"html_page", Seed({kStripHtml}, u"<p>one<br/>two</p>\n\t<a href=\"x\" target=\"_blank\">link</a> "
                                          u"&#8220;q&#8221;&nbsp;<strong>s</strong>")},
        {"html_open_link", Seed({kStripHtml}, u"text <a b>c")},
        {"config_lines", File("speed 12\nname Big kart\ngrip 0.75\n")},
        {"config_crlf", File("speed 12\r\nname Big kart\r\n")},
        {"config_repeated", File("laps 3\nlaps 4\n\nlonely\nkey  value \n")},
        {"config_cut", File("speed 12\nname Big kart")},
        {"config_numbers", File("huge 3000000000\nword abc\nsign -7\nfloat 1e40\n")},
        // A byte-order mark before the header, doubled quotes, a quoted comma, a cell over two
        // lines, a duplicate key, a short row and a mobile row.
        {"kit_table", File("\xEF\xBB\xBFKEY,English,French\nh,E1,F1\nq,\"a \"\"b\"\"\",\"c, d\"\n"
                           "m,\"one\ntwo\",x\nh,E9,F9\nshort,E\nh Mobile,E2,F2\n",
                           kKitTable)},
        // A quote left open to the end, a header of one cell, stray quotes, a language twice.
        {"kit_table_open_quote", File("KEY,English\nk,\"never closed\nstill\n", kKitTable)},
        {"kit_table_one_cell", File("KEY\nk,v\n", kKitTable)},
        {"kit_table_stray_quotes", File("KEY,A,A,\"\nk\"x,\"\"\",\n\"\"\"\n", kKitTable)},
        // Entries of the three kinds, a duplicate, a tag inside a text, a size of "9x", an
        // element without id, a declaration and a comment.
        {"strings_file", Seed({kStringsFile, 0},
                              u"<?xml version=\"1.0\"?><!-- c --><strings><s id=\"k\" font=\"F\" size=\"9x\">a<b</s>"
                              u"<s id=\"k\">dup</s><s id=\"o\">x<s id=\"i\">y</s></s><t id=\"t\">T</t><a id=\"a\">A"
                              u"</a><s>none</s></strings>")},
        {"strings_arabic", Seed({kStringsFile, 1}, u"<s id=\"w\">\u0645\u0631\u062D\u0628\u0627 ab</s>")},
        // A stray "<s", a quote left open, an attribute inside a value, a closing tag missing.
        {"strings_stray_tag", Seed({kStringsFile, 0}, u"<s id=\"a\">ok</s> text <s")},
        {"strings_open_quote", Seed({kStringsFile, 0}, u"<s id=\"a>t</s>")},
        {"strings_attribute_in_value", Seed({kStringsFile, 0}, u"<s font=\"id=\"x\"\">v</s>")},
        {"strings_no_closer", Seed({kStringsFile, 0}, u"<a id=\"a\">clip</s>")},
        {"kit_dictionary", File("// comment = no\nk = first\nk = later\\nline\n= nokey\nnovalue =\ne == v\r\n", kKitDictionary)},
        // Unbalanced codes, a link left open at the end, lower- and upper-case colours, a lone
        // surrogate and an ideographic space.
        {"kit_markup_codes", Seed({kKitMarkup, 3}, u"[ff0000]Red[-][-] [b]b[/b][/x][sub][/sup] [FF000080]\u3000"
                                                   u"[fg0000][notacode]\xD800[url=a]x[/url][url=")},
        {"kit_markup_short", Seed({kKitMarkup, 0}, u"[b")},
        // Even advances of 10, a width of 35, no line limit, codes read: words wrap at spaces,
        // the ideograph's line breaks anywhere.
        {"kit_layout_words", Seed({kKitLayout, 10, 10, 10, 10, 10, 0, 35, 127, 0, 1 | (2 << 2) | (2 << 5)},
                                  u"ab ab [b]ab[/b] ba\nbbbbbb \u3042abab")},
        // Two lines kept to their character count, a kerned pair and spacing.
        {"kit_layout_two_lines", Seed({kKitLayout, 7, 9, 5, 12, 3, 0xFE, 30, 127, 2, 2 | (3 << 2) | (1 << 5)},
                                      u"ab ba ab ba ab\u200Bba\u200Aab")},
        // Negative advances and kerning, unbalanced codes, a link left open at the end, lone
        // surrogates and an ideographic space.
        {"kit_layout_hostile", Seed({kKitLayout, 0xF6, 20, 0x80, 0x7F, 0, 0x81, 60, 3, 0xFB, 0x1F},
                                    std::u16string(u"[ff0000]a[-][-]b a\u3000b\xD800 [sub]ab[/x]\xDC00") +
                                        u"aaaa bbbb [url=")},
        // A label shrinking a marked-up text with a link, in outline.
        {"kit_label_shrink", Seed({kKitLabel, 16, 10, 10, 10, 10, 10, 40, 30, 0 | (2 << 2) | 16, 2 | (16 << 2)},
                                  u"ab [b]ab[/b] [url=x]ba[/url]\nab \u3042ab[u]a b[/u]")},
        // Resizing freely with a shadow, negative advances, unbalanced codes and an open link.
        // Typed characters as a name: the text has arrow characters of some systems, surrogates
        // (a pair and lone halves), a backspace and spaces; a limit of 9, ctrl+A, typing, Delete.
        {"kit_input_name", Seed({kKitInput, 5, 9, 0, 0, 10, 100, 1, 8 | (1 << 5), 1, 2},
                                std::u16string(u"  mary o''neil xØ3DÞ00Ü00Ø00"))},
        // A password on a hidden keyboard (asked for, never granted), a float rule and a
        // selection past the value's end.
        {"kit_input_float", Seed({kKitInput, 2, 0, 2 | 4, 0x7F, 0xF6, 0, 1, 9 | (3 << 4), 10 | (2 << 4), 12},
                                 std::u16string(u"-1.2.3-Ø004e5"))},
        {"language_table", File("ID\tes\tcontext\nA\tHola @\tGreets\nB\tAdios\tBye\n", kLanguageTable)},
        {"language_table_crlf_no_final_feed", File("ID\ten\r\nA\tHello\r\nB", kLanguageTable)},
        {"language_table_long_line", File("ID\ten\nA\tone\ttwo\tthree\n", kLanguageTable)},
        {"language_table_no_tabs", File("just one column\nA\nB\n", kLanguageTable)},
        {"kit_label_hostile", Seed({kKitLabel, 3, 0xF6, 20, 0x80, 0xFF, 0x81, 0x90, 0x7F, 2 | (1 << 2) | 16 | (3 << 5), 0xFF},
                                   std::u16string(u"[ff0000]a[-][-]b a\u3000b\xD800 [sub]ab[/x]\xDC00") + u"[url=")},
    };
}
