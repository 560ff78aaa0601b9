/*
 * Widgets follow the current language through one cycle: Awake subscribes OnLoadLanguage to the
 * manager's event, OnLoadLanguage gives back what the previous entry borrowed, looks the key up
 * again and fills the widget, and OnDestroy unsubscribes and gives back the last loan. The entry
 * kept between calls is the record of that loan, so Release has to run before it is replaced. The
 * subscribing text components also fill themselves from Awake, while the audio and texture ones
 * wait for the next load. The remaining components do not subscribe: they act in Start or set a
 * text again in Update.
 */
#include "game/framework/LocalizedComponents.h"

#include <initializer_list>
#include <string_view>

#include "game/GameScripts.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
namespace localizedcomponents_detail
{
using L = OrmelEngine::SystemLanguage;

// Shared by the borrowing and the returning side, so that a name which was not asked of the store
// is not given back to it either.
bool Named(brevix::String* name)
{
    return name != nullptr && name->length != 0;
}

// Tests the language in use in the game, which can differ from the device language that the size
// rules below are asked with.
bool ArabicCurrent()
{
    return LocalizationManager::get_UseLanguage() == L::Arabic;
}

// The method is named by a string and sought in the object's own class, so it has to match the
// name DescribeSubscriber registers. Nothing here keeps the handler: removal in OnDestroy relies
// on a handler made then matching the one added in Awake.
LocalizationManager::LoadLanguageEvent* HandlerOf(brevix::Object* self)
{
    return Handler<LocalizationManager::LoadLanguageEvent>(self->klass, self, "OnLoadLanguage", 0);
}

// The store's font of the entry, or none.
OrmelEngine::Font* FontOf(LocationText* entry)
{
    // A font obtained here counts as one Get in the store and needs one ReleaseFontOf with the
    // same entry.
    return Named(entry->font) ? FontStore::GetFont(entry->font) : nullptr;
}

// Accepts null, which is what a component holds before its first lookup or after a key without an
// entry.
void ReleaseFontOf(LocationText* entry)
{
    if (entry != nullptr && Named(entry->font))
        FontStore::ReleaseFont(entry->font);
}

// The rows of one device language, tried from the top; no keys: every other key.
struct SizeRow
{
    L language;
    // The lists' backing arrays live as long as kSizeRows because they initialise members of a
    // namespace-scope aggregate. A row copied out of a temporary would be left with dangling keys.
    std::initializer_list<std::u16string_view> keys;
    float size;
};

// The first matching row wins, so a language's row without keys has to stand after its other rows
// or it would hide them. For Arabic, "purCong" stops at the first row with 1.2 and "gamPause"
// falls through to 0.7. English, German and Portuguese have no such last row, so their other keys
// get no rule.
const SizeRow kSizeRows[] = {
    {L::Arabic, {u"purCong", u"purNoMoney", u"purNoDiamonds", u"Tutorial07", u"btnContinue", u"txOstravel"}, 1.2f},
    {L::Arabic, {}, 0.7f},
    {L::English, {u"Lumarie"}, 0.6f},
    {L::German, {u"Lumarie"}, 0.7f},
    {L::Portuguese, {u"txLetsRun"}, 0.7f},
    {L::Russian, {u"Lumarie"}, 0.5f},
    {L::Russian, {u"purNoMoney", u"purNoDiamonds", u"Tutorial07"}, 1.2f},
    {L::Russian, {u"gamPause"}, 0.1f},
    {L::Russian, {}, 0.7f},
    {L::Turkish, {u"purCong", u"btnContinue", u"Lumarie"}, 1.2f},
    {L::Turkish, {u"gamPause"}, 0.1f},
    {L::Turkish, {}, 0.7f},
};
} // namespace localizedcomponents_detail

// ---- LocalizedText ------------------------------------------------------------------------------

void LocalizedText::ctor()
{
    BrevixBehaviour::ctor();
    // Any value below 1 turns the line breaking in OnLoadLanguage off.
    maxCharacters = -1;
}

