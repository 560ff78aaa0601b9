// System.Text.Encoding: UTF-8, ASCII and UTF-16LE, with the replacements for text that
// cannot be encoded and bytes that cannot be decoded.

#include "platform/script_runtime/corlib/Text/Encoding.h"
#include "tests/platform/script_runtime/TextTestSupport.h"

namespace ttext {
using namespace brevix;

namespace {
const std::u16string kLoneHigh(1, char16_t(0xD83D));
} // namespace

TEST(Encoding, EncodesTextWithReplacements) {
    struct Case {
        Encoding* encoding;
        std::u16string text;
        Bytes bytes;
    };
    // The UTF encodings write U+FFFD for a lone surrogate: EF BF BD in UTF-8, FD FF in UTF-16LE.
    // ASCII writes '?' instead. The face U+1F600 is the pair D83D DE00, so in UTF-16LE its bytes
    // are 3D D8 00 DE.
    const Case cases[] = {
        {Encoding::UTF8(), u"h\u00e9\u20ac\U0001F600", {'h', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}},
        {Encoding::UTF8(), u"a" + kLoneHigh + u"b", {'a', 0xEF, 0xBF, 0xBD, 'b'}},
        {Encoding::UTF8(), u"", {}},
        {Encoding::ASCII(), u"a\u00e9\U0001F600!", {'a', '?', '?', '!'}},  // a pair is one character
        {Encoding::Unicode(), u"A\u20ac\U0001F600", {'A', 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}},
        {Encoding::Unicode(), kLoneHigh, {0xFD, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        EXPECT_EQ(BytesOf(c.encoding->GetBytes(S(c.text))), c.bytes);
        // The count must equal the length that GetBytes produces, replacements included.
        EXPECT_EQ(c.encoding->GetByteCount(S(c.text)), static_cast<int32_t>(c.bytes.size()));
    }
    EXPECT_RAISES(ArgumentNullException, Encoding::UTF8()->GetBytes(nullptr));
    EXPECT_RAISES(ArgumentNullException, Encoding::ASCII()->GetByteCount(nullptr));
}

TEST(Encoding, DecodesBytesWithReplacements) {
    struct Case {
        Encoding* encoding;
        Bytes bytes;
        std::u16string text;
    };
    // In UTF-8 a sequence that starts well but is cut short gives one U+FFFD, so E2 82 yields one.
    // Bytes that cannot belong to a valid sequence are replaced one by one: A0 may not follow ED,
    // so ED A0 80 yields three. ASCII answers a byte above 7F with '?' rather than U+FFFD.
    const Case cases[] = {
        {Encoding::UTF8(), {'h', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}, u"h\u00e9\U0001F600"},
        {Encoding::UTF8(), {'a', 0xFF, 'b'}, u"a\uFFFDb"},
        {Encoding::UTF8(), {0xE2, 0x82}, u"\uFFFD"},                  // a truncated sequence is one
        {Encoding::UTF8(), {0xE2, 0x82, 'A'}, u"\uFFFDA"},            // and never swallows the next
        {Encoding::UTF8(), {0xF0, 0x9F, 0x98}, u"\uFFFD"},
        {Encoding::UTF8(), {0xC0, 0x80}, u"\uFFFD\uFFFD"},            // overlong forms are never valid
        {Encoding::UTF8(), {0xED, 0xA0, 0x80}, u"\uFFFD\uFFFD\uFFFD"}, // nor encoded surrogates
        {Encoding::UTF8(), {0xF4, 0x90, 0x80, 0x80}, u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {Encoding::UTF8(), {0x80, 'x'}, u"\uFFFDx"},
        {Encoding::ASCII(), {'A', 0xC3, 0x7F}, u"A?\x7f"},
        {Encoding::Unicode(), {'A', 0, 0x3D, 0xD8, 0x00, 0xDE}, u"A\U0001F600"},
        {Encoding::Unicode(), {'A', 0, 'B'}, u"A\uFFFD"},             // half a unit at the end
        {Encoding::Unicode(), {0x3D, 0xD8, 'A', 0}, u"\uFFFDA"},      // a lone surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        EXPECT_EQ(V(c.encoding->GetString(ArrayOf(c.bytes))), c.text);
    }
    Array<uint8_t>* bytes = ArrayOf({'a', 'b', 'c', 'd'});
    EXPECT_EQ(V(Encoding::UTF8()->GetString(bytes, 1, 2)), u"bc");
    // A start equal to the length is allowed as long as the count is 0.
    EXPECT_EQ(V(Encoding::UTF8()->GetString(bytes, 4, 0)), u"");
    // Start 2 plus count 3 ends past the four bytes. This raises ArgumentOutOfRangeException, as a
    // negative start does.
    EXPECT_RAISES(ArgumentOutOfRangeException, Encoding::UTF8()->GetString(bytes, 2, 3));
    EXPECT_RAISES(ArgumentOutOfRangeException, Encoding::UTF8()->GetString(bytes, -1, 1));
    EXPECT_RAISES(ArgumentNullException, Encoding::Unicode()->GetString(nullptr));
}

TEST(Encoding, SharedObjectsAndTheirClasses) {
    // Pointers are compared: the getter must hand out the shared object, not an equal one.
    EXPECT_EQ(Encoding::get_UTF8(), Encoding::UTF8());
    EXPECT_EQ(ClassTypeName(Encoding::UTF8()->klass), "System.Text.UTF8Encoding");
    EXPECT_EQ(ClassTypeName(Encoding::ASCII()->klass), "System.Text.ASCIIEncoding");
    EXPECT_EQ(ClassTypeName(Encoding::Unicode()->klass), "System.Text.UnicodeEncoding");
    EXPECT_EQ(Encoding::UTF8()->get_CodePage(), 65001);
    // Encode and Decode are the C++ side of the class, working on native strings and bytes without
    // script objects.
    EXPECT_EQ(Encoding::Unicode()->Decode(Encoding::Unicode()->Encode(u"z\u00df")), u"z\u00df");

    const Method* getAscii = ClassFindMethod(Encoding::StaticClass(), "get_ASCII", 0);
    ASSERT_NE(getAscii, nullptr);
    // The getter is static and takes nothing, so both the instance and the arguments are null.
    Object* ascii = InvokeChecked(getAscii, nullptr, nullptr);
    EXPECT_EQ(ascii, Encoding::ASCII());
    // Looked up on the base class but invoked on the ASCII object. The answer '?' proves that the
    // object's own encoding is used, since UTF-8 would give C3 A9.
    const Method* getBytes = ClassFindMethod(Encoding::StaticClass(), "GetBytes", 1);
    void* args[] = {S(u"\u00e9")};
    EXPECT_EQ(BytesOf(static_cast<Array<uint8_t>*>(InvokeChecked(getBytes, ascii, args))), Bytes{'?'});
    // A script may make its own encoding object.
    Object* utf8 = NewObject(UTF8Encoding::StaticClass());
    // Allocation alone does not run the constructor, hence this separate step. A null result means
    // that it raised nothing.
    EXPECT_EQ(RunDefaultConstructor(utf8), nullptr);
    EXPECT_EQ(BytesOf(static_cast<Encoding*>(utf8)->GetBytes(S(u"\u00e9"))), (Bytes{0xC3, 0xA9}));
}

TEST(Encoding, GetEncodingFindsEachEncodingByItsNamesWhateverTheCase) {
    struct Case {
        const char16_t* name;
        // Null in the Latin-1 rows, which the loop checks only by their reported names. The object
        // behind them is examined after the loop.
        Encoding* encoding;
        const char16_t* webName;
    };
    const Case cases[] = {
        {u"utf-8", Encoding::UTF8(), u"utf-8"},        {u"UTF8", Encoding::UTF8(), u"utf-8"},
        {u"utf-16", Encoding::Unicode(), u"utf-16"},   {u"Unicode", Encoding::Unicode(), u"utf-16"},
        {u"US-ASCII", Encoding::ASCII(), u"us-ascii"}, {u"ascii", Encoding::ASCII(), u"us-ascii"},
        {u"ISO-8859-1", nullptr, u"iso-8859-1"},       {u"latin1", nullptr, u"iso-8859-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        Encoding* found = Encoding::GetEncoding(S(c.name));
        if (c.encoding != nullptr) {
            EXPECT_EQ(found, c.encoding);
        }
        // An alias reports the canonical name, so "latin1" answers "iso-8859-1" and "UTF8" answers
        // "utf-8".
        EXPECT_EQ(V(found->get_WebName()), c.webName);
        EXPECT_EQ(V(found->get_HeaderName()), c.webName);
    }
    // Latin-1 maps bytes to the first 256 code points and writes '?' for the rest.
    Encoding* latin1 = Encoding::GetEncoding(S(u"iso-8859-1"));
    // Both names must lead to the same object, not to two equal ones.
    EXPECT_EQ(latin1, Encoding::GetEncoding(S(u"latin1")));
    EXPECT_EQ(V(latin1->GetString(ArrayOf({'a', 0xE9, 0xFF}))), u"a\u00e9\u00ff");
    EXPECT_EQ(BytesOf(latin1->GetBytes(S(u"\u00e9\u20ac"))), (Bytes{0xE9, '?'}));
    // Caught by hand because the message is checked as well as the class. If nothing is raised,
    // the line after the call records the failure.
    try {
        Encoding::GetEncoding(S(u"bogus"));
        ADD_FAILURE() << "an unknown name was found";
    } catch (const ScriptException& e) {
        EXPECT_EQ(ClassTypeName(e.object()->klass), "System.ArgumentException");
        // rfind with position 0 can match only at the very start, so this tests a prefix and
        // leaves the rest of the message free.
        EXPECT_EQ(ExceptionMessage(static_cast<Exception*>(e.object())).rfind("Encoding name 'bogus' not supported", 0), 0u);
    }
    // Case is ignored in names, but spaces around them are not.
    EXPECT_RAISES(ArgumentException, Encoding::GetEncoding(S(u" utf-8")));
    EXPECT_RAISES(ArgumentNullException, Encoding::GetEncoding(nullptr));
}

} // namespace ttext
