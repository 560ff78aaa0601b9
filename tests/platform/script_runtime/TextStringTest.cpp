// System.String: construction, comparison, building, ordinal search, the editing members
// and Split, from C++ and through the class's description.
#include <vector>

#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "tests/platform/script_runtime/TextTestSupport.h"

namespace ttext {
using namespace brevix;

namespace {
// Calls the Strings functions directly and compares results by content, or by pointer where the
// same object must come back. Chars and Texts build the script arrays passed in, and Pieces copies
// a returned array into standard strings so that whole results compare with ==. Failing calls are
// paired with valid ones at the same limits, which fixes where each range ends. The later tests
// add collections during a large Split and calls through the class description, where a string
// argument is passed as the object and a number by its address.
Array<char16_t>* Chars(std::u16string_view text) {
    auto* a = NewArray<char16_t>(text.size());
    std::copy(text.begin(), text.end(), a->data());
    return a;
}

Array<String*>* Texts(std::initializer_list<const char16_t*> texts) {
    auto* a = NewArray<String*>(texts.size());
    size_t i = 0;
    // Null entries stay null, so that tests can show how a missing string is treated.
    for (const char16_t* t : texts) (*a)[i++] = t ? S(t) : nullptr;
    return a;
}

std::vector<std::u16string> Pieces(Array<String*>* a) {
    std::vector<std::u16string> out;
    for (String* s : *a) out.push_back(V(s));
    return out;
}

using Pieces_ = std::vector<std::u16string>;
} // namespace

TEST(StringMembers, Construction) {
    EXPECT_EQ(V(Strings::New(u'x', 3)), u"xxx");
    // A pointer comparison: a count of zero gives the shared empty string.
    EXPECT_EQ(Strings::New(u'x', 0), EmptyString());
    EXPECT_EQ(V(Strings::New(Chars(u"abcd"))), u"abcd");
    EXPECT_EQ(V(Strings::New(Chars(u"abcd"), 1, 2)), u"bc");
    // The cast selects the overload for a whole array, where null yields an empty text. The
    // overload with a range raises for null instead, even for the range 0, 0.
    EXPECT_EQ(V(Strings::New(static_cast<Array<char16_t>*>(nullptr))), u"");
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::New(u'x', -1));
    // Start 2 plus count 3 reaches 5 in an array of 4.
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::New(Chars(u"abcd"), 2, 3));
    EXPECT_RAISES(ArgumentNullException, Strings::New(nullptr, 0, 0));
    Array<char16_t>* chars = Strings::ToCharArray(S(u"hey"));
    EXPECT_EQ(std::u16string(chars->data(), chars->Count()), u"hey");
    EXPECT_EQ(Strings::ToCharArray(S(u"hey"), 1, 2)->Count(), 2);
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::ToCharArray(S(u"hey"), 2, 2));
    EXPECT_TRUE(Strings::IsNullOrEmpty(nullptr));
    EXPECT_TRUE(Strings::IsNullOrEmpty(S(u"")));
    EXPECT_FALSE(Strings::IsNullOrEmpty(S(u" ")));
}

