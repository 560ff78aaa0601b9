/*
 * Turns an input into a reply string, hands it to the name picker or the version pop-up, and reads
 * the outcome back from those script objects. The low bit of the first byte chooses between
 * RunNames and RunVersion, which both fill one report. The picker, the pop-up and the built-in
 * list are kept between inputs, so a run first resets what an earlier one may have left: active
 * flags, words, the callback, the saved version and the static events in Web. Broken expectations,
 * logged errors and escaped exceptions all end up as the report's fault.
 */
#include "tests/fuzz/OnlinePopUpsHarness.h"

#include <algorithm>
#include <exception>

#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/PopUps.h"
#include "game/online/ToonUserName.h"
#include "game/online/VersionUpdate.h"
#include "game/online/Web.h"
#include "game/save/GhostPrefs.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "tests/fuzz/LogTally.h"

namespace
{
using Game::ToonUserName;
using Game::VersionUpdate;

// Longest reply in bytes, not counting the first byte of the input; what lies beyond is ignored.
constexpr size_t kMaxRead = 16 * 1024;

OrmelEngine::GameObject* NewObject(const char16_t* name)
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewString(name));
    return go;
}

// The game's own list, registered once a process.
void BuiltInList()
{
    // The instance ID is kept, not just a pointer, because looking it up tells whether the asset
    // still exists. If it is gone, a new one is made and registered.
    static int32_t made = 0;
    if (made != 0 && FindObjectByInstanceID(made) != nullptr)
        return;
    auto* asset = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    asset->AssignScriptText("<DATAPACKET><ROWDATA><ROW>Kiwi</ROW></ROWDATA></DATAPACKET>");
    made = asset->GetInstanceID();
    ResourceManager* resources = GetResourceManagerPtr();
    // An earlier entry under this name is removed first, so that a lookup finds the new asset.
    resources->m_Container.erase("displaynames");
    resources->m_Container.insert({"displaynames", PPtr<Object>(asset)});
}

// Made once a process; the script object lives as long as its native component.
ToonUserName* Picker()
{
    // The static pointer may be used only while the ID still finds a native component; after that
    // the picker is built anew.
    static int32_t made = 0;
    static ToonUserName* picker = nullptr;
    if (picker != nullptr && FindObjectByInstanceID(made) != nullptr)
        return picker;
    OrmelEngine::GameObject* root = NewObject(u"Picker");
    picker = root->AddComponent<ToonUserName>();
    picker->popUp = root->AddComponent<Game::UIPopUp>();
    picker->popUp->Center = NewObject(u"Center")->get_transform();
    picker->name1 = NewObject(u"Name1")->AddComponent<Game::UILabel>();
    picker->name2 = NewObject(u"Name2")->AddComponent<Game::UILabel>();
    picker->name3 = NewObject(u"Name3")->AddComponent<Game::UILabel>();
    made = picker->GetInstanceID();
    return picker;
}

VersionUpdate* VersionPopUp()
{
    static int32_t made = 0;
    static VersionUpdate* popUp = nullptr;
    if (popUp != nullptr && FindObjectByInstanceID(made) != nullptr)
        return popUp;
    // Under an inactive holder: the reply's outcome is the pop-up's own active flag, and its
    // show animation (which needs the scene's materials) does not run here.
    OrmelEngine::GameObject* holder = NewObject(u"Hub");
    holder->SetActive(false);
    OrmelEngine::GameObject* root = NewObject(u"Version");
    root->get_transform()->SetParent(holder->get_transform());
    popUp = root->AddComponent<VersionUpdate>();
    popUp->center = NewObject(u"Center");
    popUp->bg = NewObject(u"Backdrop");
    popUp->btnClose = NewObject(u"Close")->AddComponent<Game::BasicButton>();
    popUp->btnGetNewVersion = NewObject(u"Store")->AddComponent<Game::BasicButton>();
    // 1.5 is exact in binary floating point, so RunVersion can compare the saved value with ==.
    popUp->currentVersion = 1.5f;
    popUp->Setup();
    made = popUp->GetInstanceID();
    return popUp;
}

// Keeps the first fault and drops later ones, so the order of the checks decides which one is
// reported.
void Fault(OnlinePopUpsReport& report, const std::string& what)
{
    if (report.fault.empty())
        report.fault = what;
}

