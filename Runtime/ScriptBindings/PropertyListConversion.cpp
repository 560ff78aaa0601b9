/*
 * Converts values between script objects and the platform's property lists, in both directions.
 * Towards the platform, one dispatcher picks a conversion by the object's class and recurses
 * through dictionaries and lists with a depth count; towards scripts, two functions call each
 * other for nested values. Entries that have no counterpart are dropped from their collection,
 * while unsupported types raise a script exception. Nothing is kept between calls.
 */
#include "Runtime/ScriptBindings/PropertyListConversion.h"

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingExceptions.h"
#include "platform/script_runtime/corlib/Collections/ArrayList.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "platform/script_runtime/corlib/System/DateTime.h"

namespace property_list_conversion_detail
{
// Ticks (100 ns from year 1) of the platform's reference date, 2001-01-01 00:00:00 UTC.
const int64_t kReferenceDateTicks = 631139040000000000;
// One tick is 100 ns, so a second has 10,000,000 of them. It is a double because the platform
// counts dates in fractional seconds.
const double kTicksPerSecond = 1e7;

// Marked as never returning, which lets the converters end in this call without a return value.
[[noreturn]] void RaiseInvalid()
{
    RaiseOrmelException("Invalid key/value type.");
}

// Every element of a script enumerable, boxed, in order.
std::vector<brevix::Object*> Elements(brevix::Object* enumerable)
{
    // The whole enumeration is finished before any element is converted, and callers can look at
    // the first element and the count in advance.
    std::vector<brevix::Object*> elements;
    brevix::ForEachInEnumerable(enumerable, [&](brevix::Object* element) { elements.push_back(element); });
    return elements;
}

// Declared ahead because the dictionary and list conversions below call it for their elements, and
// it calls them in turn.
std::optional<apple::PropertyListValue> ToPlatform(brevix::Object* value, int depth);

// Nesting counts every dictionary and list on the way down, so a collection that holds itself
// ends at the limit instead of recursing without end.
apple::PropertyListValue DictionaryToPlatform(brevix::Object* dictionary, int depth)
{
    // The outermost collection has depth 0, so the limit itself is the first depth refused.
    if (depth >= apple::kPropertyListMaxDepth)
        RaiseInvalid();
    apple::PropertyListValue converted = apple::PropertyListValue::MakeDictionary();
    for (brevix::Object* current : Elements(dictionary))
    {
        // Compares the exact class, since the unboxed data is read as a DictionaryEntry next. A
        // dictionary that enumerates its pairs as another type is refused.
        if (current == nullptr || current->klass != brevix::DictionaryEntry::StaticClass())
            RaiseInvalid();
        const auto* entry = static_cast<const brevix::DictionaryEntry*>(brevix::Unbox(current));
        if (entry->_key == nullptr || entry->_key->klass != brevix::ClassOf<brevix::String*>())
            RaiseInvalid();
        // A null value gives no element and its key is left out: {"a": 1, "b": null} converts to a
        // dictionary holding only "a". The key has been checked by then, so a bad key raises even
        // beside a null value.
        std::optional<apple::PropertyListValue> element = ToPlatform(entry->_value, depth + 1);
        if (element.has_value())
            converted.Set(brevix::ToUtf8(static_cast<brevix::String*>(entry->_key)), std::move(*element));
    }
    return converted;
}

apple::PropertyListValue ListToPlatform(brevix::Object* list, int depth)
{
    if (depth >= apple::kPropertyListMaxDepth)
        RaiseInvalid();
    const std::vector<brevix::Object*> elements = Elements(list);
    brevix::Class* byteClass = brevix::ClassOf<uint8_t>();
    // The first element decides the form. Bytes 1 and 2 become two bytes of data; byte 1 followed
    // by int 2 is refused; int 1 followed by a byte goes the array way and is refused there, as a
    // byte alone has no conversion. An empty list becomes an empty array.
    if (!elements.empty() && elements[0] != nullptr && elements[0]->klass == byteClass)
    {
        std::vector<uint8_t> bytes;
        bytes.reserve(elements.size());
        for (brevix::Object* element : elements)
        {
            if (element == nullptr || element->klass != byteClass)
                RaiseInvalid();
            bytes.push_back(*static_cast<uint8_t*>(brevix::Unbox(element)));
        }
        return apple::PropertyListValue::MakeData(std::move(bytes));
    }
    apple::PropertyListValue converted = apple::PropertyListValue::MakeArray();
    // Nulls are dropped and later items move up, so [1, null, 3] becomes [1, 3] and positions may
    // differ from the script's list.
    for (brevix::Object* element : elements)
    {
        std::optional<apple::PropertyListValue> item = ToPlatform(element, depth + 1);
        if (item.has_value())
            converted.elements.push_back(std::move(*item));
    }
    return converted;
}

std::optional<apple::PropertyListValue> ToPlatform(brevix::Object* value, int depth)
{
    using apple::PropertyListValue;
    if (value == nullptr)
        return std::nullopt;
    brevix::Class* klass = value->klass;
    // Tested before the list case, so an object that is both is converted as a dictionary.
    if (brevix::IsInstanceOf(value, brevix::IDictionary::StaticClass()))
        return DictionaryToPlatform(value, depth);
    if (brevix::IsInstanceOf(value, brevix::IList::StaticClass()))
        return ListToPlatform(value, depth);
    if (klass == brevix::ClassOf<brevix::String*>())
        return PropertyListValue::MakeString(brevix::ToUtf8(static_cast<brevix::String*>(value)));
    // Unboxing below makes sense only for value types, so any other reference type has to be
    // turned away first.
    if (!klass->valueType)
        RaiseInvalid();
    void* data = brevix::Unbox(value);
    if (klass == brevix::ClassOf<brevix::DateTime>())
    {
        // Made universal first, because the reference date is in UTC. A time 1.5 seconds after it
        // lies 15,000,000 ticks further on and gives 1.5.
        const int64_t ticks = static_cast<brevix::DateTime*>(data)->ToUniversalTime().get_Ticks();
        return PropertyListValue::MakeDate(static_cast<double>(ticks - kReferenceDateTicks) / kTicksPerSecond);
    }
    // The number tests match exact classes and keep the width and kind, so the way back can box
    // the same type. Types without a test, such as short or unsigned int, reach the exception at
    // the end.
    if (klass == brevix::ClassOf<int32_t>())
        return PropertyListValue::MakeInt(*static_cast<int32_t*>(data));
    if (klass == brevix::ClassOf<int64_t>())
        return PropertyListValue::MakeInteger(*static_cast<int64_t*>(data));
    if (klass == brevix::ClassOf<float>())
        return PropertyListValue::MakeFloat(*static_cast<float*>(data));
    if (klass == brevix::ClassOf<double>())
        return PropertyListValue::MakeDouble(*static_cast<double*>(data));
    if (klass == brevix::ClassOf<bool>())
        return PropertyListValue::MakeBool(*static_cast<bool*>(data));
    RaiseInvalid();
}

// Seconds since the reference date as a DateTime; a date that no DateTime can hold (or no
// number at all) is refused rather than converted with an overflow.
brevix::Object* DateToScript(double seconds)
{
    const double ticks = std::trunc(seconds * kTicksPerSecond);
    const double lowest = -static_cast<double>(kReferenceDateTicks);
    const double highest = static_cast<double>(brevix::DateTime::MaxTicks - kReferenceDateTicks);
    // The negated form also refuses NaN. The test must precede the cast to an integer, which is
    // undefined for a double out of range.
    if (!(ticks >= lowest && ticks <= highest))
        RaiseInvalid();
    int64_t total = static_cast<int64_t>(ticks) + kReferenceDateTicks;
    // The bound as a double can round above the last tick.
    if (total > brevix::DateTime::MaxTicks)
        total = brevix::DateTime::MaxTicks;
    return brevix::BoxValue(brevix::DateTime::FromTicks(total));
}

brevix::Object* NumberToScript(const apple::PropertyListValue& value)
{
    // For a number, the text holds a type letter that picks the boxed type. Under "c" any integer
    // other than zero becomes true. An unknown letter gives null, which the collection conversions
    // leave out.
    const std::string& code = value.text;
    if (code == "c")
        return brevix::BoxValue(value.integer != 0);
    if (code == "d")
        return brevix::BoxValue(value.number);
    if (code == "f")
        return brevix::BoxValue(static_cast<float>(value.number));
    if (code == "i")
        return brevix::BoxValue(static_cast<int32_t>(value.integer));
    if (code == "q")
        return brevix::BoxValue(value.integer);
    return nullptr;
}
} // namespace property_list_conversion_detail

