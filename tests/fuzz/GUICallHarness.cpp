/*
 * Turns a flat run of bytes into one text or GUI internal call, made by name as a script would
 * make it. The first byte chooses the call, settings follow for the two calls that take them, and
 * the remaining bytes become the string. StartGUICallFuzzing has to run first: it starts the
 * engine and builds one font, text, style and generator, which the inputs then share for the life
 * of the process. Script exceptions count as an ordinary end of a call, while disagreement between
 * the generator's results is reported through countsHold. MakeGUICallInput writes the same layout,
 * so seeds and reader have to change together.
 */
#include "tests/fuzz/GUICallHarness.h"

#include <cstring>
#include <string>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/TextGenerator.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "platform/apple/FontFolders.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/Graphics/UICharInfo.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "support/ScriptProcessStart.h"
#include "tests/fuzz/FontHarness.h"

namespace guicallfuzz
{
// Names both the image GeneratorShell is defined in and the one the engine is started with, so the
// two can't drift apart.
const char kImage[] = "GUICallFuzz.dll";

// What the script text generator holds: the record's address right after the header.
struct GeneratorShell : brevix::Object
{
    // Has to stay the first field: RunPopulate finds the native generator through the object's
    // handle slot, and a field placed before this one would move it.
    void* m_Ptr;
    BREVIX_CLASS(GeneratorShell)
};
} // namespace guicallfuzz

BREVIX_DEFINE_CLASS(guicallfuzz::GeneratorShell, brevix::Object, guicallfuzz::kImage, "Fuzz", "GeneratorShell",
                    brevix::kTypePublic)
{
    d.AddField("m_Ptr", &guicallfuzz::GeneratorShell::m_Ptr, brevix::kFieldAssembly);
}