TEST(StringMembers, OrdinalAndCultureComparison) {
    EXPECT_TRUE(Strings::Equals(S(u"ab"), S(u"ab")));
    EXPECT_FALSE(Strings::Equals(S(u"ab"), S(u"aB")));
    EXPECT_FALSE(Strings::Equals(S(u"ab"), nullptr));
    EXPECT_TRUE(Strings::Equals(nullptr, nullptr));
    // Ordinal comparison returns the difference of the first units that differ, here 97 - 66 = 31.
    // When one text is a prefix of the other it is the difference in length, 2 - 3 = -1.
    EXPECT_EQ(Strings::CompareOrdinal(S(u"a"), S(u"B")), u'a' - u'B');
    EXPECT_EQ(Strings::CompareOrdinal(S(u"ab"), S(u"abc")), -1);
    // Null sorts before the empty string. Just the sign is checked, as the size carries no meaning
    // here.
    EXPECT_LT(Strings::CompareOrdinal(nullptr, S(u"")), 0);
    // The invariant culture orders letters alphabetically before case, and lower case
    // before upper case.
    EXPECT_EQ(Strings::Compare(S(u"a"), S(u"B")), -1);
    EXPECT_EQ(Strings::Compare(S(u"a"), S(u"A")), -1);
    EXPECT_EQ(Strings::Compare(S(u"b"), S(u"A")), 1);
    EXPECT_EQ(Strings::Compare(S(u"Apple"), S(u"apple"), true), 0);
    EXPECT_NE(Strings::Compare(S(u"r\u00e9sum\u00e9"), S(u"resume"), true), 0);  // accents still count
    EXPECT_EQ(Strings::Compare(nullptr, S(u"a")), -1);
    EXPECT_EQ(Strings::Compare(S(u"a"), nullptr), 1);
    EXPECT_EQ(Strings::CompareTo(S(u"b"), S(u"a")), 1);
    // The first argument plays the part of the instance, so null there raises
    // NullReferenceException, whereas the static Compare above orders null first.
    EXPECT_RAISES(NullReferenceException, Strings::CompareTo(nullptr, S(u"a")));
}

TEST(StringMembers, ConcatAndJoin) {
    EXPECT_EQ(V(Strings::Concat(nullptr, S(u"a"))), u"a");
    EXPECT_EQ(V(Strings::Concat(S(u"a"), S(u"b"), S(u"c"), S(u"d"))), u"abcd");
    EXPECT_EQ(Strings::Concat(static_cast<String*>(nullptr), static_cast<String*>(nullptr)), EmptyString());
    // Boxed values are turned into text and null adds nothing, so 1 and 2.5 run together as
    // "12.5".
    EXPECT_EQ(V(Strings::Concat(BoxValue(1), BoxValue(2.5), nullptr)), u"12.5");
    EXPECT_EQ(V(Strings::Concat(Texts({u"x", nullptr, u"y"}))), u"xy");
    auto* objects = NewArray<Object*>(3);
    (*objects)[0] = S(u"n=");
    (*objects)[1] = BoxValue<int64_t>(-3);
    (*objects)[2] = BoxValue(true);
    EXPECT_EQ(V(Strings::Concat(objects)), u"n=-3True");
    // A null entry still takes its place between separators, so two of them remain. Concat above
    // simply skips it.
    EXPECT_EQ(V(Strings::Join(S(u", "), Texts({u"a", nullptr, u"c"}))), u"a, , c");
    EXPECT_EQ(V(Strings::Join(nullptr, Texts({u"a", u"b"}))), u"ab");
    EXPECT_EQ(V(Strings::Join(S(u"-"), Texts({u"a", u"b", u"c", u"d"}), 1, 2)), u"b-c");
    EXPECT_EQ(V(Strings::Join(S(u"+"), objects)), u"n=+-3+True");
    EXPECT_RAISES(ArgumentNullException, Strings::Join(S(u","), static_cast<Array<String*>*>(nullptr)));
    // Start 1 is the end of the one-entry array, so a count of 1 runs past it.
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Join(S(u","), Texts({u"a"}), 1, 1));
}

