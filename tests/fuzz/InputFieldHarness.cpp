/*
 * Replays byte strings as typing into one UI text field, whose canvas, label and font live in a
 * single scene shared through s_Scene. MakeInputFieldScene has to run before the first input, and
 * DestroyInputFieldScene also puts the global device, keyboard and platform back.
 * TypeIntoInputField decodes settings and UTF-16 units, resets the field left by the previous
 * input, and then feeds the units through the device keyboard or the global input event queue. The
 * text the field ends with is measured against the limit and the integer shape. The seeds are
 * written in the same byte layout that the decoding reads.
 */
#include "tests/fuzz/InputFieldHarness.h"

#include <cstring>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/RectTransform.h"
#include "platform/apple/Keyboard.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/ui/InputField.h"
#include "scriptapi/ui/LayoutElement.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Core/GameCode/GameCodeTestSupport.h"

namespace fuzzinputfield
{
namespace inputfieldharness
{
namespace oe = OrmelEngine;
using oe::UI::InputField;

constexpr int kDesktop = 2;
// On the key event path units from here up to 0xFFFF choose a key, so those code units cannot be
// typed there as characters. The keyboard path makes no such distinction.
constexpr char16_t kKeyUnits = 0xFF00;
const int32_t kKeys[] = {8, 127, 13, 27, 273, 274, 275, 276, 278, 279, 97, 120, 118};

// The engine objects are held as instance IDs, so teardown can ask whether each still exists. The
// device and clock are plain members and die with this struct; `calls` has to be deleted by hand
// before it.
struct Scene
{
    RecordingGfxDevice device;
    ManualClockTimeManager clock;
    FixedGlyphFonts glyphs;
    bridgetest::ObjectTestScene scene;
    DelayedCallManager* calls = nullptr;
    InstanceID root = 0;
    InstanceID field = 0;
    InstanceID font = 0;
    uint32_t fieldHandle = 0;
};
// Null while there is no scene; making, destroying and typing all test it first.
Scene* s_Scene = nullptr;

// Needs s_Scene to be set, since the script is looked up there. The object is returned without
// being activated, which leaves the caller time to wire its script's fields first.
Ormel::GameObject* MakeUIObject(const char* name, Ormel::GameObject* parent, brevix::Class* script)
{
    auto* gameObject =
        static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    auto* rect = static_cast<UI::RectTransform*>(CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr));
    rect->SetSizeDelta(Vector2f(80.0f, 30.0f));
    if (script != nullptr)
    {
        CreateAndAddComponent(*gameObject, kClassCanvasRenderer, nullptr);
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(s_Scene->scene.ScriptFor(script)));
    }
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), kLocalPositionStays);
    return gameObject;
}

// Answers the first component whose script object is a T, or null when there is none. The instance
// check is what makes the static_cast valid.
template <class T>
T* ScriptOf(Ormel::GameObject* gameObject)
{
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<BrevixBehaviour*>(gameObject->GetComponentAtIndex(i)))
            if (brevix::IsInstanceOf(behaviour->GetScriptObject(), T::StaticClass()))
                return static_cast<T*>(behaviour->GetScriptObject());
    return nullptr;
}

// Valid only between the creation of the handle and its release in DestroyInputFieldScene.
InputField* TheField()
{
    return static_cast<InputField*>(ScriptGCHandleTarget(s_Scene->fieldHandle));
}

// One frame of 0.02 seconds. The clock moves first so that delayed calls see the new time, and the
// canvases are rebuilt last so that they take in what those calls changed.
void Frame()
{
    s_Scene->clock.Advance(0.02);
    s_Scene->clock->Update();
    s_Scene->calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    s_Scene->calls->Update(DelayedCallManager::kEndOfFrame);
    OrmelEngine::Canvas::ForceUpdateCanvases();
}

// An empty text and a lone "-" pass, as typing may stop at either. "1-2" fails, because a minus
// counts only at index 0.
bool IntegerShaped(const std::u16string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] >= u'0' && text[i] <= u'9') && !(i == 0 && text[i] == u'-'))
            return false;
    return true;
}

std::string Utf8Of(const std::u16string& units)
{
    return brevix::ToUtf8(brevix::NewString(units));
}
} // namespace inputfieldharness

