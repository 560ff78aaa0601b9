/*
 * Start methods that shape a stored text with ArabicFixer::Fix and show the result on the
 * component's own game object. The 3D variants pass the raw text to ShowOnTextMesh, which does the
 * shaping, while the GUI variants shape first and pass the finished string to ShowOnGUIText. The
 * digit form is state shared inside ArabicFixer, so the components that do not set it depend on
 * which caller set it last.
 */
#include "game/framework/SetArabicText.h"

#include "game/GameScripts.h"
#include "game/framework/OrmelArabicSupport.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Graphics/GUIElement.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
namespace
{
using OrmelArabicSupport::ArabicFixer;

// The target is looked up before the text is shaped, and used after, as the scripts' own
// assignments evaluate.
void ShowOnTextMesh(OrmelEngine::Component* self, brevix::String* text)
{
    OrmelEngine::TextMesh* target = brevix::NotNull(self->get_gameObject())->GetComponent<OrmelEngine::TextMesh>();
    // Shaping finishes before the mesh is written, so a failure in Fix leaves the old text
    // showing.
    brevix::String* shaped = ArabicFixer::Fix(text);
    brevix::NotNull(target)->set_text(shaped);
}

// Takes the string exactly as it is to appear. Callers run Fix beforehand, so here a shaping
// failure comes before the target is even looked up, the reverse of ShowOnTextMesh.
void ShowOnGUIText(OrmelEngine::Component* self, brevix::String* shown)
{
    OrmelEngine::GUIText* target = brevix::NotNull(self->get_gameObject())->get_guiText();
    brevix::NotNull(target)->set_text(shown);
}
} // namespace

void SetArabic3dText::Start()
{
    // Has to precede the shaping, which happens inside ShowOnTextMesh; set afterwards, it would
    // only affect later texts.
    ArabicFixer::UseDefaultNumbers();
    ShowOnTextMesh(this, text);
}

void SetArabic3dTextHindu::Start()
{
    ArabicFixer::UseHinduNumbers();
    ShowOnTextMesh(this, text);
}

void SetArabicText::Start()
{
    // No digit choice is made here, so the order in which components start can change the digits
    // shown.
    ShowOnGUIText(this, ArabicFixer::Fix(text));
}

void SetArabicTextExample::Start()
{
    ArabicFixer::UseDefaultNumbers();
    // The result is kept apart from the field, because the raw text is needed as well for the
    // comparison below.
    brevix::String* shaped = ArabicFixer::Fix(text);
    ShowOnGUIText(this, brevix::Strings::Concat(brevix::NewString(u"This sentence (wrong display):\n"), text,
                                                brevix::NewString(u"\n\nWill appear correctly as:\n"), shaped));
}

// The base part is constructed first, then the field gets an empty string, so Start has a non-null
// text to shape even when nothing was assigned.
void JavaScriptSetArabicText::ctor()
{
    BrevixBehaviour::ctor();
    text = brevix::EmptyString();
}

void JavaScriptSetArabicText::Start()
{
    ShowOnGUIText(this, ArabicFixer::Fix(text));
}

BREVIX_DEFINE_CLASS(SetArabic3dText, OrmelEngine::BrevixBehaviour, kGameImage, "", "SetArabic3dText",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("text", &SetArabic3dText::text);
    d.AddMethod<&SetArabic3dText::Start>("Start", kMethodPrivate);
    d.AddMethod<&SetArabic3dText::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(SetArabic3dTextHindu, OrmelEngine::BrevixBehaviour, kGameImage, "", "SetArabic3dTextHindu",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("text", &SetArabic3dTextHindu::text);
    d.AddMethod<&SetArabic3dTextHindu::Start>("Start", kMethodPrivate);
    d.AddMethod<&SetArabic3dTextHindu::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(SetArabicText, OrmelEngine::BrevixBehaviour, kGameImage, "", "SetArabicText", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("text", &SetArabicText::text);
    d.AddMethod<&SetArabicText::Start>("Start", kMethodPrivate);
    d.AddMethod<&SetArabicText::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(SetArabicTextExample, OrmelEngine::BrevixBehaviour, kGameImage, "", "SetArabicTextExample",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("text", &SetArabicTextExample::text);
    d.AddMethod<&SetArabicTextExample::Start>("Start", kMethodPrivate);
    d.AddMethod<&SetArabicTextExample::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(JavaScriptSetArabicText, OrmelEngine::BrevixBehaviour, kGameImage, "", "JavaScriptSetArabicText",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("text", &JavaScriptSetArabicText::text);
    // This is the one class here that registers a constructor, as it alone has one that gives its
    // field a starting value.
    d.AddCtor<&JavaScriptSetArabicText::ctor>();
    d.AddMethod<&JavaScriptSetArabicText::Start>("Start", kMethodPrivate);
    d.AddMethod<&JavaScriptSetArabicText::Update>("Update", kMethodPrivate);
    d.AddMethod<&JavaScriptSetArabicText::Main>("Main", kMethodPublic);
}
} // namespace Game
