/*
 * Shapes Arabic text for display by handing the work to the ArabicShaping helpers together with
 * this namespace's own letter table, joining rules and two switches. A call enters at ArabicFixer,
 * passes through ArabicFixerTool, which adds the rules and the current switches, and comes back as
 * a new text from the helper. The rules reach the letter table through a function that builds the
 * table on the first conversion. The switches are static, so one caller's choice holds for every
 * later Fix and FixLine. The rest describes the classes and two letter enums to the script
 * runtime.
 */
#include "game/framework/OrmelArabicSupport.h"

#include "game/GameScripts.h"
#include "game/framework/ArabicFixerSteps.h"

namespace Game::OrmelArabicSupport
{
namespace
{
// A plain function, so that its address can stand in the constant rules below. It asks for the
// table on each call, which lets the rules exist before any table has been made.
int32_t ConvertWithShortTable(int32_t code) { return ArabicTable::get_ArabicMapper()->Convert(code); }

// Alef, alef with madda, with hamza above and below, dal, thal, reh, zain, waw and alef
// maksura.
constexpr char16_t kRightJoiningOfShortTable[] = u"\uFE8D\uFE81\uFE83\uFE87\uFEA9\uFEAB\uFEAD\uFEAF\uFEED\uFEEF";

// Pairs the conversion with the letters that join only to the letter before them. The list above
// holds isolated presentation forms, for example U+FE8D for alef and not the base letter U+0627,
// so a letter added there must be given in that form too.
const ArabicShaping::ShapingRules kShortTableRules = {&ConvertWithShortTable, kRightJoiningOfShortTable, false};
} // namespace

// Static although the constructor fills it: all tables share one list, and it stays null until the
// first ArabicTable is constructed.
brevix::List<ArabicMapping*>* ArabicTable::mapList = nullptr;
ArabicTable* ArabicTable::arabicMapper = nullptr;
// At the start vowel marks are shown and Hindu digits are off; each switch keeps its last setting
// until ArabicFixer changes it.
bool ArabicFixerTool::showTashkeel = true;
bool ArabicFixerTool::useHinduNumbers = false;

void ArabicMapping::ctor(int32_t from, int32_t to)
{
    this->from = from;
    this->to = to;
}

void ArabicTable::ctor()
{
    // Replaces the shared list, so constructing a second table would swap the mappings under the
    // first one as well.
    mapList = ArabicShaping::MakeMapList<ArabicMapping>(false);
}

ArabicTable* ArabicTable::get_ArabicMapper()
{
    // The first call builds the table and with it the mapping list; later calls return the same
    // object.
    if (arabicMapper == nullptr)
        arabicMapper = NewObject<ArabicTable>();
    return arabicMapper;
}

int32_t ArabicTable::Convert(int32_t toBeConverted)
{
    // Reads the static list and not a member, so a table must have been constructed first. Going
    // through get_ArabicMapper guarantees that.
    return ArabicShaping::ConvertBy(mapList, toBeConverted);
}

// One removed mark with its position, the element of the list that RemoveTashkeel and
// ReturnTashkeel exchange.
void TashkeelLocation::ctor(char16_t tashkeel, int32_t position)
{
    this->tashkeel = tashkeel;
    this->position = position;
}

brevix::String* ArabicFixerTool::Fix(brevix::String* str)
{
    // The switches are read at the time of the call: HideTashkeel affects the next Fix, while
    // texts already returned stay as they were.
    return ArabicShaping::FixText(str, kShortTableRules, showTashkeel, useHinduNumbers);
}

brevix::String* ArabicFixerTool::FixLine(brevix::String* str)
{
    return ArabicShaping::FixOneLine(str, kShortTableRules, showTashkeel, useHinduNumbers);
}

// The caller supplies the list that receives the marks, and hands that same list to ReturnTashkeel
// to put them back.
brevix::String* ArabicFixerTool::RemoveTashkeel(brevix::String* str, brevix::List<TashkeelLocation*>* tashkeelLocation)
{
    return ArabicShaping::RemoveTashkeelInto(str, tashkeelLocation);
}

brevix::Array<char16_t>* ArabicFixerTool::ReturnTashkeel(brevix::Array<char16_t>* letters,
                                                         brevix::List<TashkeelLocation*>* tashkeelLocation)
{
    return ArabicShaping::ReturnTashkeelFrom(letters, tashkeelLocation);
}

bool ArabicFixerTool::IsIgnoredCharacter(char16_t ch) { return ArabicShaping::IsIgnoredCharacter(ch); }

// This test and the two below share TestLetter and differ only in the predicate given as its
// template argument. They use the same rules as Fix, so that their answers agree with the shaping.
bool ArabicFixerTool::IsMiddleLetter(brevix::Array<char16_t>* letters, int32_t index)
{
    return ArabicShaping::TestLetter<&ArabicShaping::IsMiddleLetter>(letters, index, kShortTableRules);
}

bool ArabicFixerTool::IsFinishingLetter(brevix::Array<char16_t>* letters, int32_t index)
{
    return ArabicShaping::TestLetter<&ArabicShaping::IsFinishingLetter>(letters, index, kShortTableRules);
}

bool ArabicFixerTool::IsLeadingLetter(brevix::Array<char16_t>* letters, int32_t index)
{
    return ArabicShaping::TestLetter<&ArabicShaping::IsLeadingLetter>(letters, index, kShortTableRules);
}

// The public entry: ArabicFixerTool is registered as not public, so other script images come
// through here.
brevix::String* ArabicFixer::Fix(brevix::String* str) { return ArabicFixerTool::Fix(str); }
void ArabicFixer::ShowTashkeel() { ArabicFixerTool::showTashkeel = true; }
void ArabicFixer::HideTashkeel() { ArabicFixerTool::showTashkeel = false; }
void ArabicFixer::UseHinduNumbers() { ArabicFixerTool::useHinduNumbers = true; }
void ArabicFixer::UseDefaultNumbers() { ArabicFixerTool::useHinduNumbers = false; }

// The names in these descriptions are what the script side sees. They are plain strings, so
// renaming a C++ member does not change them.
BREVIX_DEFINE_CLASS(ArabicMapping, brevix::Object, kGameImage, "OrmelArabicSupport", "ArabicMapping",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("from", &ArabicMapping::from);
    d.AddField("to", &ArabicMapping::to);
    d.AddCtor<&ArabicMapping::ctor>(kMethodPublic, {"from", "to"});
}

BREVIX_DEFINE_CLASS(ArabicTable, brevix::Object, kGameImage, "OrmelArabicSupport", "ArabicTable",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("mapList", &ArabicTable::mapList, kFieldPrivate);
    d.AddStaticField("arabicMapper", &ArabicTable::arabicMapper, kFieldPrivate);
    // Registered private, which leaves get_ArabicMapper as the public way to a table for scripts.
    d.AddCtor<&ArabicTable::ctor>(kMethodPrivate);
    d.AddMethod<&ArabicTable::get_ArabicMapper>("get_ArabicMapper", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&ArabicTable::Convert>("Convert", kMethodPublic, {"toBeConverted"});
}

BREVIX_DEFINE_CLASS(TashkeelLocation, brevix::Object, kGameImage, "OrmelArabicSupport", "TashkeelLocation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("tashkeel", &TashkeelLocation::tashkeel);
    d.AddField("position", &TashkeelLocation::position);
    d.AddCtor<&TashkeelLocation::ctor>(kMethodPublic, {"tashkeel", "position"});
}

// The type is not public and its members have assembly access, so they are meant for scripts of
// the same image only.
BREVIX_DEFINE_CLASS(ArabicFixerTool, brevix::Object, kGameImage, "OrmelArabicSupport", "ArabicFixerTool",
                    brevix::kTypeNotPublic)
{
    using namespace brevix;
    typedef ArabicFixerTool Self;
    d.AddStaticField("showTashkeel", &Self::showTashkeel, kFieldAssembly);
    d.AddStaticField("useHinduNumbers", &Self::useHinduNumbers, kFieldAssembly);
    d.AddMethod<&Self::Fix>("Fix", kMethodAssembly, {"str"});
    d.AddMethod<&Self::FixLine>("FixLine", kMethodAssembly, {"str"});
    d.AddMethod<&Self::RemoveTashkeel>("RemoveTashkeel", kMethodAssembly, {"str", "tashkeelLocation"});
    d.AddMethod<&Self::ReturnTashkeel>("ReturnTashkeel", kMethodAssembly, {"letters", "tashkeelLocation"});
    d.AddMethod<&Self::IsIgnoredCharacter>("IsIgnoredCharacter", kMethodAssembly, {"ch"});
    d.AddMethod<&Self::IsMiddleLetter>("IsMiddleLetter", kMethodAssembly, {"letters", "index"});
    d.AddMethod<&Self::IsFinishingLetter>("IsFinishingLetter", kMethodAssembly, {"letters", "index"});
    d.AddMethod<&Self::IsLeadingLetter>("IsLeadingLetter", kMethodAssembly, {"letters", "index"});
}

BREVIX_DEFINE_CLASS(ArabicFixer, brevix::Object, kGameImage, "OrmelArabicSupport", "ArabicFixer",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&ArabicFixer::Fix>("Fix", kMethodPublic, {"str"});
    d.AddMethod<&ArabicFixer::ShowTashkeel>("ShowTashkeel", kMethodPublic);
    d.AddMethod<&ArabicFixer::HideTashkeel>("HideTashkeel", kMethodPublic);
    d.AddMethod<&ArabicFixer::UseHinduNumbers>("UseHinduNumbers", kMethodPublic);
    d.AddMethod<&ArabicFixer::UseDefaultNumbers>("UseDefaultNumbers", kMethodPublic);
}
} // namespace Game::OrmelArabicSupport

BREVIX_DEFINE_ENUM(Game::OrmelArabicSupport::GeneralArabicLetters, Game::kGameImage, "OrmelArabicSupport",
                   "GeneralArabicLetters")
{
// Expands once for each row of the letter list. The row's last column is pasted onto
// ORMEL_ARABIC_IN_SECOND_ to pick the macro that decides what becomes of the entry; the from and
// to columns are not used here.
#define ORMEL_GENERAL_VALUE(general, isolated, from, to, libraries) \
    ORMEL_ARABIC_IN_SECOND_##libraries(                                \
        BREVIX_ENUM_VALUE(Game::OrmelArabicSupport::GeneralArabicLetters, general);)
    ORMEL_ARABIC_LETTERS(ORMEL_GENERAL_VALUE)
#undef ORMEL_GENERAL_VALUE
}

BREVIX_DEFINE_ENUM(Game::OrmelArabicSupport::IsolatedArabicLetters, Game::kGameImage, "OrmelArabicSupport",
                   "IsolatedArabicLetters")
{
// Walks the same rows with the same selection but takes the second column, so both enums follow
// one list and a new letter is entered only there.
#define ORMEL_ISOLATED_VALUE(general, isolated, from, to, libraries) \
    ORMEL_ARABIC_IN_SECOND_##libraries(                                \
        BREVIX_ENUM_VALUE(Game::OrmelArabicSupport::IsolatedArabicLetters, isolated);)
    ORMEL_ARABIC_LETTERS(ORMEL_ISOLATED_VALUE)
#undef ORMEL_ISOLATED_VALUE
}