// Walks the table from the top and leaves size untouched when it returns false, so the caller has
// to test the result before using it.
bool LocalizedText::CharacterSizeFor(OrmelEngine::SystemLanguage device, brevix::String* key, float& size)
{
    // A null key is compared as an empty name, which still matches a row without keys.
    const std::u16string_view name = key != nullptr ? key->View() : std::u16string_view();
    for (const auto& row : localizedcomponents_detail::kSizeRows)
    {
        if (row.language != device)
            continue;
        // A row without keys starts as a match and the loop below has nothing to add; any other
        // row needs one equal key.
        bool matches = row.keys.size() == 0;
        for (std::u16string_view k : row.keys)
            matches = matches || k == name;
        if (matches)
        {
            size = row.size;
            return true;
        }
    }
    return false;
}

// The mesh is fetched first because OnLoadLanguage writes to it. The direct call shows the
// language already loaded, since the event will only report later loads.
void LocalizedText::Awake()
{
    text = get_gameObject()->GetComponent<OrmelEngine::TextMesh>();
    OnLoadLanguage();
    LocalizationManager::add_onLoadLanguage(localizedcomponents_detail::HandlerOf(this));
}

// Sets the text, then the font with its material, and the character size last, because the final
// fitting measures the text as it will be drawn.
void LocalizedText::OnLoadLanguage()
{
    using namespace localizedcomponents_detail;
    // Release reads the font name from the old entry, so it has to come before lt is overwritten.
    Release();
    lt = LocalizationManager::GetText(id);
    brevix::NotNull(text);
    // Without an entry the mesh keeps its own words, which still go through the line breaking when
    // a limit is set.
    brevix::String* s = lt != nullptr ? lt->text : text->get_text();
    if (maxCharacters >= 1)
        s = StringHelper::StringBreaker(s, maxCharacters, ArabicCurrent());
    text->set_text(s);
    // Font, material and character size stay as they are for a key without an entry.
    if (lt == nullptr)
        return;
    if (OrmelEngine::Font* font = FontOf(lt))
    {
        text->set_font(font);
        // The renderer draws the glyphs through its own material, so it has to change together
        // with the font.
        get_renderer()->set_material(font->get_material());
    }
    // The rule's sizes make a language's longer words fit a box laid out for English; a text
    // laid out smaller than the rule's size keeps its own (0.7 on a hub button whose word is laid
    // out at 0.3 drew it over its neighbours), so a rule only ever shrinks a text.
    if (laidOutSize <= 0.0f)
        laidOutSize = text->get_characterSize();
    // Starting from the laid-out size, not from the mesh's present one, keeps the shrinking from
    // adding up over several loads.
    float size = laidOutSize;
    float ruled = 0.0f;
    // With a ruled size of 0.7, a text laid out at 1.0 goes down to 0.7 and one laid out at 0.5
    // stays at 0.5. Rows of 1.2 therefore matter only to texts laid out larger than that.
    if (CharacterSizeFor(OrmelEngine::Application::get_systemLanguage(), id, ruled) && ruled < size)
        size = ruled;
    // Has to be set before WidthsOf, whose result depends on the size the mesh has at that moment.
    text->set_characterSize(size);
    // A word still wider than its face (the rules are a language's, not a word's) shrinks until
    // it fits with a margin, as the kit's labels shrink their content.
    float textWidth = 0.0f, faceWidth = 0.0f;
    // Scales in proportion to the width: at size 0.6, a text 3.4 wide on a face 2.0 wide may take
    // 0.85 * 2.0 = 1.7, so the size becomes 0.6 * 1.7 / 3.4 = 0.3. The test for a positive face
    // width keeps a face without extent from shrinking the text to nothing.
    if (WidthsOf(text, textWidth, faceWidth) && textWidth > kFaceShare * faceWidth && faceWidth > 0.0f)
        text->set_characterSize(size * kFaceShare * faceWidth / textWidth);
}

// The parent's own renderer takes precedence; its child named "Face" is tried only when the parent
// has none.
OrmelEngine::Renderer* LocalizedText::FaceOf(OrmelEngine::TextMesh* mesh)
{
    if (mesh == nullptr)
        return nullptr;
    OrmelEngine::Transform* parent = mesh->get_transform()->get_parent();
    if (parent == nullptr)
        return nullptr;
    if (auto* under = parent->GetComponent<OrmelEngine::Renderer>(); OrmelEngine::Object::op_Implicit(under))
        return under;
    OrmelEngine::Transform* face = parent->FindChild(brevix::Intern(u"Face"));
    // A text that is itself named "Face" would otherwise be measured against its own width.
    if (face == nullptr || face == mesh->get_transform())
        return nullptr;
    auto* beside = face->GetComponent<OrmelEngine::Renderer>();
    return OrmelEngine::Object::op_Implicit(beside) ? beside : nullptr;
}