TEST(StringMembers, OrdinalSearch) {
    String* s = S(u"hello");
    struct Case {
        int32_t found;
        int32_t expected;
    };
    // The searches run while this table is being built, and the loop below just compares numbers.
    // A forward range covers count units from start: 'o' at 4 is missed by range 0, 4. A backward
    // range counts down from start: 4, 4 covers indexes 4 to 1 and misses 'h' at 0. A string match
    // must lie wholly inside the range, so "lo" is not found in 1, 3.
    const Case cases[] = {
        {Strings::IndexOf(s, u'l'), 2},
        {Strings::IndexOf(s, u'l', 3), 3},
        {Strings::IndexOf(s, u'l', 4), -1},
        {Strings::IndexOf(s, u'o', 0, 4), -1},
        {Strings::IndexOf(s, u'o', 5), -1},
        {Strings::IndexOf(s, S(u"ll")), 2},
        {Strings::IndexOf(s, S(u"L")), -1},
        {Strings::IndexOf(s, S(u"")), 0},
        {Strings::IndexOf(s, S(u""), 3), 3},
        {Strings::IndexOf(s, S(u"lo"), 1, 3), -1},
        {Strings::LastIndexOf(s, u'l'), 3},
        {Strings::LastIndexOf(s, u'l', 2), 2},
        {Strings::LastIndexOf(s, u'l', 1), -1},
        {Strings::LastIndexOf(s, u'h', 4, 4), -1},
        {Strings::LastIndexOf(S(u""), u'a'), -1},
        {Strings::LastIndexOf(s, S(u"l")), 3},
        {Strings::LastIndexOf(s, S(u"lo"), 4), 3},
        {Strings::LastIndexOf(s, S(u"he"), 4, 3), -1},
        {Strings::LastIndexOf(s, S(u"hello"), 5), 0},  // the end is a valid start
        {Strings::LastIndexOf(s, S(u""), 2), 2},
        {Strings::IndexOfAny(s, Chars(u"uol")), 2},
        {Strings::IndexOfAny(s, Chars(u"eo"), 2), 4},
        {Strings::IndexOfAny(s, Chars(u"o"), 0, 4), -1},
        {Strings::IndexOfAny(s, u"xyz"), -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;

    EXPECT_TRUE(Strings::Contains(s, S(u"ell")));
    EXPECT_FALSE(Strings::Contains(s, S(u"Ell")));
    EXPECT_TRUE(Strings::StartsWith(s, S(u"")));
    EXPECT_FALSE(Strings::StartsWith(s, S(u"He")));
    EXPECT_TRUE(Strings::EndsWith(s, S(u"llo")));
    EXPECT_FALSE(Strings::EndsWith(S(u"lo"), S(u"llo")));

    // The text has 5 units, so start 5 is a valid empty search and 6 is the first bad one.
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::IndexOf(s, u'x', 6));
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::IndexOf(s, u'x', -1));
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::IndexOf(s, u'x', 2, 4));
    // Searching backwards for a character, the start must be an actual index, so 5 is rejected.
    // The string form accepts 5 and rejects 6.
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::LastIndexOf(s, u'x', 5));
    // From index 2 going backwards there are just three positions, 2, 1 and 0, so a count of 4 is
    // too many.
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::LastIndexOf(s, u'x', 2, 4));
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::LastIndexOf(s, S(u"x"), 6));
    // Adding 1 to this start would overflow 32 bits, so the range check must hold without that
    // sum.
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::LastIndexOf(s, u'x', INT32_MAX));
    EXPECT_RAISES(ArgumentNullException, Strings::IndexOf(s, static_cast<String*>(nullptr)));
    EXPECT_RAISES(ArgumentNullException, Strings::IndexOfAny(s, static_cast<Array<char16_t>*>(nullptr)));
    EXPECT_RAISES(ArgumentNullException, Strings::Contains(s, nullptr));
    // A null text to search raises NullReferenceException, while a null thing to search for raises
    // ArgumentNullException.
    EXPECT_RAISES(NullReferenceException, Strings::IndexOf(nullptr, u'a'));
}

TEST(StringMembers, SubstringInsertRemove) {
    String* s = S(u"hello");
    EXPECT_EQ(V(Strings::Substring(s, 1)), u"ello");
    EXPECT_EQ(V(Strings::Substring(s, 1, 3)), u"ell");
    // Starting at the length is allowed and gives an empty text.
    EXPECT_EQ(V(Strings::Substring(s, 5)), u"");
    EXPECT_EQ(Strings::Substring(s, 0), s);  // unchanged strings come back as they are
    EXPECT_EQ(Strings::Substring(s, 0, 5), s);
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Substring(s, 6));
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Substring(s, -1));
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Substring(s, 2, 4));
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Substring(s, 2, -1));
    // The sum of start and length would wrap to a negative number, which a plain check against the
    // text's length would let through.
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Substring(s, INT32_MAX, 2));

    EXPECT_EQ(V(Strings::Insert(s, 5, S(u"!"))), u"hello!");
    EXPECT_EQ(V(Strings::Insert(s, 0, S(u">"))), u">hello");
    // Inserting nothing returns the same object, as does removing zero characters below.
    EXPECT_EQ(Strings::Insert(s, 2, S(u"")), s);
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Insert(s, 6, S(u"x")));
    EXPECT_RAISES(ArgumentNullException, Strings::Insert(s, 0, nullptr));

    EXPECT_EQ(V(Strings::Remove(s, 2)), u"he");
    EXPECT_EQ(V(Strings::Remove(s, 1, 3)), u"ho");
    EXPECT_EQ(Strings::Remove(s, 1, 0), s);
    // Here the start must lie before the end: 5 is refused, though Substring and Insert accept it.
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Remove(s, 5));
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Remove(s, 3, 3));
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Remove(s, -1, 1));
}

