/*
 * Fetches a list of words as XML, lets three labels step through it and stores the joined words as
 * the user's name. SelectUserName subscribes to the two static Web events and starts the request;
 * success and failure both end in ShowNames, which fills Names, falls back to the built-in list if
 * it must, and opens the pop-up. The arrow handlers then move one index each through Names, and
 * OnNameSelected saves the result and runs the stored callback through Finish. Open and NameChosen
 * cover a scene without a picker, sharing the static pending callback.
 */
#include "game/online/ToonUserName.h"

#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/online/UserInfo.h"
#include "game/online/Web.h"
#include "game/save/GhostPrefs.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/script_runtime/corlib/Xml/XmlDocument.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
brevix::Action* ToonUserName::pending = nullptr;
brevix::String* ToonUserName::chosenName = nullptr;

namespace toonusername_detail
{
bool IsSpace(char16_t c)
{
    // Just these four characters are trimmed. Other Unicode spaces, such as the no-break space,
    // count as part of the word.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsControl(char16_t c)
{
    // Covers both control ranges, 0x00 to 0x1F and 0x7F to 0x9F. Tab and line breaks belong here
    // too, so they are trimmed at the ends of a word but reject it when they stand inside.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// The word as shown, or null when it is not kept: empty, too long, with a control character
// or a surrogate without its partner.
brevix::String* Word(brevix::String* text)
{
    if (text == nullptr)
        return nullptr;
    std::u16string_view view = text->View();
    // Trimming comes before the length test, so surrounding blanks do not count: "  Turbo " is
    // kept as "Turbo", and a text of blanks alone becomes empty and is refused.
    while (!view.empty() && IsSpace(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsSpace(view.back()))
        view.remove_suffix(1);
    // The length is counted in UTF-16 units, so a character stored as a surrogate pair uses two of
    // the twenty.
    if (view.empty() || view.size() > static_cast<size_t>(ToonUserName::kMaxWordLength))
        return nullptr;
    for (size_t i = 0; i < view.size(); ++i)
    {
        const char16_t c = view[i];
        if (IsControl(c))
            return nullptr;
        if (c >= 0xD800 && c <= 0xDBFF)
        {
            // A high surrogate must be followed at once by a low one. The bounds test comes first,
            // so a word ending in a high surrogate is refused without reading past its end.
            if (i + 1 >= view.size() || view[i + 1] < 0xDC00 || view[i + 1] > 0xDFFF)
                return nullptr;
            // Steps over the partner just checked; otherwise the next round would take it for a
            // lone low surrogate and refuse a valid word.
            ++i;
        }
        else if (c >= 0xDC00 && c <= 0xDFFF)
            return nullptr;
    }
    return brevix::NewString(view);
}

// The word nodes of a list text loaded into `doc`: the child nodes of the first child of the
// root "DATAPACKET". Null when the text is no such list; why goes to `problem`.
brevix::XmlNodeList* WordNodes(brevix::XmlDocument* doc, brevix::String* xml, std::string& problem)
{
    if (xml == nullptr || xml->length == 0)
    {
        problem = "it is empty";
        return nullptr;
    }
    try
    {
        doc->LoadXml(xml);
    }
    catch (const brevix::ScriptException& failure)
    {
        // Only malformed XML counts as an unreadable list. Any other script exception is passed on
        // to the caller.
        if (!brevix::IsInstanceOf(failure.object(), brevix::XmlException::StaticClass()))
            throw;
        problem = brevix::ToUtf8(failure.object()->get_Message());
        return nullptr;
    }
    brevix::XmlNode* root = doc->get_Item(brevix::Intern(u"DATAPACKET"));
    if (root == nullptr)
    {
        problem = "it has no DATAPACKET";
        return nullptr;
    }
    // Only the first child of the root is looked into. If it holds three nodes, those three are
    // the words; anything in a second child is not read.
    brevix::XmlNode* first = root->get_FirstChild();
    if (first == nullptr)
    {
        problem = "its DATAPACKET is empty";
        return nullptr;
    }
    return first->get_ChildNodes();
}

// Appends the kept words of the nodes, while the list holds fewer than the cap; the count
// appended.
int32_t AppendWords(brevix::XmlNodeList* nodes, brevix::List<brevix::String*>* words)
{
    int32_t added = 0;
    // A null node list gives 0, which lets ReadWords pass the result of WordNodes straight in.
    for (int32_t i = 0; nodes != nullptr && i < nodes->get_Count(); ++i)
    {
        // The cap applies to the list as a whole, including words it held before the call: with
        // 498 present, two more are taken. Refused words use up no room, and repeated words are
        // kept.
        if (words->get_Count() >= ToonUserName::kMaxWords)
            break;
        brevix::String* word = Word(nodes->Item(i)->get_InnerText());
        if (word == nullptr)
            continue;
        words->Add(word);
        ++added;
    }
    return added;
}

brevix::String* BuiltInList()
{
    // Returns null when the resource is missing, which ShowNames reports in the log.
    auto* asset = OrmelEngine::Resources::Load<OrmelEngine::TextAsset>(brevix::Intern(u"DisplayNames"));
    return asset != nullptr ? asset->get_text() : nullptr;
}

void EmptyEvents()
{
    // Drops every subscriber of both events, not just this picker's. A later answer then no longer
    // reaches ShowNames, and the next SelectUserName does not stack a second handler on the first.
    Web::GetNamesSuccess = nullptr;
    Web::GetNamesFail = nullptr;
}

void Show(UILabel* label, brevix::String* word)
{
    // Markup is turned off before the text is set, so the word is not taken as markup even for a
    // moment. A label that is not wired up raises here.
    brevix::NotNull(label)->set_supportEncoding(false);
    label->set_text(word);
}
} // namespace toonusername_detail

void ToonUserName::ctor()
{
    BrevixBehaviour::ctor();
    doc = brevix::XmlDocument::Create();
    Names = brevix::List<brevix::String*>::Create();
}

// With a picker the callback goes to the instance and pending is left alone. Without one, pending
// holds a single callback, so a second call replaces the first.
void ToonUserName::Open(ToonUserName* picker, brevix::Action* callback)
{
    if (OrmelEngine::Object::op_Implicit(picker))
    {
        picker->SelectUserName(callback);
        return;
    }
    pending = callback;
}

void ToonUserName::NameChosen(brevix::String* name)
{
    chosenName = name;
    brevix::Action* callback = pending;
    // With nothing waiting, only chosenName is updated and the saved flag is not touched.
    if (callback == nullptr)
        return;
    // Cleared before the call, so the callback runs once, and a new one that it may register
    // through Open is not wiped afterwards.
    pending = nullptr;
    GhostPrefs::SetInt(brevix::Intern(u"ToonUserName"), 1);
    callback->Invoke();
}

void ToonUserName::SelectUserName(brevix::Action* callback)
{
    // The handlers are found by name, so "ShowNames" and "FailNames" must match the names
    // registered at the end, each with one parameter.
    Subscribe(Web::GetNamesSuccess, Handler<WebEvent>(StaticClass(), this, "ShowNames", 1));
    Subscribe(Web::GetNamesFail, Handler<WebEvent>(StaticClass(), this, "FailNames", 1));
    Callback = callback;
    UIManager::Loader(true);
    Web::GetToonNames();
}

// Works on a document and a list of its own, so it needs no picker and changes none of the
// picker's words. The reason for a failure is dropped; the caller sees just null.
brevix::List<brevix::String*>* ToonUserName::ReadWords(brevix::String* xml)
{
    std::string problem;
    brevix::List<brevix::String*>* words = brevix::List<brevix::String*>::Create();
    toonusername_detail::AppendWords(toonusername_detail::WordNodes(brevix::XmlDocument::Create(), xml, problem), words);
    return words->get_Count() > 0 ? words : nullptr;
}

// Loads the text and appends its words to Names, using problem as the success flag: it stays empty
// when at least one word was added. On failure the reason is logged and the words already in Names
// stay.
bool ToonUserName::TakeWords(brevix::String* xml)
{
    std::string problem;
    // OnNameSelected drops the document, so a picker that is used again needs a new one.
    if (doc == nullptr)
        doc = brevix::XmlDocument::Create();
    if (Names == nullptr)
        Names = brevix::List<brevix::String*>::Create();
    nodeList = toonusername_detail::WordNodes(doc, xml, problem);
    // The null test comes first so that the reason WordNodes has already written is not replaced
    // by this one.
    if (nodeList != nullptr && toonusername_detail::AppendWords(nodeList, Names) == 0)
        problem = "it holds no word";
    if (problem.empty())
        return true;
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("The display names cannot be read: " + problem));
    return false;
}

void ToonUserName::ShowNames(brevix::String* xml)
{
    toonusername_detail::EmptyEvents();
    // A failed read matters only when Names is empty. Words left from an earlier answer are good
    // enough, and the built-in list is then not loaded.
    if (!TakeWords(xml) && Names->get_Count() == 0)
    {
        brevix::String* builtIn = toonusername_detail::BuiltInList();
        // FailNames hands over the game's own list: it is not read twice.
        if (builtIn == nullptr)
            OrmelEngine::Debug::Log(brevix::Intern(u"The game's own display names are missing"));
        else if (xml == nullptr || builtIn->View() != xml->View())
            TakeWords(builtIn);
    }
    const int32_t count = Names->get_Count();
    if (count == 0)
    {
        // Nothing to pick from: nothing is stored, so the next start asks again.
        UIManager::Loader(false);
        Finish();
        return;
    }
    // The upper bound is excluded, so the results run from 0 to count - 1 and can index Names
    // directly. The three draws are independent and may pick the same word.
    indexName1 = OrmelEngine::Random::Range(0, count);
    indexName2 = OrmelEngine::Random::Range(0, count);
    indexName3 = OrmelEngine::Random::Range(0, count);
    toonusername_detail::Show(name1, Names->get_Item(indexName1));
    toonusername_detail::Show(name2, Names->get_Item(indexName2));
    toonusername_detail::Show(name3, Names->get_Item(indexName3));
    brevix::NotNull(popUp)->Show(0.0f);
    UIManager::Loader(false);
}

void ToonUserName::FailNames(brevix::String* error)
{
    (void)error;
    // ShowNames empties the events again, which changes nothing. The error text is not used: the
    // built-in list simply takes the place of the service's answer.
    toonusername_detail::EmptyEvents();
    ShowNames(toonusername_detail::BuiltInList());
}

// Moves one label's index by one word and wraps at both ends; only the sign of by matters. With 5
// words, up from 4 gives 0 and down from 0 gives 4. The index is a reference, so the picker's
// field itself changes.
void ToonUserName::Step(int32_t& index, UILabel* label, int32_t by)
{
    const int32_t count = Names != nullptr ? Names->get_Count() : 0;
    // Nothing to step through, as after OnNameSelected has emptied the list.
    if (count == 0)
        return;
    if (by > 0)
        index = index + 1 >= count ? 0 : index + 1;
    else
        index = index <= 0 ? count - 1 : index - 1;
    // An index a shorter list left behind still names a word.
    if (index >= count)
        index = count - 1;
    toonusername_detail::Show(label, Names->get_Item(index));
}

void ToonUserName::UpNames1() { Step(indexName1, name1, 1); }
void ToonUserName::DownNames1() { Step(indexName1, name1, -1); }
void ToonUserName::UpNames2() { Step(indexName2, name2, 1); }
void ToonUserName::DownNames2() { Step(indexName2, name2, -1); }
void ToonUserName::UpNames3() { Step(indexName3, name3, 1); }
void ToonUserName::DownNames3() { Step(indexName3, name3, -1); }

// Builds the name from the texts on the labels, not from the indexes, so "Big", "Red" and "Fox"
// give "Big Red Fox". The name and the flag are stored before the callback runs, so it can rely on
// both.
void ToonUserName::OnNameSelected()
{
    brevix::String* space = brevix::Intern(u" ");
    brevix::String* name = brevix::Strings::Concat(
        brevix::Strings::Concat(brevix::NotNull(name1)->get_text(), space, brevix::NotNull(name2)->get_text()), space,
        brevix::NotNull(name3)->get_text());
    UserInfo::set_userName(name);
    chosenName = name;
    GhostPrefs::SetInt(brevix::Intern(u"ToonUserName"), 1);
    // Empties the list but keeps the object. Since TakeWords appends, words left here would mix
    // with those of the next request.
    Names->Clear();
    doc = nullptr;
    nodeList = nullptr;
    brevix::NotNull(popUp)->Hide();
    Finish();
}

void ToonUserName::Finish()
{
    // Taken out of the field before it is invoked: a second Finish does nothing, and a callback
    // that opens the picker again keeps the new callback it hands over.
    brevix::Action* callback = Callback;
    Callback = nullptr;
    if (callback != nullptr)
        callback->Invoke();
}

BREVIX_DEFINE_CLASS(ToonUserName, OrmelEngine::BrevixBehaviour, kGameImage, "", "ToonUserName", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = ToonUserName;
    d.AddStaticField("pending", &Self::pending, kFieldPrivate);
    d.AddStaticField("chosenName", &Self::chosenName);
    StoredField(d.AddField("name1", &Self::name1));
    StoredField(d.AddField("name2", &Self::name2));
    StoredField(d.AddField("name3", &Self::name3));
    StoredField(d.AddField("popUp", &Self::popUp));
    d.AddField("doc", &Self::doc, kFieldPrivate);
    d.AddField("nodeList", &Self::nodeList, kFieldPrivate);
    d.AddField("Names", &Self::Names);
    d.AddField("Callback", &Self::Callback);
    d.AddField("indexName1", &Self::indexName1);
    d.AddField("indexName2", &Self::indexName2);
    d.AddField("indexName3", &Self::indexName3);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Open>("Open", kMethodPublic, {"picker", "callback"});
    d.AddMethod<&Self::NameChosen>("NameChosen", kMethodPublic, {"name"});
    d.AddMethod<&Self::SelectUserName>("SelectUserName", kMethodPublic, {"callback"});
    d.AddMethod<&Self::ShowNames>("ShowNames", kMethodPublic, {"xml"});
    d.AddMethod<&Self::FailNames>("FailNames", kMethodPublic, {"error"});
    d.AddMethod<&Self::UpNames1>("UpNames1");
    d.AddMethod<&Self::DownNames1>("DownNames1");
    d.AddMethod<&Self::UpNames2>("UpNames2");
    d.AddMethod<&Self::DownNames2>("DownNames2");
    d.AddMethod<&Self::UpNames3>("UpNames3");
    d.AddMethod<&Self::DownNames3>("DownNames3");
    d.AddMethod<&Self::OnNameSelected>("OnNameSelected");
    d.AddMethod<&Self::ReadWords>("ReadWords", kMethodPublic, {"xml"});
}
} // namespace Game