void MakeInputFieldScene()
{
    using namespace inputfieldharness;
    if (s_Scene != nullptr)
        return;
    s_Scene = new Scene();
    SetGfxDevice(&s_Scene->device);
    s_Scene->calls = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault));
    s_Scene->scene.ScriptFor(oe::UI::LayoutElement::StaticClass());
    auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetConvertCase(Font::kDynamicConvertCase);
    s_Scene->font = font->GetInstanceID();

    Ormel::GameObject* root = MakeUIObject("canvas", nullptr, nullptr);
    CreateAndAddComponent(*root, kClassCanvas, nullptr);
    root->Activate();
    s_Scene->root = root->GetInstanceID();
    // The field object stays inactive until its text component is set below, so the field already
    // has its label when it becomes active.
    Ormel::GameObject* host = MakeUIObject("field", root, InputField::StaticClass());
    Ormel::GameObject* label = MakeUIObject("label", host, oe::UI::Text::StaticClass());
    label->Activate();
    auto* text = ScriptOf<oe::UI::Text>(label);
    text->set_font(static_cast<oe::Font*>(ScriptObjectFor(font)));
    InputField* field = ScriptOf<InputField>(host);
    field->m_TextComponent = text;
    host->Activate();
    s_Scene->field = host->GetInstanceID();
    s_Scene->fieldHandle = ScriptGCHandleNew(field);
}

void DestroyInputFieldScene()
{
    using namespace inputfieldharness;
    if (s_Scene == nullptr)
        return;
    // Fetched before the handle is freed, as the caret can only be found through the field.
    InputField* field = TheField();
    InstanceID caret = field->caretRectTrans != nullptr ? field->caretRectTrans->get_gameObject()->GetInstanceID() : 0;
    InputField::m_Keyboard = nullptr;
    ScriptGCHandleFree(s_Scene->fieldHandle);
    // Destroying one object may take others with it, such as the children of the canvas. Looking
    // each ID up just before use skips those already gone instead of destroying them twice.
    for (InstanceID made : {caret, s_Scene->field, s_Scene->root, s_Scene->font})
        if (Object* object = PPtrToObject(made))
            DestroyObjectHighLevel(object);
    DeleteObject(s_Scene->calls);
    // The dropped coroutine handles' finalizers, which the collector would run between frames.
    brevix::Collect();
    // Run while the scene and its device still exist, since both go away below.
    brevix::RunPendingFinalizers();
    apple::KeyboardReset();
    SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
    // The device is a member of the scene, so the global pointer to it is cleared before the
    // delete.
    SetGfxDevice(nullptr);
    delete s_Scene;
    s_Scene = nullptr;
}