TEST(StringMembers, ReplacePadTrimAndCase) {
    String* s = S(u"a-b-c");
    EXPECT_EQ(V(Strings::Replace(s, u'-', u'+')), u"a+b+c");
    // No match means no copy: the original object comes back.
    EXPECT_EQ(Strings::Replace(s, u'x', u'y'), s);
    EXPECT_EQ(V(Strings::Replace(S(u"aaa"), S(u"aa"), S(u"b"))), u"ba");  // left to right, no overlaps
    // A null replacement deletes the matches, but a null or empty text to look for raises.
    EXPECT_EQ(V(Strings::Replace(s, S(u"-"), nullptr)), u"abc");
    // Inserted text is not scanned again; otherwise the dashes would keep growing.
    EXPECT_EQ(V(Strings::Replace(s, S(u"-"), S(u"--"))), u"a--b--c");
    EXPECT_EQ(Strings::Replace(s, S(u"x"), S(u"y")), s);
    EXPECT_RAISES(ArgumentException, Strings::Replace(s, S(u""), S(u"y")));
    EXPECT_RAISES(ArgumentNullException, Strings::Replace(s, nullptr, S(u"y")));

    EXPECT_EQ(V(Strings::PadLeft(S(u"ab"), 5)), u"   ab");
    EXPECT_EQ(V(Strings::PadRight(S(u"ab"), 5, u'.')), u"ab...");
    // A width below the current length, 2 against 5, is not an error and leaves the string as it
    // is. A negative width raises.
    EXPECT_EQ(Strings::PadLeft(s, 2), s);
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::PadLeft(s, -1));

    // Trimming knows Unicode spaces such as U+3000, and the space between the letters stays.
    EXPECT_EQ(V(Strings::Trim(S(u" \t a b \r\n\u3000"))), u"a b");
    EXPECT_EQ(V(Strings::Trim(S(u"xxaxx"), Chars(u"x"))), u"a");
    // A null set of characters means white space.
    EXPECT_EQ(V(Strings::Trim(S(u"  a  "), static_cast<Array<char16_t>*>(nullptr))), u"a");
    // The characters form a set, so their order does not matter and trimming stops at the first
    // one outside it.
    EXPECT_EQ(V(Strings::TrimStart(S(u"-=a=-"), u"=-")), u"a=-");
    EXPECT_EQ(V(Strings::TrimEnd(S(u"-=a=-"), Chars(u"-="))), u"-=a");
    EXPECT_EQ(V(Strings::Trim(S(u"   "))), u"");
    EXPECT_EQ(Strings::Trim(s), s);

    // Sharp s and dotless i have no single-unit capital here and stay, which keeps the length
    // unchanged.
    EXPECT_EQ(V(Strings::ToUpper(S(u"Stra\u00dfe \u00e4rger \u0131 \u03c3"))), u"STRA\u00dfE \u00c4RGER \u0131 \u03a3");
    EXPECT_EQ(V(Strings::ToLowerInvariant(S(u"\u00c4BC \u0130"))), u"\u00e4bc \u0130");
    // Letters beyond the first plane change case as whole code points.
    EXPECT_EQ(V(Strings::ToUpperInvariant(S(u"\U00010428x"))), u"\U00010400X");
    // U+10400 takes two units in UTF-16. Mapping each half alone would find no letter and change
    // nothing.
    EXPECT_EQ(V(Strings::ToLower(S(u"\U00010400"))), u"\U00010428");
    // The text is already in lower case, so the same object returns.
    EXPECT_EQ(Strings::ToLower(s), s);
}