namespace guicallfuzz
{
// The objects the calls act on, made once by StartGUICallFuzzing. Script objects are kept as
// handles, not pointers, and looked up again for each call.
struct Targets
{
    Font* font = nullptr;
    Texture2D* texture = nullptr;
    GUIText* text = nullptr;
    // Strong handles: the script objects live for the process.
    uint32_t fontObject = 0;
    uint32_t textObject = 0;
    uint32_t style = 0;
    uint32_t generator = 0;
};
// Null until StartGUICallFuzzing gets as far as making the objects, and also its mark that the
// work is done.
Targets* s_Targets = nullptr;

ScriptingObject* Target(uint32_t handle)
{
    return ScriptGCHandleTarget(handle);
}

// Looks an internal call up by its script name and gives it the type F. The cast drops all
// checking, so F has to match the native function's parameters exactly in order, width and
// reference.
template <class F>
F* Call(const char* name)
{
    return reinterpret_cast<F*>(brevix::ResolveInternalCall(name));
}

// Takes the next value off the front of the input and moves both arguments past it. When too few
// bytes are left, it copies those and leaves the rest zero: with only 34 12 left, an int32_t reads
// as 0x1234 on a little-endian machine. An input cut anywhere therefore still gives full settings.
template <class T>
T Read(const uint8_t*& data, size_t& size)
{
    T value{};
    const size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// Fields are packed without padding in exactly this order, which PutSettings repeats. The flags
// are a single byte, so the fields after it are unaligned and have to be copied out, as Read does.
GUICallSettings ReadSettings(const uint8_t*& data, size_t& size)
{
    GUICallSettings settings{};
    settings.fontSize = Read<int32_t>(data, size);
    settings.fontStyle = Read<int32_t>(data, size);
    settings.lineSpacing = Read<float>(data, size);
    settings.flags = Read<uint8_t>(data, size);
    settings.minSize = Read<int32_t>(data, size);
    settings.maxSize = Read<int32_t>(data, size);
    settings.verticalOverflow = Read<int32_t>(data, size);
    settings.horizontalOverflow = Read<int32_t>(data, size);
    settings.anchor = Read<int32_t>(data, size);
    settings.extentsX = Read<float>(data, size);
    settings.extentsY = Read<float>(data, size);
    settings.pivotX = Read<float>(data, size);
    settings.pivotY = Read<float>(data, size);
    for (float& channel : settings.color)
        channel = Read<float>(data, size);
    return settings;
}

// The writing side of ReadSettings. Each field is appended with the size of its declared type, so
// a field whose type changes also needs the matching Read changed, or every later field shifts.
void PutSettings(std::vector<uint8_t>& bytes, const GUICallSettings& settings)
{
    auto put = [&](const auto& value) {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof(value));
    };
    put(settings.fontSize);
    put(settings.fontStyle);
    put(settings.lineSpacing);
    put(settings.flags);
    put(settings.minSize);
    put(settings.maxSize);
    put(settings.verticalOverflow);
    put(settings.horizontalOverflow);
    put(settings.anchor);
    put(settings.extentsX);
    put(settings.extentsY);
    put(settings.pivotX);
    put(settings.pivotY);
    for (float channel : settings.color)
        put(channel);
}

// The rest of the input as a script string of its code units, as they come.
ScriptingString* ReadString(const uint8_t* data, size_t size)
{
    // Two bytes make one unit, low byte first, and an odd last byte is dropped: 41 00 3D D8 7F
    // gives 0x0041 and 0xD83D. Surrogates aren't paired or checked, so broken strings reach the
    // calls intact.
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = (char16_t)(data[2 * i] | data[2 * i + 1] << 8);
    return brevix::NewString(units);
}

void RunSetText(ScriptingString* text)
{
    Call<void(ScriptingObject*, ScriptingString*)>("OrmelEngine.GUIText::set_text")(Target(s_Targets->textObject), text);
}

// Reads the name back after setting it, so the conversion from the stored form to a script string
// runs on the same broken text.
void RunStyleName(ScriptingString* name)
{
    ScriptingObject* style = Target(s_Targets->style);
    Call<void(ScriptingObject*, ScriptingString*)>("OrmelEngine.GUIStyle::set_name")(style, name);
    Call<ScriptingString*(ScriptingObject*)>("OrmelEngine.GUIStyle::get_name")(style);
}

// The name is entered by the next control of a layout pass, then focused.
void RunControlName(ScriptingString* name)
{
    GUIState& state = GetGUIState();
    ObjectGUIState list;
    InputEvent layout;
    layout.type = kLayout;
    // The state now points at a local event, so it has to be cleared before this function's frame
    // is gone. If a call below throws, RunGUICallInput does that instead.
    state.SetCurrentEvent(&layout);
    state.BeginOnGUI(list);
    Call<void(ScriptingString*)>("OrmelEngine.GUI::SetNextControlName")(name);
    // Asking for a control ID is what uses up the name set just before, so these two calls have to
    // stay in this order and inside the layout pass.
    Call<int32_t(int32_t, int32_t)>("OrmelEngine.GUIUtility::GetControlID")(7, kFocusKeyboard);
    state.EndOnGUI();
    state.SetCurrentEvent(nullptr);
    Call<void(ScriptingString*)>("OrmelEngine.GUI::FocusControl")(name);
    // The GUI state outlives the input. Without this reset, a control focused here would still
    // have the keyboard for the next one.
    state.keyboardControl = 0;
}

// Filled in by the native call through a reference, behind a cast that checks nothing, so the
// order and sizes of the fields have to agree with what that call writes.
struct ScriptCharacterInfo
{
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    int32_t size;
    int32_t style;
    bool flipped;
};

// Requests the whole string at the given size and style, then asks for its characters one by one
// with the same two values.
void RunFontCharacters(const GUICallSettings& settings, ScriptingString* characters)
{
    ScriptingObject* font = Target(s_Targets->fontObject);
    Call<void(ScriptingObject*, ScriptingString*, int32_t, int32_t)>("OrmelEngine.Font::RequestCharactersInTexture")(
        font, characters, settings.fontSize, settings.fontStyle);
    const std::u16string_view units = static_cast<brevix::String*>(characters)->View();
    // Goes by code unit, so the halves of a surrogate pair are looked up separately. The limit of
    // 64 keeps a long string from making the input slow, although the request above still covers
    // all of it.
    for (size_t i = 0; i < units.size() && i < 64; ++i)
    {
        ScriptCharacterInfo info{};
        Call<bool(ScriptingObject*, uint16_t, ScriptCharacterInfo&, int32_t, int32_t)>(
            "OrmelEngine.Font::GetCharacterInfo")(font, units[i], info, settings.fontSize, settings.fontStyle);
        Call<bool(ScriptingObject*, uint16_t)>("OrmelEngine.Font::HasCharacter")(font, units[i]);
    }
}

// Spells out the long parameter list once. Neighbouring arguments often share a type, such as the
// four floats for extents and pivot, so a swapped pair would compile without complaint.
typedef bool PopulateCall(ScriptingObject*, ScriptingString*, ScriptingObject*, ColorRGBAf&, int32_t, float, int32_t,
                          bool, bool, int32_t, int32_t, int32_t, int32_t, bool, int32_t, float, float, float, float,
                          bool);

// Populates, then reads every result the way a script does.
void RunPopulate(const GUICallSettings& settings, ScriptingString* text, GUICallReport& report)
{
    ScriptingObject* generator = Target(s_Targets->generator);
    ColorRGBAf color(settings.color[0], settings.color[1], settings.color[2], settings.color[3]);
    // Bit 16 of the flags withholds the font. The lower bits, 1, 2, 4 and 8, are passed on as the
    // call's four bool arguments.
    const bool withFont = (settings.flags & 16) == 0;
    report.generated = Call<PopulateCall>("OrmelEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp")(
        generator, text, withFont ? Target(s_Targets->fontObject) : nullptr, color, settings.fontSize,
        settings.lineSpacing, settings.fontStyle, (settings.flags & 1) != 0, (settings.flags & 2) != 0,
        settings.minSize, settings.maxSize, settings.verticalOverflow, settings.horizontalOverflow,
        (settings.flags & 4) != 0, settings.anchor, settings.extentsX, settings.extentsY, settings.pivotX,
        settings.pivotY, (settings.flags & 8) != 0);

    // The joined name is a temporary that lives until the end of the whole statement, so its
    // c_str() is still valid while the call is looked up.
    auto count = [&](const char* name) {
        return Call<int32_t(ScriptingObject*)>((std::string("OrmelEngine.TextGenerator::") + name).c_str())(generator);
    };
    auto array = [&](const char* name) {
        return Call<ScriptingArray*(ScriptingObject*)>((std::string("OrmelEngine.TextGenerator::") + name).c_str())(
            generator);
    };
    auto fill = [&](const char* name, ScriptingObject* list) {
        Call<void(ScriptingObject*, ScriptingObject*)>((std::string("OrmelEngine.TextGenerator::") + name).c_str())(
            generator, list);
        // Reads the length through a list of object references whatever the elements really are,
        // which relies on _size lying at the same place in every List.
        return (size_t)reinterpret_cast<brevix::List<brevix::Object*>*>(list)->_size;
    };
    // The engine's own generator behind the script object, used as the measure for what the script
    // calls return.
    const NativeTextGenerator& native = *static_cast<NativeTextGenerator*>(ScriptHandleSlot(generator));
    const int32_t vertices = count("get_vertexCount");
    const int32_t characters = count("get_characterCount");
    const int32_t lines = count("get_lineCount");
    // The signs are tested first because a negative count cast to size_t would turn into a huge
    // number. The vertex count may be below the number of native vertices, but the array has to
    // match the count, while the lists have to match the native sizes. The chain stops at the
    // first mismatch, so the later arrays and lists are then not asked for at all.
    report.countsHold = vertices >= 0 && characters >= 0 && lines >= 0 &&
                        (size_t)vertices <= native.GetVertices().size() &&
                        ScriptArrayLength(array("GetVerticesArray")) == (size_t)vertices &&
                        ScriptArrayLength(array("GetCharactersArray")) == (size_t)characters &&
                        ScriptArrayLength(array("GetLinesArray")) == (size_t)lines &&
                        fill("GetVerticesInternal", brevix::List<OrmelEngine::UIVertex>::Create(0)) ==
                            native.GetVertices().size() &&
                        fill("GetCharactersInternal", brevix::List<OrmelEngine::UICharInfo>::Create(0)) ==
                            native.GetCharacters().size() &&
                        fill("GetLinesInternal", brevix::List<OrmelEngine::UILineInfo>::Create(0)) ==
                            native.GetLines().size();
    // This call and the next are made only to run them on whatever state populating left behind.
    // Their results are not checked.
    count("get_fontSizeUsedForBestFit");
    Call<Rectf(ScriptingObject*)>("OrmelEngine.TextGenerator::get_rectExtents")(generator);
}
} // namespace guicallfuzz