InputFieldReport TypeIntoInputField(const uint8_t* data, size_t size)
{
    using namespace inputfieldharness;
    InputFieldReport report;
    // Without the four setting bytes, or without a scene, nothing is typed and `ran` stays false.
    if (s_Scene == nullptr || size < 4)
        return report;
    report.ran = true;
    InputField* field = TheField();
    // The remainders turn any byte into a valid setting: six validations, three line types and
    // limits from 0 to 15, where 0 means no limit. A third byte of 20 gives a limit of 4.
    const auto validation = (InputField::CharacterValidation)(data[0] % 6);
    const auto lineType = (InputField::LineType)(data[1] % 3);
    const int32_t limit = data[2] % 16;
    const bool fromKeyboard = (data[3] & 1) != 0;
    std::u16string units;
    // Units are stored low byte first, so the bytes 61 00 are 'a'. An odd byte at the end is
    // ignored.
    for (size_t i = 4; i + 1 < size; i += 2)
        units.push_back((char16_t)(data[i] | (data[i + 1] << 8)));
    try
    {
        // Editing ends before the keyboard and platform are switched under the field, so nothing
        // of the previous input's session carries over.
        field->DeactivateInputField();
        InputField::m_Keyboard = nullptr;
        apple::KeyboardReset();
        SetRuntimePlatform(fromKeyboard ? kRuntimePlatformIPhonePlayer : kDesktop);
        // The content type goes first, so that the line type and validation set after it are the
        // ones that stand.
        field->set_contentType(InputField::ContentType::Standard);
        field->set_lineType(lineType);
        field->set_characterValidation(validation);
        field->set_characterLimit(limit);
        field->set_text(brevix::EmptyString());
        field->ActivateInputField();
        field->LateUpdate();
        if (fromKeyboard)
        {
            // A few frames of typing: the field copies and validates what the keyboard holds.
            for (size_t from = 0; from < units.size() && field->get_isFocused(); from += 8)
            {
                // substr stops at the end of the text, so 20 units go in as 8, 8 and 4. A
                // surrogate pair across such a border is typed as two separate halves. Typing ends
                // early once the field loses focus.
                apple::KeyboardTypeText(Utf8Of(units.substr(from, 8)));
                field->LateUpdate();
                Frame();
            }
        }
        else
        {
            for (char16_t unit : units)
            {
                InputEvent down;
                down.type = kKeyDown;
                if (unit >= kKeyUnits)
                {
                    // The remainder wraps the offset around the 13 entries: 0xFF03 gives entry 3,
                    // which is 27, and 0xFF0D comes back to entry 0.
                    down.keyCode = kKeys[(unit - kKeyUnits) % (sizeof(kKeys) / sizeof(kKeys[0]))];
                    // Select all, cut and paste want the control modifier.
                    down.modifiers = (unit & 0x10) != 0 ? 2 : 0;
                }
                else
                    down.character = unit;
                GetInputEventQueue().Push(down);
            }
            // All events are queued before the field reads the first. The loop counts on each call
            // taking events from the queue or ending the focus; otherwise it would not finish.
            while (field->get_isFocused() && GetInputEventQueue().Size() > 0)
                field->OnUpdateSelected(OrmelEngine::EventSystems::BaseEventData::Create(nullptr));
            // A field that lost focus midway leaves events behind, which would otherwise be typed
            // by the next input.
            GetInputEventQueue().Clear();
            Frame();
        }
        // Copied before the field is deactivated, so the report holds what typing itself left.
        report.text = std::u16string(field->m_Text->View());
        field->DeactivateInputField();
        Frame();
    }
    catch (const brevix::ScriptException&)
    {
        report.threw = true;
    }
    // Pasted text is not limited or validated beyond what typing does, so only typing sets these.
    report.withinLimit = limit == 0 || (int32_t)report.text.size() <= limit;
    // The shape is judged for the Integer validation only; under the others any text passes.
    report.integerShaped = validation != InputField::CharacterValidation::Integer || IntegerShaped(report.text);
    return report;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeInputFieldSeeds()
{
    using inputfieldharness::kKeyUnits;
    // The inverse of the decoding in TypeIntoInputField: four setting bytes, then each unit low
    // byte first.
    auto seed = [](uint8_t validation, uint8_t line, uint8_t limit, uint8_t keyboard, std::u16string units) {
        std::vector<uint8_t> bytes{validation, line, limit, keyboard};
        for (char16_t unit : units)
        {
            bytes.push_back((uint8_t)(unit & 0xFF));
            bytes.push_back((uint8_t)(unit >> 8));
        }
        return bytes;
    };
    return {
        {"integer_keys", seed(1, 0, 0, 0, u"-12-3.4a\u0003")},
        {"decimal_limit", seed(2, 0, 4, 0, u"1.2.34567")},
        {"name_keys", seed(4, 0, 0, 0, u"jo o'b'' ")},
        {"email_keyboard", seed(5, 0, 0, 1, u"a@b@c..d+e_f")},
        {"surrogates", seed(0, 2, 0, 0, u"\xD800x\xDC00\r\u0003\u3000\t")},
        {"multiline_submit_keyboard", seed(0, 1, 0, 1, u"ab\ncd")},
        {"key_table", seed(0, 2, 6, 0,
                           std::u16string(u"abc") + (char16_t)(kKeyUnits + 0x10 + 10) + (char16_t)(kKeyUnits + 0x10 + 11) +
                               (char16_t)(kKeyUnits + 0x10 + 12) + (char16_t)(kKeyUnits + 0) + (char16_t)(kKeyUnits + 6) +
                               (char16_t)(kKeyUnits + 4) + u"xyz" + (char16_t)(kKeyUnits + 3))},
    };
}
} // namespace fuzzinputfield