TEST(StringMembers, Split) {
    struct Case {
        const char16_t* text;
        const char16_t* separators;
        int32_t count;
        StringSplitOptions options;
        Pieces_ expected;
    };
    const auto none = StringSplitOptions::None;
    const auto remove = StringSplitOptions::RemoveEmptyEntries;
    // The count limits the pieces and the last one takes the rest unsplit: "a,b,c" with 2 gives
    // "a" and "b,c", with 1 the whole text, with 0 no pieces. When empty pieces are removed they
    // do not use up the count, so ",a,,b," with 2 gives "a" and "b,", the final comma included.
    const Case cases[] = {
        {u"a,b,,c", u",", Strings::kAll, none, {u"a", u"b", u"", u"c"}},
        {u"a,b,,c", u",", Strings::kAll, remove, {u"a", u"b", u"c"}},
        {u"a,b;c", u",;", Strings::kAll, none, {u"a", u"b", u"c"}},
        {u",a,", u",", Strings::kAll, none, {u"", u"a", u""}},
        {u"a,b,c", u",", 2, none, {u"a", u"b,c"}},
        {u",a,,b,", u",", 2, remove, {u"a", u"b,"}},  // the rest starts at the next non-empty piece
        {u"a,b,c", u",", 1, none, {u"a,b,c"}},
        {u"a,b,c", u",", 0, none, {}},
        {u"a b\tc\n d", u"", Strings::kAll, remove, {u"a", u"b", u"c", u"d"}},
        {u"", u",", Strings::kAll, none, {u""}},
        {u"", u",", Strings::kAll, remove, {}},
        {u",,,", u",", Strings::kAll, remove, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(std::u16string_view(c.text)));
        EXPECT_EQ(Pieces(Strings::Split(S(c.text), c.separators, c.count, c.options)), c.expected);
        // The overload taking an array must give the same pieces as the one taking a literal; rows
        // without separators go through the literal alone.
        if (c.separators[0] != 0) {
            EXPECT_EQ(Pieces(Strings::Split(S(c.text), Chars(c.separators), c.count, c.options)), c.expected);
        }
    }
    // Separator strings are tried in their order at each position; empty ones never match.
    EXPECT_EQ(Pieces(Strings::Split(S(u"a--b-c"), Texts({u"--", u"-"}), remove)), (Pieces_{u"a", u"b", u"c"}));
    // With "-" listed first, the double dash matches twice and leaves an empty piece between. The
    // line above lists "--" first and splits there once.
    EXPECT_EQ(Pieces(Strings::Split(S(u"a--b"), Texts({u"-", u"--"}), none)), (Pieces_{u"a", u"", u"b"}));
    EXPECT_EQ(Pieces(Strings::Split(S(u"a b"), Texts({u"", nullptr}), none)), (Pieces_{u"a b"}));
    // A null array splits at white space, unlike the array above, whose entries can never match
    // and which leaves the text whole.
    EXPECT_EQ(Pieces(Strings::Split(S(u"a b"), static_cast<Array<String*>*>(nullptr), none)), (Pieces_{u"a", u"b"}));
    EXPECT_EQ(Pieces(Strings::Split(S(u"x::y::z"), Texts({u"::"}), 2, none)), (Pieces_{u"x", u"y::z"}));
    EXPECT_RAISES(ArgumentOutOfRangeException, Strings::Split(S(u"a"), Chars(u","), -1));
    EXPECT_RAISES(ArgumentException, Strings::Split(S(u"a"), Chars(u","), static_cast<StringSplitOptions>(4)));
}