void StartGUICallFuzzing()
{
    using namespace guicallfuzz;
    // Makes repeated calls harmless: the test program's main and both tests call this, and only
    // the first call does the work.
    if (s_Targets != nullptr)
        return;
    // Comes before everything else because the steps below create engine and script objects and
    // resolve internal calls.
    StartEngineWithScriptImage(kImage);
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
    // No device. A small largest texture side keeps glyphs of huge sizes (clamped to it) cheap
    // enough to replay the corpus, and reaches the texture's size limit sooner.
    gGraphicsCaps.maxTextureSize = 256;
    // An empty folder list leaves the in-memory font below as the one to work with, so results
    // don't hang on the fonts installed on the machine.
    apple::SetLinuxFontFolders({});
    s_Targets = new Targets();
    // The font is built in memory, so the harness needs no font file on disk.
    const std::vector<uint8_t> tiny = MakeTinyTrueTypeFont();
    s_Targets->texture =
        static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    s_Targets->texture->Reset();
    s_Targets->font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    s_Targets->font->Reset();
    s_Targets->font->SetConvertCase(Font::kDynamicConvertCase);
    s_Targets->font->SetFontSize(12);
    s_Targets->font->SetFontNames({"Tiny"});
    s_Targets->font->SetFontData(tiny.data(), tiny.size());
    s_Targets->font->SetTexture(s_Targets->texture);
    // Called once the names, data and texture are all set, as loading from disk would do it, and
    // before the script object is made.
    s_Targets->font->AfterLoad(kAfterLoadFromDisk);
    s_Targets->fontObject = ScriptGCHandleNew(ScriptObjectFor(s_Targets->font));

    // The text is a component, so it needs a game object to sit on. Only the text itself is kept
    // in the targets.
    Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Caption", true, 0, "Transform", nullptr);
    s_Targets->text = static_cast<GUIText*>(CreateAndAddComponent(*holder, kClassGUIText, nullptr));
    s_Targets->textObject = ScriptGCHandleNew(ScriptObjectFor(s_Targets->text));

    ScriptingObject* style = ScriptNewObject(OrmelEngine::GUIStyle::StaticClass());
    // The constructor has to be run explicitly on the new style. The generator below is prepared
    // by its Init call instead.
    ScriptObjectRunConstructorLogged(style);
    s_Targets->style = ScriptGCHandleNew(style);

    ScriptingObject* generator = brevix::New<GeneratorShell>();
    Call<void(ScriptingObject*)>("OrmelEngine.TextGenerator::Init")(generator);
    s_Targets->generator = ScriptGCHandleNew(generator);
}