void RunNames(brevix::String* reply, OnlinePopUpsReport& report)
{
    BuiltInList();
    ToonUserName* picker = Picker();
    // Closed beforehand, so that finding it active afterwards shows that this reply opened it. The
    // words are cleared for the same reason.
    picker->get_gameObject()->SetActive(false);
    picker->Names->Clear();
    picker->Callback = nullptr;
    picker->ShowNames(reply);
    // No frame runs between two inputs: the pop-up's scale-in is dropped, not left to pile up.
    Tween::LeanTween::cancel(picker->popUp->Center->get_gameObject());
    for (int32_t i = 0; i < picker->Names->get_Count(); ++i)
    {
        brevix::String* word = picker->Names->get_Item(i);
        // The null test has to come before the length is read. Characters are looked at only in
        // words of a valid length; a tab, 0x09, lies below 0x20 and counts as a fault.
        if (word == nullptr || word->length < 1 || word->length > ToonUserName::kMaxWordLength)
            Fault(report, "a word of no or too many characters");
        else
            for (char16_t c : word->View())
                if (c < 0x20)
                    Fault(report, "a word with a control character");
        report.words.push_back(brevix::ToUtf8(word));
    }
    // No words at all is a fault too, since a reply without any must fall back to the game's list.
    if (report.words.empty() || report.words.size() > static_cast<size_t>(ToonUserName::kMaxWords))
        Fault(report, "a picker with " + std::to_string(report.words.size()) + " words");
    if (!picker->get_gameObject()->get_activeSelf())
        Fault(report, "the picker did not open");
    // The list's own words when it has some, else the game's.
    std::vector<std::string> expected{"Kiwi"};
    // Reads the reply a second time, apart from the picker, to learn what it should hold. The seed
    // "names" gives Brave, Turbo and Pim; "names_malformed" gives null, so Kiwi stays expected. An
    // empty list instead of null would end in a fault, as the picker must hold at least one word.
    if (brevix::List<brevix::String*>* read = ToonUserName::ReadWords(reply))
    {
        expected.clear();
        for (int32_t i = 0; i < read->get_Count(); ++i)
            expected.push_back(brevix::ToUtf8(read->get_Item(i)));
    }
    // Compares number, order and text, so a dropped, repeated or moved word is found.
    if (report.words != expected)
        Fault(report, "the picker's words are neither the list's nor, for a list without any, the game's");
    for (Game::UILabel* label : {picker->name1, picker->name2, picker->name3})
    {
        // Words come from the reply, so "[ff0000]Red[-]" has to appear as typed and not as
        // coloured text.
        if (label->get_supportEncoding())
            Fault(report, "a label that reads markup");
        // Any word of the list will do and labels may repeat one: with the single word Solo, all
        // three show it.
        if (std::find(report.words.begin(), report.words.end(), brevix::ToUtf8(label->get_text())) == report.words.end())
            Fault(report, "a label showing no word of the list");
    }
    // Both events were null when the run began, so a handler found here was added during it and
    // would still be there for later replies.
    if (Game::Web::GetNamesSuccess != nullptr || Game::Web::GetNamesFail != nullptr)
        Fault(report, "the picker left its events");
}

void RunVersion(brevix::String* reply, OnlinePopUpsReport& report)
{
    VersionUpdate* popUp = VersionPopUp();
    popUp->get_gameObject()->SetActive(false);
    // Set to 0 first, so a saved 1.5 can only come from this reply.
    Game::GhostPrefs::SetFloat(brevix::Intern(u"AppVersion"), 0.0f);
    popUp->VersionSuccess(reply);
    // This is the pop-up's own flag, which the inactive holder above it does not change.
    report.opened = popUp->get_gameObject()->get_activeSelf();
    const bool saved = Game::GhostPrefs::GetFloat(brevix::Intern(u"AppVersion"), 0.0f) == 1.5f;
    // Opening and saving must go together. A reply with version 2 opens the pop-up and leaves 1.5
    // saved; one with 1.5 leaves it closed and the saved value at 0.
    if (report.opened != saved)
        Fault(report, report.opened ? "opened without saving the build's version" : "saved without opening");
    if (Game::Web::GetVersionSuccess != nullptr || Game::Web::GetVersionFail != nullptr)
        Fault(report, "the version check left its events");
}
} // namespace

