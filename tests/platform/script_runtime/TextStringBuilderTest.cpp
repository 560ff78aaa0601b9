// System.Text.StringBuilder: appending every kind of value, editing in place, length and
// capacity, and a buffer that lives through collections.
#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/StringBuilder.h"
#include "tests/platform/script_runtime/TextTestSupport.h"

namespace ttext {
using namespace brevix;

// Drives StringBuilder through chained appends, edits in place, changes of length and capacity,
// and garbage collections, comparing the text after each stage. Mutating calls return the builder,
// so the chains work on one object and each step sees the result of the one before. Range checks
// depend on the length at that moment, so the failing calls have to stay after the edits that set
// it. The last test makes the same kind of calls through Method descriptions.
TEST(StringBuilder, AppendsEveryKindOfValue) {
    StringBuilder* sb = StringBuilder::New(1);
    sb->Append(S(u"a"))->Append(u'b')->Append(-3)->Append(2.5f)->Append(0.1)->Append(true);
    sb->Append(u'x', 3)->Append(static_cast<Object*>(BoxValue<int64_t>(7)))->Append(static_cast<Object*>(nullptr));
    sb->Append(static_cast<String*>(nullptr))->Append(u"|lit")->AppendLine()->AppendLine(S(u"end"));
    sb->AppendFormat(S(u"{0:F1}/{1}"), BoxValue(1.25), S(u"z"));
    EXPECT_EQ(V(sb->ToString()), u"ab-32.50.1Truexxx7|lit\nend\n1.3/z");
    EXPECT_EQ(sb->get_Length(), static_cast<int32_t>(sb->View().size()));
    EXPECT_GE(sb->get_Capacity(), sb->get_Length());
    EXPECT_RAISES(ArgumentOutOfRangeException, sb->Append(u'x', -1));
    EXPECT_RAISES(FormatException, sb->AppendFormat(S(u"{1}"), BoxValue(1)));
}

TEST(StringBuilder, EditsInPlace) {
    StringBuilder* sb = StringBuilder::New(S(u"hello world"));
    // The object expression is evaluated before the arguments, so get_Length sees 14 characters,
    // after the first Insert. Inserting at the length is valid and appends.
    sb->Insert(0, S(u">> "))->Insert(sb->get_Length(), u'!');
    EXPECT_EQ(V(sb->ToString()), u">> hello world!");
    // Removing three characters leaves "hello world!", then each o becomes 0 and each l becomes L.
    sb->Remove(0, 3)->Replace(S(u"o"), S(u"0"))->Replace(u'l', u'L');
    EXPECT_EQ(V(sb->ToString()), u"heLL0 w0rLd!");
    // A null replacement deletes the matches, which leaves ten characters. The limits tested below
    // rely on that: Insert at 11 and Remove(8, 3) both reach one past the end.
    sb->Replace(S(u"LL"), nullptr);
    EXPECT_EQ(V(sb->ToString()), u"he0 w0rLd!");
    EXPECT_EQ(V(sb->ToString(4, 4)), u"w0rL");
    sb->set_Chars(0, u'H');
    EXPECT_EQ(sb->get_Chars(0), u'H');

    EXPECT_RAISES(ArgumentOutOfRangeException, sb->Insert(11, S(u"x")));
    EXPECT_RAISES(ArgumentOutOfRangeException, sb->Remove(8, 3));
    EXPECT_RAISES(ArgumentOutOfRangeException, sb->Remove(-1, 1));
    EXPECT_RAISES(ArgumentException, sb->Replace(S(u""), S(u"x")));
    EXPECT_RAISES(ArgumentNullException, sb->Replace(nullptr, S(u"x")));
    // Reading at a bad index raises a different exception from writing at one.
    EXPECT_RAISES(IndexOutOfRangeException, sb->get_Chars(10));
    EXPECT_RAISES(ArgumentOutOfRangeException, sb->set_Chars(-1, u'x'));
    EXPECT_RAISES(ArgumentOutOfRangeException, sb->ToString(8, 3));
}

TEST(StringBuilder, LengthAndCapacity) {
    StringBuilder* sb = StringBuilder::New(S(u"abcdef"));
    sb->set_Length(3);
    EXPECT_EQ(V(sb->ToString()), u"abc");
    sb->set_Length(5);  // grows with nulls
    // The explicit count of 5 keeps the two trailing nulls in the expected text.
    EXPECT_EQ(V(sb->ToString()), std::u16string(u"abc\0\0", 5));
    sb->set_Capacity(40);
    EXPECT_EQ(sb->get_Capacity(), 40);
    EXPECT_EQ(V(sb->ToString()), std::u16string(u"abc\0\0", 5));
    // Capacity may not drop below the current length, which is 5 here.
    EXPECT_RAISES(ArgumentOutOfRangeException, sb->set_Capacity(4));
    EXPECT_RAISES(ArgumentOutOfRangeException, sb->set_Length(-1));
    EXPECT_EQ(sb->Clear()->get_Length(), 0);
    // Compares pointers: an empty builder answers with the shared empty string.
    EXPECT_EQ(sb->ToString(), EmptyString());
    EXPECT_RAISES(ArgumentOutOfRangeException, StringBuilder::New(-1));
}

TEST(StringBuilder, BufferLivesThroughCollections) {
    // The buffer is a script array in a field: collections between appends must keep it.
    StringBuilder* sb = StringBuilder::New(0);
    std::u16string expected;
    for (int i = 0; i < 3000; ++i) {
        // Starting from capacity 0, the buffer has to be replaced by larger ones as text arrives,
        // with six collections falling between appends.
        sb->Append(i)->Append(u',');
        expected += Utf8ToUtf16(std::to_string(i)) + u",";
        if (i % 500 == 0) Collect();
    }
    Collect();
    EXPECT_EQ(sb->View(), expected);
}

TEST(StringBuilder, ScriptsReachItThroughItsDescription) {
    Class* k = FindClass("System.Text", "StringBuilder");
    ASSERT_EQ(k, StringBuilder::StaticClass());
    // Allocation and construction are separate steps here: the object exists first, then the
    // constructor is invoked on it as an instance method.
    Object* sb = NewObject(k);
    const Method* ctor = FindMethod(k, ".ctor", {String::StaticClass()});
    ASSERT_NE(ctor, nullptr);
    void* ctorArgs[] = {S(u"n=")};
    InvokeChecked(ctor, sb, ctorArgs);
    const Method* appendInt = FindMethod(k, "Append", {ClassOf<int32_t>()});
    const Method* appendChar = FindMethod(k, "Append", {ClassOf<char16_t>()});
    ASSERT_TRUE(appendInt && appendChar);
    int32_t n = 42;
    char16_t c = u';';
    void* intArgs[] = {&n};
    void* charArgs[] = {&c};
    EXPECT_EQ(InvokeChecked(appendInt, sb, intArgs), sb);  // Append returns the builder
    InvokeChecked(appendChar, sb, charArgs);
    EXPECT_EQ(V(ObjectToString(sb)), u"n=42;");
    int32_t bad = -1;
    void* badArgs[] = {&bad};
    std::string raised;
    InvokeChecked(FindMethod(k, "set_Length", {ClassOf<int32_t>()}), sb, badArgs, &raised);
    EXPECT_EQ(raised, NameOf<ArgumentOutOfRangeException>());
}

} // namespace ttext