// Requires a dictionary at the top and raises on null, unlike ScriptValueToPlatform, which answers
// null with no value.
apple::PropertyListValue HashtableToDictionary(brevix::Object* dictionary)
{
    if (dictionary == nullptr || !brevix::IsInstanceOf(dictionary, brevix::IDictionary::StaticClass()))
        property_list_conversion_detail::RaiseInvalid();
    return property_list_conversion_detail::DictionaryToPlatform(dictionary, 0);
}

std::optional<apple::PropertyListValue> ScriptValueToPlatform(brevix::Object* value)
{
    return property_list_conversion_detail::ToPlatform(value, 0);
}

brevix::Hashtable* DictionaryToHashtable(const apple::PropertyListValue& dictionary)
{
    if (dictionary.kind != apple::PropertyListValue::Kind::Dictionary)
        property_list_conversion_detail::RaiseInvalid();
    brevix::Hashtable* table = brevix::Hashtable::Create();
    for (const auto& [key, value] : dictionary.entries)
    {
        brevix::Object* converted = PlatformValueToScript(value);
        // Skips the key when its value has no script form, so the table can hold fewer entries
        // than the source.
        if (converted != nullptr)
            table->Add(brevix::NewStringUtf8(key), converted);
    }
    return table;
}

brevix::Object* PlatformValueToScript(const apple::PropertyListValue& value)
{
    using Kind = apple::PropertyListValue::Kind;
    switch (value.kind)
    {
    case Kind::Dictionary:
        return DictionaryToHashtable(value);
    case Kind::Array:
    {
        // The element count is only the starting capacity; elements that convert to null are not
        // added.
        brevix::ArrayList* list = brevix::ArrayList::Create(static_cast<int32_t>(value.elements.size()));
        for (const apple::PropertyListValue& element : value.elements)
            if (brevix::Object* converted = PlatformValueToScript(element))
                list->Add(converted);
        return list;
    }
    case Kind::String:
        return brevix::NewStringUtf8(value.text);
    case Kind::Data:
    {
        // Data becomes a list of boxed bytes, the form that ListToPlatform turns back into data as
        // long as it is not empty.
        brevix::ArrayList* list = brevix::ArrayList::Create(static_cast<int32_t>(value.data.size()));
        for (uint8_t byte : value.data)
            list->Add(brevix::BoxValue(byte));
        return list;
    }
    case Kind::Date:
        return property_list_conversion_detail::DateToScript(value.number);
    case Kind::Number:
        return property_list_conversion_detail::NumberToScript(value);
    // Leaves the switch for the exception below, so a value of unknown kind fails the whole
    // conversion, even when nested.
    case Kind::Other:
        break;
    }
    property_list_conversion_detail::RaiseInvalid();
}