// Both widths are written only when true is returned. Both come from renderer bounds, so they are
// in the same units and can be compared directly.
bool LocalizedText::WidthsOf(OrmelEngine::TextMesh* mesh, float& textWidth, float& faceWidth)
{
    OrmelEngine::Renderer* face = FaceOf(mesh);
    auto* drawn = mesh != nullptr ? mesh->GetComponent<OrmelEngine::Renderer>() : nullptr;
    if (face == nullptr || !OrmelEngine::Object::op_Implicit(drawn))
        return false;
    textWidth = drawn->get_bounds().get_size().x;
    faceWidth = face->get_bounds().get_size().x;
    return true;
}

// Leaves lt in place, so a second call without a new lookup in between would give the same font
// back twice. OnLoadLanguage replaces lt straight afterwards, and OnDestroy calls this last.
void LocalizedText::Release()
{
    localizedcomponents_detail::ReleaseFontOf(lt);
}

// Unsubscribing comes first, so that no later load can borrow a font for a component that has
// already given its own back.
void LocalizedText::OnDestroy()
{
    LocalizationManager::remove_onLoadLanguage(localizedcomponents_detail::HandlerOf(this));
    Release();
}

// ---- UITextLocalized ----------------------------------------------------------------------------

void UITextLocalized::Awake()
{
    text = get_gameObject()->GetComponent<UILabel>();
    OnLoadLanguage();
    LocalizationManager::add_onLoadLanguage(localizedcomponents_detail::HandlerOf(this));
}

// Unlike LocalizedText, a key without an entry leaves the label completely alone. The part after
// the Arabic test, with the special font size and the secondary label, runs for Arabic only.
void UITextLocalized::OnLoadLanguage()
{
    using namespace localizedcomponents_detail;
    Release();
    lt = LocalizationManager::GetText(id);
    if (lt == nullptr)
        return;
    brevix::NotNull(text);
    if (OrmelEngine::Font* font = FontOf(lt))
        text->set_trueTypeFont(font);
    const bool arabic = ArabicCurrent();
    text->set_text(StringHelper::StringBreaker(lt->text, 0, arabic));
    if (!arabic)
        return;
    // ArabicLength is used as a font size, not as a length; zero or less keeps the label's size.
    if (ArabicLength > 0)
        text->set_fontSize(ArabicLength);
    if (!OrmelEngine::Object::op_Implicit(secondaryText))
        return;
    // The second entry's key is derived from the first: id "title" looks up "title-02".
    LocationText* second =
        LocalizationManager::GetText(brevix::Strings::Concat(brevix::NotNull(id), brevix::Intern(u"-02")));
    if (second == nullptr)
        return;
    // The secondary label's font is borrowed for good: nothing gives it back.
    if (OrmelEngine::Font* font = FontOf(second))
        secondaryText->set_trueTypeFont(font);
    secondaryText->set_text(StringHelper::StringBreaker(second->text, 0, true));
    // Reached only when the second entry exists, so the secondary label is shown with its text
    // already in place.
    VEXATools::SetActive(secondaryText->get_gameObject(), true);
}

void UITextLocalized::Release()
{
    localizedcomponents_detail::ReleaseFontOf(lt);
}

void UITextLocalized::OnDestroy()
{
    LocalizationManager::remove_onLoadLanguage(localizedcomponents_detail::HandlerOf(this));
    Release();
}

// ---- LocalizedAudio -----------------------------------------------------------------------------

void LocalizedAudio::Awake()
{
    // Only subscribes: the source keeps the clip it has until the next completed load.
    LocalizationManager::add_onLoadLanguage(localizedcomponents_detail::HandlerOf(this));
}

// A key without an entry, or a clip the store cannot supply, ends with a null clip on the source,
// so the previous language's sound does not linger.
void LocalizedAudio::OnLoadLanguage()
{
    Release();
    locAudio = LocalizationManager::GetAudio(id);
    OrmelEngine::AudioClip* clip = nullptr;
    if (locAudio != nullptr)
    {
        clip = AudioStore::GetAudio(locAudio->location);
        // Forgetting the entry makes the next Release return early, so no clip is given back that
        // was not obtained.
        if (!OrmelEngine::Object::op_Implicit(clip))
            locAudio = nullptr;
    }
    brevix::NotNull(get_audio())->set_clip(clip);
}

