#pragma once
// A small static text table beside the localisation manager: the tab-separated text resource
// "ZizediRurLanguages", one column per language or context (named in its first line, column 0
// holding the text identifiers) and one row per line, the first line included. A caller picks a
// language column and a context column with Setup, then fetches texts by identifier: "@" in a
// language cell takes the caller's value, the context cell comes as stored, and an identifier
// the table lacks shows as "?_" and the identifier. Identifiers compare exactly, a carriage
// return before a line feed included.
//
// Misuse raises what the class library raises: a missing resource a null reference, a line with
// more cells than the first line, or a lookup before Setup, an argument out of range.
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/IMGUI/GUIStyle.h"

namespace Game
{
struct PpLanguage : OrmelEngine::BrevixBehaviour
{
    static brevix::String* data;
    static brevix::Array<brevix::String*>* columnsFirstLine;
    static brevix::List<brevix::List<brevix::String*>*>* cells;
    static int32_t idxIdLanguage;
    static int32_t idxIdLanguageContext;
    static brevix::String* languageId;

    // Loads the table from its resource.
    static void Init();
    // Reads the table from its text, as Init does with the resource's.
    static void Read(brevix::String* text);
    static void Setup(brevix::String* language, brevix::String* context);
    static brevix::String* Get(brevix::String* id, brevix::String* replace, bool context);
    static brevix::String* Get(brevix::String* id) { return Get(id, brevix::EmptyString(), false); }
    static brevix::String* Get(brevix::String* id, bool context) { return Get(id, brevix::EmptyString(), context); }
    static brevix::String* Get(brevix::String* id, brevix::String* replace) { return Get(id, replace, false); }
    // The text as the content's text and the context as its tooltip.
    static OrmelEngine::GUIContent* GetGUI(brevix::String* id, brevix::String* replace);
    static OrmelEngine::GUIContent* GetGUI(brevix::String* id) { return GetGUI(id, brevix::EmptyString()); }
    BREVIX_CLASS(PpLanguage)
};
} // namespace Game