// Runs one input from start to end. An empty input returns the untouched report. For calls other
// than populate, countsHold keeps its initial value, which callers test for every input, so that
// value has to be true.
GUICallReport RunGUICallInput(const uint8_t* data, size_t size)
{
    using namespace guicallfuzz;
    GUICallReport report;
    if (size == 0)
        return report;
    // The remainder lets any byte choose a call, so a changed first byte is never wasted: a byte
    // equal to kGUICallInputCount wraps round to 0.
    const GUICallInput input = (GUICallInput)(data[0] % kGUICallInputCount);
    ++data;
    --size;
    GUICallSettings settings{};
    // The same condition stands in MakeGUICallInput. If another call is to take settings, both
    // have to change, or its settings bytes would be read as text.
    if (input == kGUICallFontCharacters || input == kGUICallPopulate)
        settings = ReadSettings(data, size);
    ScriptingString* text = ReadString(data, size);
    // Only script exceptions are caught, as scripts may get one for bad arguments. Any other
    // failure passes through and ends the run.
    try
    {
        switch (input)
        {
            case kGUICallTextSetText: RunSetText(text); break;
            case kGUICallStyleName: RunStyleName(text); break;
            case kGUICallControlName: RunControlName(text); break;
            case kGUICallFontCharacters: RunFontCharacters(settings, text); break;
            case kGUICallPopulate: RunPopulate(settings, text, report); break;
            default: break;
        }
        // Reached only when the call returned normally, which tells a finished call from one that
        // threw.
        report.completed = true;
    }
    catch (const brevix::ScriptException&)
    {
        // A throw inside RunControlName skips its own clean-up and leaves the state pointing at an
        // event whose stack frame is gone. For the other calls this changes nothing they set.
        GetGUIState().SetCurrentEvent(nullptr);
    }
    return report;
}

// Writes an input that RunGUICallInput reads back as the same call, settings and units. Settings
// passed for a call that doesn't take them are left out.
std::vector<uint8_t> MakeGUICallInput(GUICallInput input, const GUICallSettings& settings,
                                      const std::vector<uint16_t>& units)
{
    std::vector<uint8_t> bytes{(uint8_t)input};
    if (input == kGUICallFontCharacters || input == kGUICallPopulate)
        guicallfuzz::PutSettings(bytes, settings);
    for (uint16_t unit : units)
    {
        // Low byte first, whatever the machine's own order, to match ReadString: 0xD83D becomes 3D
        // D8.
        bytes.push_back((uint8_t)(unit & 0xff));
        bytes.push_back((uint8_t)(unit >> 8));
    }
    return bytes;
}

// An ordinary layout for seeds to start from. Fields not set here stay zero: the style, the
// anchor, both overflow modes and the flags, and with no flag bits set the font is passed.
GUICallSettings DefaultGUICallSettings()
{
    GUICallSettings settings{};
    settings.fontSize = 14;
    settings.lineSpacing = 1.0f;
    settings.minSize = 8;
    settings.maxSize = 30;
    settings.extentsX = 200.0f;
    settings.extentsY = 100.0f;
    settings.pivotX = 0.5f;
    settings.pivotY = 0.5f;
    for (float& channel : settings.color)
        channel = 1.0f;
    return settings;
}
