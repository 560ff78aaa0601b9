/*
 * Turns a tab-separated text into columns of strings and answers lookups by the identifier in
 * column 0. Everything lives in statics, so one table and one language choice serve every caller.
 * Read has to come before Setup, because Setup resolves the column names against the first line
 * held at that moment, and a later Read leaves the two chosen indices as they were. Get then walks
 * column 0 and takes the cell at the same row of the chosen column.
 */
#include "game/framework/PpLanguage.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
brevix::String* PpLanguage::data = nullptr;
brevix::Array<brevix::String*>* PpLanguage::columnsFirstLine = nullptr;
// Addressed as cells[column][row], where the row is the line's number in the text. Read gives each
// column as many entries as there are lines, so a row found in column 0 is valid in the others.
brevix::List<brevix::List<brevix::String*>*>* PpLanguage::cells = nullptr;
// -1 means no column: the value before Setup and also after Setup is given a name the first line
// lacks.
int32_t PpLanguage::idxIdLanguage = -1;
int32_t PpLanguage::idxIdLanguageContext = -1;
brevix::String* PpLanguage::languageId = nullptr;

namespace pplanguage_detail
{
// The column's index among the first line's names; -1 when absent.
int32_t ColumnOf(brevix::String* name)
{
    brevix::Array<brevix::String*>* names = PpLanguage::columnsFirstLine;
    if (names == nullptr)
        return -1;
    // The scan stops at the first match, so of two columns with the same name the left one is
    // used.
    for (int32_t i = 0; i < static_cast<int32_t>(names->Count()); ++i)
        if (brevix::Strings::Equals((*names)[i], name))
            return i;
    return -1;
}

// list[index], raising what the class library's list raises outside it.
brevix::List<brevix::String*>* Column(int32_t index)
{
    // An index of -1 left by Setup is caught here, so an unknown language name surfaces at the
    // first successful identifier match and not in Setup itself.
    if (index < 0 || index >= PpLanguage::cells->get_Count())
        brevix::RaiseArgumentOutOfRange("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    return PpLanguage::cells->get_Item(index);
}
} // namespace pplanguage_detail

void PpLanguage::Init()
{
    auto* asset = OrmelEngine::Resources::Load<OrmelEngine::TextAsset>(brevix::Intern(u"ZizediRurLanguages"));
    // A missing asset raises before Read is entered, so the table loaded earlier stays as it was.
    Read(brevix::NotNull(asset)->get_text());
}

void PpLanguage::Read(brevix::String* text)
{
    data = text != nullptr ? text : brevix::EmptyString();
    brevix::Array<brevix::String*>* lines = brevix::Strings::Split(data, u"\n");
    if (lines->Count() > 0)
        columnsFirstLine = brevix::Strings::Split((*lines)[0], u"\t");
    if (columnsFirstLine == nullptr)
        columnsFirstLine = brevix::NewArray<brevix::String*>(0);
    cells = brevix::List<brevix::List<brevix::String*>*>::Create();
    // The columns are filled with empty strings up front because set_Item can only replace
    // existing entries. With 3 names and 5 lines this makes 3 lists of 5, and a line with two
    // cells leaves the third column empty at its row.
    for (int32_t c = 0; c < columnsFirstLine->Count(); ++c)
    {
        brevix::List<brevix::String*>* column = brevix::List<brevix::String*>::Create();
        for (int32_t r = 0; r < lines->Count(); ++r)
            column->Add(brevix::EmptyString());
        cells->Add(column);
    }
    for (int32_t r = 0; r < static_cast<int32_t>(lines->Count()); ++r)
    {
        brevix::Array<brevix::String*>* row = brevix::Strings::Split((*lines)[r], u"\t");
        for (int32_t j = 0; j < static_cast<int32_t>(row->Count()); ++j)
            pplanguage_detail::Column(j)->set_Item(r, (*row)[j]);
    }
}

void PpLanguage::Setup(brevix::String* language, brevix::String* context)
{
    languageId = language;
    idxIdLanguage = pplanguage_detail::ColumnOf(language);
    idxIdLanguageContext = pplanguage_detail::ColumnOf(context);
}

brevix::String* PpLanguage::Get(brevix::String* id, brevix::String* replace, bool context)
{
    brevix::String* at = brevix::Intern(u"@");
    brevix::String* with = replace != nullptr ? replace : brevix::EmptyString();
    if (cells != nullptr && cells->get_Count() > 0)
    {
        brevix::List<brevix::String*>* ids = cells->get_Item(0);
        for (int32_t r = 0; r < ids->get_Count(); ++r)
        {
            // Rows are tried from 0, so with repeated identifiers the first one wins, and the name
            // heading column 0 is itself a match.
            if (!brevix::Strings::Equals(ids->get_Item(r), id))
                continue;
            // The chosen column is touched only after a match. The context cell returns before any
            // replacement, while a language cell "Hi @" with "Bob" gives "Hi Bob".
            if (context)
                return pplanguage_detail::Column(idxIdLanguageContext)->get_Item(r);
            return brevix::Strings::Replace(pplanguage_detail::Column(idxIdLanguage)->get_Item(r), at, with);
        }
    }
    brevix::String* missing = brevix::Strings::Concat(brevix::Intern(u"?_"), id);
    // The replacement also reaches an "@" inside the identifier: "x@" with "5" gives "?_x5", but
    // stays "?_x@" when the context is asked for.
    return context ? missing : brevix::Strings::Replace(missing, at, with);
}

OrmelEngine::GUIContent* PpLanguage::GetGUI(brevix::String* id, brevix::String* replace)
{
    auto* content = brevix::New<OrmelEngine::GUIContent>();
    // Two separate lookups, so a known identifier needs both the language and the context column
    // to be resolved.
    content->ctor(Get(id, replace, false), Get(id, replace, true));
    return content;
}

BREVIX_DEFINE_CLASS(PpLanguage, OrmelEngine::BrevixBehaviour, kGameImage, "", "PpLanguage", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PpLanguage;
    d.AddStaticField("data", &Self::data);
    d.AddStaticField("columnsFirstLine", &Self::columnsFirstLine);
    d.AddStaticField("cells", &Self::cells);
    d.AddStaticField("idxIdLanguage", &Self::idxIdLanguage);
    d.AddStaticField("idxIdLanguageContext", &Self::idxIdLanguageContext);
    d.AddStaticField("languageId", &Self::languageId);
    d.AddMethod<&Self::Init>("Init", kMethodPublic);
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic, {"language", "context"});
    // The cast names one overload by its signature, since the address of an overloaded Get is
    // ambiguous as a template argument.
    d.AddMethod<static_cast<String* (*)(String*, String*, bool)>(&Self::Get)>("Get", kMethodPublic,
                                                                             {"id", "replace", "context"});
    d.AddMethod<static_cast<String* (*)(String*)>(&Self::Get)>("Get", kMethodPublic, {"id"});
    d.AddMethod<static_cast<String* (*)(String*, bool)>(&Self::Get)>("Get", kMethodPublic, {"id", "context"});
    d.AddMethod<static_cast<String* (*)(String*, String*)>(&Self::Get)>("Get", kMethodPublic, {"id", "replace"});
    d.AddMethod<static_cast<OrmelEngine::GUIContent* (*)(String*, String*)>(&Self::GetGUI)>("GetGUI", kMethodPublic,
                                                                                          {"id", "replace"});
    d.AddMethod<static_cast<OrmelEngine::GUIContent* (*)(String*)>(&Self::GetGUI)>("GetGUI", kMethodPublic, {"id"});
}
} // namespace Game