OnlinePopUpsReport RunOnlinePopUpsInput(const uint8_t* data, size_t size)
{
    OnlinePopUpsReport report;
    // Without a first byte there is nothing to choose by, and size - 1 below would wrap around.
    // The report comes back with no fault.
    if (size == 0)
        return report;
    const uint8_t head = data[0];
    // An input of one byte gives an empty reply; one of 20000 bytes is cut to 16384 after the
    // first.
    brevix::String* reply = brevix::NewStringUtf8(
        std::string(reinterpret_cast<const char*>(data) + 1, std::min<size_t>(size - 1, kMaxRead)));
    try
    {
        // Lives inside the try block, so an exception skips the look at logged errors, and the
        // exception is reported unless a fault was already noted.
        LogTally log;
        log.SuspendStackTraces(LogStackTraceProvider);
        // An input that ended in an exception may have left handlers behind; clearing them keeps
        // that from being blamed on this one.
        Game::Web::GetNamesSuccess = Game::Web::GetNamesFail = nullptr;
        Game::Web::GetVersionSuccess = Game::Web::GetVersionFail = nullptr;
        // Only the lowest bit counts: 0, 2 and 4 run the names, 1 and 3 the version.
        if ((head & 1) != 0)
            RunVersion(reply, report);
        else
            RunNames(reply, report);
        // Looked at last, so a wrong outcome is reported ahead of an error logged along the way.
        for (const std::string& error : log.Errors())
            Fault(report, "an error was logged: " + error);
    }
    catch (const brevix::ScriptException& e)
    {
        Fault(report, std::string("a script exception escaped: ") + e.what());
    }
    catch (const std::exception& e)
    {
        Fault(report, std::string("an exception escaped: ") + e.what());
    }
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> OnlinePopUpsSeeds()
{
    // Puts the choosing byte before the text, the layout that RunOnlinePopUpsInput takes apart.
    auto input = [](uint8_t head, const std::string& text) {
        std::vector<uint8_t> bytes{head};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    // 80 elements nested around a single x. The seed test expects the game's own list for it, not
    // the word x.
    std::string deep;
    for (int i = 0; i < 80; ++i)
        deep += "<a>";
    deep += "x";
    for (int i = 0; i < 80; ++i)
        deep += "</a>";
    // Kept small, since the corpus test replays every prefix and change: an oversized name
    // among many short ones (the cap on the number of words is the seed test's own input).
    std::string huge = "<DATAPACKET><ROWDATA><ROW>" + std::string(400, 'L') + "</ROW>";
    for (int i = 0; i < 40; ++i)
        huge += "<W>w" + std::to_string(i) + "</W>";
    huge += "</ROWDATA></DATAPACKET>";
    // The names are the keys the seed test looks up, so renaming one here drops its check there.
    // In "names_markup_and_controls" the word with a tab and the lone surrogate are left out,
    // while the markup and OK stay. The 1e999 of "version_huge" is beyond the largest double,
    // about 1.8e308.
    return {
        {"names", input(0, "<DATAPACKET><ROWDATA><ROW>Brave</ROW><ROW>Turbo</ROW><ROW>Pim</ROW></ROWDATA></DATAPACKET>")},
        {"names_one", input(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET><R><W>Solo</W></R></DATAPACKET>")},
        {"names_malformed", input(0, "<DATAPACKET><ROWDATA><ROW>Brave</ROW>")},
        {"names_no_datapacket", input(0, "<PACKET><ROWDATA><ROW>Brave</ROW></ROWDATA></PACKET>")},
        {"names_empty", input(0, "<DATAPACKET><ROWDATA><ROW></ROW><ROW> </ROW><ROW><X/></ROW></ROWDATA></DATAPACKET>")},
        {"names_deep", input(0, "<DATAPACKET>" + deep + "</DATAPACKET>")},
        {"names_huge", input(0, huge)},
        {"names_entities",
         input(0, "<!DOCTYPE DATAPACKET [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">"
                  "<!ENTITY c SYSTEM \"file:///etc/passwd\">]><DATAPACKET><R><W>&b;</W><W>&c;</W></R></DATAPACKET>")},
        {"names_markup_and_controls",
         input(0, "<DATAPACKET><R><W>[ff0000]Red[-]</W><W>Tab&#9;In</W><W>&#xD800;</W><W>OK</W></R></DATAPACKET>")},
        {"version_same", input(1, "{\"version\":1.5}")},
        {"version_other", input(1, "{\"version\":2}")},
        {"version_missing", input(1, "{\"success\":true}")},
        {"version_text", input(1, "{\"version\":\"1.5\"}")},
        {"version_huge", input(1, "{\"version\":1e999}")},
        {"version_not_json", input(1, "<DATAPACKET/>")},
    };
}
