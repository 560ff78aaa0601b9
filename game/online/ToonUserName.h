#pragma once
// The display-name picker of players who are not signed in to the game service: three words
// from the display-name service's list (or, when the service fails or its list has no words,
// the list the game carries, the text resource "DisplayNames"), each stepped through the list
// with its arrows, joined by single spaces into the saved "UserName" on confirming.
//
// Words are outside text: each is shown as plain text (markup off), trimmed, and kept only
// when it holds 1 to kMaxWordLength characters and no control character; at most kMaxWords
// are read from a list. With no word at all the picker does not open: it stores nothing,
// hides the loading indicator and runs the callback, and the next start asks again.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace brevix
{
struct XmlDocument;
struct XmlNodeList;
} // namespace brevix

namespace Game
{
struct UILabel;
struct UIPopUp;

struct ToonUserName : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kMaxWords = 500;
    static constexpr int32_t kMaxWordLength = 20;

    // In a scene without a picker the callback waits here until NameChosen.
    static brevix::Action* pending;
    // The name chosen last.
    static brevix::String* chosenName;

    UILabel* name1;
    UILabel* name2;
    UILabel* name3;
    UIPopUp* popUp;
    brevix::XmlDocument* doc;
    brevix::XmlNodeList* nodeList;
    brevix::List<brevix::String*>* Names;
    brevix::Action* Callback;
    int32_t indexName1;
    int32_t indexName2;
    int32_t indexName3;

    void ctor();

    // The main UI's entry: the scene's picker asks for the words; without one (a scene built
    // without it) the callback waits in `pending`.
    static void Open(ToonUserName* picker, brevix::Action* callback);
    // A choice made without a picker: "ToonUserName" 1 and the pending callback, once.
    static void NameChosen(brevix::String* name);

    // Asks the display-name service for the words. The callback is kept and the loading
    // indicator shown before the request starts: without a client its failure, and so the
    // picker, comes inside the request's call.
    void SelectUserName(brevix::Action* callback);
    void ShowNames(brevix::String* xml);
    void FailNames(brevix::String* error);
    void UpNames1();
    void DownNames1();
    void UpNames2();
    void DownNames2();
    void UpNames3();
    void DownNames3();
    void OnNameSelected();

    // The words of a list text in list order, or null when the text is not a list (not XML,
    // no root "DATAPACKET", no first child) or holds no word that is kept.
    static brevix::List<brevix::String*>* ReadWords(brevix::String* xml);
    BREVIX_CLASS(ToonUserName)

private:
    // Appends the list's words to Names; false when it gave none.
    bool TakeWords(brevix::String* xml);
    void Step(int32_t& index, UILabel* label, int32_t by);
    void Finish();
};
} // namespace Game