// The clip is taken off the source before the store gets it back, because the store may unload it
// at that moment. locAudio is not cleared here, so the caller has to replace it or be done with
// it.
void LocalizedAudio::Release()
{
    if (locAudio == nullptr)
        return;
    brevix::NotNull(get_audio())->set_clip(nullptr);
    AudioStore::ReleaseAudio(locAudio->location);
}

void LocalizedAudio::OnDestroy()
{
    LocalizationManager::remove_onLoadLanguage(localizedcomponents_detail::HandlerOf(this));
    Release();
}

// ---- LocalizedMainTexture -----------------------------------------------------------------------

void LocalizedMainTexture::Awake()
{
    // Kept for the component's life, so that the texture is set on and removed from the same
    // material.
    mat = brevix::NotNull(get_renderer())->get_material();
    LocalizationManager::add_onLoadLanguage(localizedcomponents_detail::HandlerOf(this));
}

// Follows the same steps as LocalizedAudio, with the material in place of the source: no entry or
// no texture leaves the main texture null.
void LocalizedMainTexture::OnLoadLanguage()
{
    Release();
    locText = LocalizationManager::GetTexture(id);
    OrmelEngine::Texture* texture = nullptr;
    if (locText != nullptr)
    {
        texture = TexturesStore::GetTexture(locText->location);
        if (!OrmelEngine::Object::op_Implicit(texture))
            locText = nullptr;
    }
    brevix::NotNull(mat)->set_mainTexture(texture);
}

void LocalizedMainTexture::Release()
{
    if (locText == nullptr)
        return;
    // The material has to let go of the texture before the store may unload it.
    brevix::NotNull(mat)->set_mainTexture(nullptr);
    TexturesStore::ReleaseTexture(locText->location);
}

void LocalizedMainTexture::OnDestroy()
{
    LocalizationManager::remove_onLoadLanguage(localizedcomponents_detail::HandlerOf(this));
    Release();
}

// ---- ArabicLanguage and UIUpdateText ------------------------------------------------------------

void ArabicLanguage::Start()
{
    text = get_gameObject()->GetComponent<UILabel>();
    // The key is fixed and looked up once, so a later change of language does not alter this
    // label.
    lt = LocalizationManager::GetText(brevix::Intern(u"ar"));
    if (lt == nullptr)
        return;
    brevix::NotNull(text);
    if (OrmelEngine::Font* font = localizedcomponents_detail::FontOf(lt))
        text->set_trueTypeFont(font);
    // The Arabic flag is a constant here because this entry is Arabic whatever language is in use.
    text->set_text(StringHelper::StringBreaker(lt->text, 0, true));
}

// False until code elsewhere sets it; an instance whose Start runs before that removes itself for
// good.
bool UIUpdateText::SyncText;

void UIUpdateText::Start()
{
    if (!SyncText)
    {
        OrmelEngine::Object::Destroy(this);
        return;
    }
    label = get_gameObject()->GetComponent<UILabel>();
    // Taken once and written back in each Update, so a text that other code gives the label later
    // is overwritten.
    text = brevix::NotNull(label)->get_text();
}

void UIUpdateText::Update()
{
    // The flag is static and can be turned off after Start, which pauses the refreshing in all
    // instances at once.
    if (!SyncText)
        return;
    // Emptied first: a text set again unchanged would not rebuild its glyphs.
    brevix::NotNull(label)->set_text(brevix::EmptyString());
    label->set_text(text);
}

// ---- The canvas texts ---------------------------------------------------------------------------

void LocalizedUIText::Awake()
{
    text = get_gameObject()->GetComponent<OrmelEngine::UI::Text>();
    OnLoadLanguage();
    LocalizationManager::add_onLoadLanguage(localizedcomponents_detail::HandlerOf(this));
}

// Writes the entry's text unchanged, without the StringBreaker step the mesh and kit labels use.
void LocalizedUIText::OnLoadLanguage()
{
    Release();
    lt = LocalizationManager::GetText(id);
    if (lt == nullptr)
        return;
    brevix::NotNull(text)->set_text(lt->text);
    if (OrmelEngine::Font* font = localizedcomponents_detail::FontOf(lt))
        text->set_font(font);
}