TEST(StringMembers, SplitPiecesSurviveCollections) {
    // Many pieces force collections while the result fills; every piece must stay intact.
    std::u16string text;
    for (int i = 0; i < 20000; ++i) text += u"piece" + Utf8ToUtf16(std::to_string(i)) + u",";
    // Each piece ends with a comma, so the text has an empty piece at its end. Removing empty
    // entries makes the count 20000 and not 20001.
    Array<String*>* pieces = Strings::Split(S(text), u",", Strings::kAll, StringSplitOptions::RemoveEmptyEntries);
    Collect();
    ASSERT_EQ(pieces->Count(), 20000);
    // A step of 997 samples 21 pieces spread from index 0 to 19940.
    for (int i = 0; i < 20000; i += 997) EXPECT_EQ(ToUtf8((*pieces)[i]), "piece" + std::to_string(i));
}

TEST(StringMembers, TheDescriptionReachesTheOverloads) {
    Class* k = String::StaticClass();
    Class* chars = ArrayClassOf(ClassOf<char16_t>());
    String* s = S(u"one two");
    const Method* indexOfChar = FindMethod(k, "IndexOf", {ClassOf<char16_t>()});
    // The two IndexOf overloads share a name and a parameter count, so the parameter type has to
    // pick between them.
    const Method* indexOfString = FindMethod(k, "IndexOf", {k});
    ASSERT_TRUE(indexOfChar && indexOfString);
    char16_t t = u't';
    void* charArgs[] = {&t};
    void* stringArgs[] = {S(u"two")};
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(InvokeChecked(indexOfChar, s, charArgs))), 4);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(InvokeChecked(indexOfString, s, stringArgs))), 4);

    const Method* substring = FindMethod(k, "Substring", {ClassOf<int32_t>(), ClassOf<int32_t>()});
    ASSERT_NE(substring, nullptr);
    // Start 5 is valid in the 7-unit text, but 5 + 9 runs past its end.
    int32_t start = 5, length = 9;
    void* rangeArgs[] = {&start, &length};
    std::string raised;
    InvokeChecked(substring, s, rangeArgs, &raised);
    EXPECT_EQ(raised, NameOf<ArgumentOutOfRangeException>());

    // Strings are made by static constructors that return them.
    const Method* ctor = FindMethod(k, ".ctor", {ClassOf<char16_t>(), ClassOf<int32_t>()});
    ASSERT_NE(ctor, nullptr);
    EXPECT_TRUE(ctor->IsStatic());
    char16_t star = u'*';
    int32_t three = 3;
    void* ctorArgs[] = {&star, &three};
    // No instance is passed, and the new string is the return value, unlike StringBuilder, whose
    // constructor fills an object allocated beforehand.
    EXPECT_EQ(V(static_cast<String*>(InvokeChecked(ctor, nullptr, ctorArgs))), u"***");

    const Method* split = FindMethod(k, "Split", {chars, ClassOf<StringSplitOptions>()});
    ASSERT_NE(split, nullptr);
    StringSplitOptions options = StringSplitOptions::RemoveEmptyEntries;
    void* splitArgs[] = {Chars(u" "), &options};
    // The outer spaces and the double space give empty pieces, which are removed, leaving "a" and
    // "b".
    EXPECT_EQ(static_cast<Array<String*>*>(InvokeChecked(split, S(u" a  b "), splitArgs))->Count(), 2);

    // String.Empty is set when the class initialises.
    Field* empty = ClassFieldByName(k, "Empty");
    ASSERT_NE(empty, nullptr);
    // Must run before the static field is read, since that is when the field gets its value.
    RunClassInit(k);
    EXPECT_EQ(*static_cast<String**>(empty->staticAddress), EmptyString());
    EXPECT_TRUE(ObjectEquals(S(u"x"), S(u"x")));
    EXPECT_EQ(ObjectGetHashCode(S(u"x")), ObjectGetHashCode(S(u"x")));
    // The collections hash string keys without dispatch: the same value the method answers.
    for (const char16_t* text : {u"", u"x", u"key12345", u"\u00e9t\u00e9 \U0001F600"})
        EXPECT_EQ(Strings::GetHashCode(S(text)), ObjectGetHashCode(S(text)));
    // The same letters in another order must hash differently here, which a plain sum of units
    // would fail.
    EXPECT_NE(Strings::GetHashCode(S(u"ab")), Strings::GetHashCode(S(u"ba")));
}

} // namespace ttext
