#pragma once
// The script faces of the shaping passes (ArabicShaping.h) that both variants' ArabicFixerTool
// offer: over script strings, character arrays and lists of each variant's TashkeelLocation.
// A null text, array or list raises System.NullReferenceException; a letter index outside
// the array System.IndexOutOfRangeException.
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/ArabicShaping.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Collections/List.h"

namespace Game::ArabicShaping
{
inline brevix::String* FixText(brevix::String* str, const ShapingRules& rules, bool showTashkeel,
                               bool useHinduNumbers)
{
    return brevix::NewString(Fix(brevix::NotNull(str)->View(), rules, showTashkeel, useHinduNumbers));
}

inline brevix::String* FixOneLine(brevix::String* str, const ShapingRules& rules, bool showTashkeel,
                                  bool useHinduNumbers)
{
    return brevix::NewString(FixLine(brevix::NotNull(str)->View(), rules, showTashkeel, useHinduNumbers));
}

template <class Location>
brevix::String* RemoveTashkeelInto(brevix::String* str, brevix::List<Location*>* tashkeelLocation)
{
    std::vector<TashkeelMark> marks;
    std::u16string letters = RemoveTashkeel(brevix::NotNull(str)->View(), marks);
    brevix::NotNull(tashkeelLocation);
    for (const TashkeelMark& mark : marks)
    {
        Location* location = brevix::New<Location>();
        location->ctor(mark.tashkeel, mark.position);
        tashkeelLocation->Add(location);
    }
    return brevix::NewString(letters);
}

template <class Location>
brevix::Array<char16_t>* ReturnTashkeelFrom(brevix::Array<char16_t>* letters,
                                            brevix::List<Location*>* tashkeelLocation)
{
    brevix::NotNull(letters);
    std::vector<TashkeelMark> marks;
    for (int32_t i = 0; i < brevix::NotNull(tashkeelLocation)->get_Count(); ++i)
    {
        Location* location = brevix::NotNull(tashkeelLocation->get_Item(i));
        marks.push_back({location->tashkeel, location->position});
    }
    std::u16string result =
        ReturnTashkeel(std::u16string_view(letters->data(), letters->Count()), marks);
    brevix::Array<char16_t>* array = brevix::NewArray<char16_t>(result.size());
    std::copy(result.begin(), result.end(), array->data());
    return array;
}

// A library's letter table as its ArabicTable keeps it: the rows of kLetterRows it has, in order.
template <class Mapping>
brevix::List<Mapping*>* MakeMapList(bool firstLibrary)
{
    brevix::List<Mapping*>* mapList = brevix::List<Mapping*>::Create();
    for (const LetterRow& row : kLetterRows)
    {
        if (row.firstVariantOnly && !firstLibrary)
            continue;
        Mapping* mapping = brevix::New<Mapping>();
        mapping->ctor(row.from, row.to);
        mapList->Add(mapping);
    }
    return mapList;
}

// The `to` of the row whose `from` is the code, else the code.
template <class Mapping>
int32_t ConvertBy(brevix::List<Mapping*>* mapList, int32_t code)
{
    for (int32_t i = 0; i < brevix::NotNull(mapList)->get_Count(); ++i)
        if (mapList->get_Item(i)->from == code)
            return mapList->get_Item(i)->to;
    return code;
}

// One of the joining tests at index of the script's array.
template <bool (*Test)(const char16_t*, int32_t, int32_t, const ShapingRules&)>
bool TestLetter(brevix::Array<char16_t>* letters, int32_t index, const ShapingRules& rules)
{
    brevix::NotNull(letters);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(letters->Count()))
        brevix::RaiseIndexOutOfRange();
    return Test(letters->data(), letters->Count(), index, rules);
}
} // namespace Game::ArabicShaping