void LocalizedUIText::Release()
{
    localizedcomponents_detail::ReleaseFontOf(lt);
}

void LocalizedUIText::OnDestroy()
{
    LocalizationManager::remove_onLoadLanguage(localizedcomponents_detail::HandlerOf(this));
    Release();
}

void ResizeUIText::ctor()
{
    BrevixBehaviour::ctor();
    // Default font size for the languages listed in Start; the field is registered, so an instance
    // can carry its own.
    size = 20;
}

// Applies to the language in use at this moment only: the component then removes itself, not its
// game object, and a later change of language does not bring the size back.
void ResizeUIText::Start()
{
    using L = OrmelEngine::SystemLanguage;
    text = get_gameObject()->GetComponent<OrmelEngine::UI::Text>();
    const L current = LocalizationManager::get_UseLanguage();
    if (current == L::German || current == L::Korean || current == L::Japanese || current == L::Russian)
        brevix::NotNull(text)->set_fontSize(size);
    OrmelEngine::Object::Destroy(this);
}

void HardTextTrick::Start()
{
    myText = get_gameObject()->GetComponent<OrmelEngine::TextMesh>();
    // Disabling stops the canvas text from being drawn, while Update can still read the string it
    // holds.
    brevix::NotNull(syncText)->set_enabled(false);
}

void HardTextTrick::Update()
{
    brevix::NotNull(myText)->set_text(brevix::NotNull(syncText)->get_text());
}

// The flag belongs to the instance here, unlike the static one of UIUpdateText, and has to be set
// in Awake because Start decides by it.
void UpdateTextGUI::Awake()
{
    SyncText = LocalizationManager::get_UseLanguage() == OrmelEngine::SystemLanguage::Russian;
}

void UpdateTextGUI::Start()
{
    if (!SyncText)
    {
        OrmelEngine::Object::Destroy(this);
        return;
    }
    label = get_gameObject()->GetComponent<OrmelEngine::UI::Text>();
    text = brevix::NotNull(label)->get_text();
}

void UpdateTextGUI::Update()
{
    if (!SyncText)
        return;
    // Uses the same emptying step as UIUpdateText, with the text remembered in Start.
    brevix::NotNull(label)->set_text(brevix::EmptyString());
    label->set_text(text);
}

namespace localizedcomponents_detail
{
// Self has to offer all four methods. Renaming "OnLoadLanguage" here without changing HandlerOf
// would break the subscription.
template <class Self>
void DescribeSubscriber(brevix::ClassBuilder<Self>& d)
{
    using namespace brevix;
    d.template AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.template AddMethod<&Self::OnLoadLanguage>("OnLoadLanguage", kMethodPrivate);
    d.template AddMethod<&Self::Release>("Release", kMethodPrivate);
    d.template AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}

// Makes the attribute that names the component a class needs beside it; the descriptions below
// pass the type their Awake or Start fetches.
brevix::CustomAttribute Requires(brevix::Class* klass)
{
    return brevix::CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {klass}, {}};
}
} // namespace localizedcomponents_detail

