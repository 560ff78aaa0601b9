// Composite formatting: String.Format items, alignment, numeric formats of boxed values,
// objects with formats of their own, and the malformed formats that must raise.
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "tests/platform/script_runtime/TestClasses.h"
#include "tests/platform/script_runtime/TextTestSupport.h"

namespace ttext {
using namespace brevix;

// A script class with a ToString(String) of its own, as value types of the engine have.
struct Temperature : Object {
    double degrees;
    // The cast drops the fraction, so 21.7 reads "21 deg".
    String* ToString() { return NewStringUtf8(std::to_string(static_cast<int>(degrees)) + " deg"); }
    // Returns the format it was handed in brackets, so the output shows exactly what the formatter
    // passed on.
    String* ToStringFormat(String* format) {
        return Strings::Concat(S(u"["), format, S(u"]"));
    }
    BREVIX_CLASS(Temperature)
};

BREVIX_DEFINE_CLASS(Temperature, Object, rtest::kImage, "Tests", "Temperature", kTypePublic) {
    d.AddField("degrees", &Temperature::degrees);
    d.AddMethod<&Temperature::ToString>("ToString", kMethodPublic | kMethodVirtual);
    // Registered as a second ToString. Formatting finds it under that name and parameter type, not
    // under its C++ name.
    d.AddMethod<&Temperature::ToStringFormat>("ToString", kMethodPublic, {"format"});
}

TEST(StringFormat, ItemsAlignmentAndNumericFormats) {
    struct Case {
        std::u16string_view format;
        std::u16string_view expected;
    };
    // Slot 3 is null on purpose: it prints as empty text, and with a width of 3 as three spaces.
    auto* args = NewArray<Object*>(6);
    (*args)[0] = BoxValue(3.14159);
    (*args)[1] = BoxValue<int32_t>(255);
    (*args)[2] = S(u"ab");
    (*args)[3] = nullptr;
    (*args)[4] = BoxValue(2.5f);
    (*args)[5] = BoxValue(true);
    // A positive width pads on the left and a negative one on the right. Doubled braces stand for
    // one literal brace, so "{{{1}}}" is a brace, the item and a brace. Spaces may follow the
    // index, as in "{1 ,4}", though not precede it, which the malformed list below checks.
    const Case cases[] = {
        {u"{1} + {1} = {2}", u"255 + 255 = ab"},
        {u"{2,5}|{2,-5}|", u"   ab|ab   |"},
        {u"{0:F2} {0:0.000}", u"3.14 3.142"},
        {u"{1:D5} {1:X} {1:x4} {1:N0}", u"00255 FF 00ff 255"},
        {u"{4:0.00} {4:P0} {4,10:E1}", u"2.50 250 %   2.5E+000"},
        {u"[{3}] [{3,3}]", u"[] [   ]"},
        {u"{5} {5:F2}", u"True True"},  // booleans take no formats
        {u"{{{1}}} }}{{", u"{255} }{"},
        {u"{1 ,4}{1 :X}", u" 255FF"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.format));
        EXPECT_EQ(V(Strings::Format(S(c.format), args)), c.expected);
    }
}

TEST(StringFormat, ObjectsWithFormatsOfTheirOwn) {
    auto* t = New<Temperature>();
    t->degrees = 21.7;
    EXPECT_EQ(V(Strings::Format(S(u"{0}"), t)), u"21 deg");
    // The width is applied after the object has formatted itself: "[x]" has three characters and
    // gets three spaces to reach 6.
    EXPECT_EQ(V(Strings::Format(S(u"{0:F1}|{0,6:x}"), t)), u"[F1]|   [x]");
    // An object without ToString(String) ignores the format.
    EXPECT_EQ(V(Strings::Format(S(u"{0:F1}"), static_cast<Object*>(New<rtest::Counter>()))), u"Tests.Counter");
}

TEST(StringFormat, CppArgumentsAreBoxed) {
    String* name = S(u"kart");
    // Native values are boxed and then follow the rules of their types, so 1.25 with F1 rounds
    // away from zero to 1.3 and false prints as "False".
    EXPECT_EQ(V(Strings::Format(S(u"{0}:{1:F1}:{2}:{3}:{4}"), name, 1.25f, u'c', false, int64_t(-9))),
              u"kart:1.3:c:False:-9");
    EXPECT_EQ(V(Strings::Format(S(u"{0}{1}{2}"), BoxValue(1), BoxValue(2), BoxValue(3))), u"123");
}

TEST(StringFormat, MalformedFormatsRaise) {
    auto* one = NewArray<Object*>(1);
    (*one)[0] = BoxValue(1);
    // There is one argument, so index 1 is already out of range. The list also holds unclosed and
    // stray braces, missing or negative numbers, an index and a width that are too large, and a
    // format letter that the integer itself refuses.
    const std::u16string_view bad[] = {u"{0", u"{0}}", u"}", u"{", u"{a}", u"{1}", u"{ 0}", u"{0,}", u"{0,-}",
                                       u"{0:F2", u"{0:{}", u"{-1}", u"{1000000}", u"{0,1000000}", u"{0:Q}"};
    for (std::u16string_view f : bad) {
        SCOPED_TRACE(ToUtf8(f));
        EXPECT_RAISES(FormatException, Strings::Format(S(f), one));
    }
    EXPECT_RAISES(ArgumentNullException, Strings::Format(nullptr, one));
    // The cast makes this the overload with an argument array, so the array itself is null rather
    // than one argument.
    EXPECT_RAISES(ArgumentNullException, Strings::Format(S(u"{0}"), static_cast<Array<Object*>*>(nullptr)));
}

TEST(StringFormat, FormatThroughTheDescription) {
    // Format has several overloads. These types select the one with a format and two objects.
    const Method* format = FindMethod(String::StaticClass(), "Format", {String::StaticClass(), Object::StaticClass(),
                                                                        Object::StaticClass()});
    ASSERT_NE(format, nullptr);
    void* args[] = {S(u"{1}-{0}"), BoxValue(1), S(u"b")};
    EXPECT_EQ(V(static_cast<String*>(InvokeChecked(format, nullptr, args))), u"b-1");
    std::string raised;
    // Null arguments are allowed. What fails is the index 2, as only 0 and 1 exist.
    void* bad[] = {S(u"{2}"), nullptr, nullptr};
    InvokeChecked(format, nullptr, bad, &raised);
    EXPECT_EQ(raised, NameOf<FormatException>());
}

} // namespace ttext