BREVIX_DEFINE_CLASS(LocalizedText, OrmelEngine::BrevixBehaviour, kGameImage, "", "LocalizedText", brevix::kTypePublic)
{
    using Self = LocalizedText;
    d.AddAttribute(localizedcomponents_detail::Requires(OrmelEngine::TextMesh::StaticClass()));
    d.AddField("id", &Self::id);
    d.AddField("lt", &Self::lt, brevix::kFieldPrivate);
    d.AddField("text", &Self::text, brevix::kFieldPrivate);
    d.AddField("maxCharacters", &Self::maxCharacters);
    d.AddField("laidOutSize", &Self::laidOutSize, brevix::kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    localizedcomponents_detail::DescribeSubscriber(d);
}

BREVIX_DEFINE_CLASS(UITextLocalized, OrmelEngine::BrevixBehaviour, kGameImage, "", "UITextLocalized", brevix::kTypePublic)
{
    using Self = UITextLocalized;
    d.AddAttribute(localizedcomponents_detail::Requires(UILabel::StaticClass()));
    d.AddField("id", &Self::id);
    d.AddField("lt", &Self::lt, brevix::kFieldPrivate);
    // Nothing in this code assigns the secondary label, so it comes from the object's stored data;
    // without one, the Arabic branch ends early.
    d.AddField("secondaryText", &Self::secondaryText);
    d.AddField("text", &Self::text, brevix::kFieldPrivate);
    d.AddField("ArabicLength", &Self::ArabicLength);
    d.AddCtor<&Self::ctor>();
    localizedcomponents_detail::DescribeSubscriber(d);
}

BREVIX_DEFINE_CLASS(LocalizedAudio, OrmelEngine::BrevixBehaviour, kGameImage, "", "LocalizedAudio", brevix::kTypePublic)
{
    using Self = LocalizedAudio;
    d.AddAttribute(localizedcomponents_detail::Requires(OrmelEngine::AudioSource::StaticClass()));
    d.AddField("id", &Self::id);
    d.AddField("locAudio", &Self::locAudio, brevix::kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    localizedcomponents_detail::DescribeSubscriber(d);
}

BREVIX_DEFINE_CLASS(LocalizedMainTexture, OrmelEngine::BrevixBehaviour, kGameImage, "", "LocalizedMainTexture",
                    brevix::kTypePublic)
{
    using Self = LocalizedMainTexture;
    d.AddAttribute(localizedcomponents_detail::Requires(OrmelEngine::Renderer::StaticClass()));
    d.AddField("id", &Self::id);
    d.AddField("locText", &Self::locText, brevix::kFieldPrivate);
    d.AddField("mat", &Self::mat, brevix::kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    localizedcomponents_detail::DescribeSubscriber(d);
}

BREVIX_DEFINE_CLASS(ArabicLanguage, OrmelEngine::BrevixBehaviour, kGameImage, "", "ArabicLanguage", brevix::kTypePublic)
{
    using Self = ArabicLanguage;
    d.AddField("lt", &Self::lt, brevix::kFieldPrivate);
    d.AddField("text", &Self::text, brevix::kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(UIUpdateText, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIUpdateText", brevix::kTypePublic)
{
    using Self = UIUpdateText;
    d.AddAttribute(localizedcomponents_detail::Requires(UILabel::StaticClass()));
    d.AddStaticField("SyncText", &Self::SyncText);
    d.AddField("label", &Self::label, brevix::kFieldPrivate);
    d.AddField("text", &Self::text, brevix::kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", brevix::kMethodPrivate);
}
BREVIX_DEFINE_CLASS(LocalizedUIText, OrmelEngine::BrevixBehaviour, kGameImage, "", "LocalizedUIText", brevix::kTypePublic)
{
    using Self = LocalizedUIText;
    d.AddField("id", &Self::id);
    d.AddField("lt", &Self::lt, brevix::kFieldPrivate);
    d.AddField("text", &Self::text, brevix::kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    localizedcomponents_detail::DescribeSubscriber(d);
}

BREVIX_DEFINE_CLASS(ResizeUIText, OrmelEngine::BrevixBehaviour, kGameImage, "", "ResizeUIText", brevix::kTypePublic)
{
    using Self = ResizeUIText;
    d.AddAttribute(localizedcomponents_detail::Requires(OrmelEngine::UI::Text::StaticClass()));
    d.AddField("size", &Self::size);
    d.AddField("text", &Self::text, brevix::kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(HardTextTrick, OrmelEngine::BrevixBehaviour, kGameImage, "", "HardTextTrick", brevix::kTypePublic)
{
    using Self = HardTextTrick;
    d.AddAttribute(localizedcomponents_detail::Requires(OrmelEngine::TextMesh::StaticClass()));
    d.AddField("myText", &Self::myText, brevix::kFieldPrivate);
    // Refers to a text on another object and is not looked up in Start, so it has to be filled in
    // from outside.
    d.AddField("syncText", &Self::syncText);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(UpdateTextGUI, OrmelEngine::BrevixBehaviour, kGameImage, "", "UpdateTextGUI", brevix::kTypePublic)
{
    using Self = UpdateTextGUI;
    d.AddField("label", &Self::label, brevix::kFieldPrivate);
    d.AddField("text", &Self::text, brevix::kFieldPrivate);
    d.AddField("SyncText", &Self::SyncText, brevix::kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", brevix::kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", brevix::kMethodPrivate);
}
} // namespace Game
