// Typed values and packed arrays in the encrypted preferences: the packed layouts, the
// refusals with their messages, reading one shape through another, the same bytes in both
// byte orders, and stored buffers that do not unpack.
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/save/CryptoPlayerPrefsX.h"
#include "platform/script_runtime/corlib/Text/Convert.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/save/SaveTestSupport.h"

namespace savetest
{
namespace
{
using Game::CryptoPlayerPrefs;
using Game::CryptoPlayerPrefsX;
using OrmelEngine::Color;
using OrmelEngine::Quaternion;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using Bytes = std::vector<uint8_t>;

// Makes a script array from a braced list. An empty list gives an array of length zero, which is a
// different input from the null pointer that some refusals are tested with.
template <class T>
brevix::Array<T>* ArrayOf(std::initializer_list<T> values)
{
    auto* array = brevix::NewArray<T>(values.size());
    int32_t i = 0;
    for (const T& v : values)
        (*array)[i++] = v;
    return array;
}

// Undoes the encryption with GetString and then the Base64, leaving the packed record itself: a
// type tag in the first byte and the values after it.
Bytes StoredBuffer(const char* key)
{
    brevix::Array<uint8_t>* bytes = brevix::Convert::FromBase64String(CryptoPlayerPrefs::GetString(S(key)));
    return Bytes(bytes->begin(), bytes->end());
}

// The reverse of StoredBuffer. It puts any bytes under a key in properly sealed form, so that a
// failure to read them comes from unpacking and not from decryption.
void StoreBuffer(const char* key, const Bytes& bytes)
{
    auto* array = brevix::NewArray<uint8_t>(bytes.size());
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(array->data(), bytes.data(), bytes.size());
    CryptoPlayerPrefs::SetString(S(key), brevix::Convert::ToBase64String(array));
}

// Comparing the bits is stricter than comparing the floats: -0.0f equals 0.0f as a number but
// differs in its sign bit.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

class PackedTest : public SaveTest
{
protected:
    void TearDown() override
    {
        // The flag is static and would otherwise stay set for later tests, also when a test ends
        // early on a failed ASSERT. It is reset before the base class cleans up.
        CryptoPlayerPrefsX::otherByteOrder = false;
        SaveTest::TearDown();
    }
};
} // namespace

TEST_F(PackedTest, OneElementArraysOfEveryTypeRoundTripBitForBit)
{
    float tiny = std::numeric_limits<float>::denorm_min();
    float big = std::numeric_limits<float>::max();
    // Despite the test's name, the ints and floats use several elements, to cover the extremes and
    // the signs together.
    ASSERT_TRUE(CryptoPlayerPrefsX::SetIntArray(S("ints"), ArrayOf<int32_t>({INT32_MIN, INT32_MAX, 0, -1})));
    brevix::Array<int32_t>* ints = CryptoPlayerPrefsX::GetIntArray(S("ints"));
    ASSERT_EQ(4, ints->Count());
    EXPECT_EQ(INT32_MIN, (*ints)[0]);
    EXPECT_EQ(INT32_MAX, (*ints)[1]);
    EXPECT_EQ(-1, (*ints)[3]);

    // The smallest denormal and the negative zero are the values a detour through text or
    // arithmetic would most easily lose, hence the comparison by bits below.
    ASSERT_TRUE(CryptoPlayerPrefsX::SetFloatArray(S("floats"), ArrayOf<float>({big, -big, tiny, -0.0f, 0.1f})));
    brevix::Array<float>* floats = CryptoPlayerPrefsX::GetFloatArray(S("floats"));
    ASSERT_EQ(5, floats->Count());
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(Bits((*ArrayOf<float>({big, -big, tiny, -0.0f, 0.1f}))[i]), Bits((*floats)[i])) << i;

    ASSERT_TRUE(CryptoPlayerPrefsX::SetBoolArray(S("bools"), ArrayOf<bool>({true})));
    EXPECT_TRUE((*CryptoPlayerPrefsX::GetBoolArray(S("bools")))[0]);
    ASSERT_TRUE(CryptoPlayerPrefsX::SetStringArray(S("texts"), ArrayOf<brevix::String*>({S("Grusk")})));
    EXPECT_EQ("Grusk", U((*CryptoPlayerPrefsX::GetStringArray(S("texts")))[0]));

    Vector2 v2{1.5f, -2.0f};
    Vector3 v3{1, 2, 3};
    Quaternion q{0.5f, 0.5f, 0.5f, 0.5f};
    Color c{0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_TRUE(CryptoPlayerPrefsX::SetVector2Array(S("v2"), ArrayOf<Vector2>({v2})));
    ASSERT_TRUE(CryptoPlayerPrefsX::SetVector3Array(S("v3"), ArrayOf<Vector3>({v3})));
    ASSERT_TRUE(CryptoPlayerPrefsX::SetQuaternionArray(S("q"), ArrayOf<Quaternion>({q})));
    ASSERT_TRUE(CryptoPlayerPrefsX::SetColorArray(S("c"), ArrayOf<Color>({c})));
    EXPECT_EQ(-2.0f, (*CryptoPlayerPrefsX::GetVector2Array(S("v2")))[0].y);
    EXPECT_EQ(3.0f, (*CryptoPlayerPrefsX::GetVector3Array(S("v3")))[0].z);
    EXPECT_EQ(0.5f, (*CryptoPlayerPrefsX::GetQuaternionArray(S("q")))[0].w);
    EXPECT_EQ(0.75f, (*CryptoPlayerPrefsX::GetColorArray(S("c")))[0].b);
    // One byte of tag and four floats of four bytes make 17. The tag 7 marks the record as
    // colours, and GetColorArray relies on it to refuse other records.
    EXPECT_EQ(1 + 4 * 4, static_cast<int>(StoredBuffer("c").size()));
    EXPECT_EQ(7, StoredBuffer("c")[0]);

    // Absent keys: empty, or the default filled in.
    EXPECT_EQ(0, CryptoPlayerPrefsX::GetIntArray(S("none"))->Count());
    // With a default and a size, an absent key gives an array of that size filled with the
    // default: three elements, each 4. Without them the array is empty, not null.
    brevix::Array<int32_t>* filled = CryptoPlayerPrefsX::GetIntArray(S("none"), 4, 3);
    ASSERT_EQ(3, filled->Count());
    EXPECT_EQ(4, (*filled)[2]);
    EXPECT_EQ(2, CryptoPlayerPrefsX::GetStringArray(S("none"), S("x"), 2)->Count());
    EXPECT_TRUE(CryptoPlayerPrefsX::GetBool(S("none"), true));
    ASSERT_TRUE(CryptoPlayerPrefsX::SetBool(S("flag"), true));
    EXPECT_TRUE(CryptoPlayerPrefsX::GetBool(S("flag")));
    // A bool is kept as an ordinary encrypted int, 1 for true, so it can be read back with GetInt.
    EXPECT_EQ(1, CryptoPlayerPrefs::GetInt(S("flag")));
}

TEST_F(PackedTest, PackedLayoutsAreLittleEndianInBothByteOrders)
{
    // The flag makes the code act as if the machine had the opposite byte order. The expected
    // bytes are the same in both passes, so records can be carried from one kind of machine to the
    // other.
    for (bool other : {false, true})
    {
        SCOPED_TRACE(other ? "other byte order" : "this machine's");
        CryptoPlayerPrefsX::otherByteOrder = other;
        ASSERT_TRUE(CryptoPlayerPrefsX::SetIntArray(S("ints"), ArrayOf<int32_t>({0x01020304, -2})));
        // After the tag, 0x01020304 is stored lowest byte first as 4, 3, 2, 1, and -2, which is
        // 0xFFFFFFFE, as FE FF FF FF.
        EXPECT_EQ((Bytes{1, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}), StoredBuffer("ints"));
        ASSERT_TRUE(CryptoPlayerPrefsX::SetFloatArray(S("floats"), ArrayOf<float>({1.0f})));
        // 1.0f has the bits 0x3F800000, so its low bytes, two zeros, come first after the tag 0.
        EXPECT_EQ((Bytes{0, 0, 0, 0x80, 0x3F}), StoredBuffer("floats"));
        // 9 bools: tag, count, two bytes of bits.
        ASSERT_TRUE(CryptoPlayerPrefsX::SetBoolArray(
            S("bools"), ArrayOf<bool>({true, false, true, true, false, false, false, false, true})));
        // Bits are filled from the lowest up. Entries 0, 2 and 3 are true, giving 1 + 4 + 8 =
        // 0x0D, and the ninth entry becomes bit 0 of a second byte. The count is needed because
        // the seven bits left over there say nothing about the length.
        EXPECT_EQ((Bytes{2, 9, 0, 0, 0, 0x0D, 0x01}), StoredBuffer("bools"));
        brevix::Array<bool>* bools = CryptoPlayerPrefsX::GetBoolArray(S("bools"));
        ASSERT_EQ(9, bools->Count());
        // Entries 7 and 8 lie on either side of the byte boundary, where a wrong shift or index
        // would show first.
        EXPECT_TRUE((*bools)[8]);
        EXPECT_FALSE((*bools)[7]);
        EXPECT_EQ(-2, (*CryptoPlayerPrefsX::GetIntArray(S("ints")))[1]);
        EXPECT_EQ(1.0f, (*CryptoPlayerPrefsX::GetFloatArray(S("floats")))[0]);
    }
}

TEST_F(PackedTest, StringArraysKeepEmptyAndSeparatorEntriesAndRefuseLongOnes)
{
    // 255 characters is the longest entry allowed. Empty entries at both ends and bars inside the
    // texts show that entries are told apart by their lengths and not by a separator.
    auto* texts = ArrayOf<brevix::String*>({S(""), S("|"), S("a|b"), S(std::string(255, 'x')), S("")});
    ASSERT_TRUE(CryptoPlayerPrefsX::SetStringArray(S("texts"), texts));
    brevix::Array<brevix::String*>* back = CryptoPlayerPrefsX::GetStringArray(S("texts"));
    ASSERT_EQ(5, back->Count());
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(U((*texts)[i]), U((*back)[i])) << i;

    struct Refusal
    {
        brevix::Array<brevix::String*>* values;
        const char* message;
    };
    // The first two refusals have a good entry in front of the bad one, so the whole array must be
    // checked before anything is stored.
    const Refusal refusals[] = {
        {ArrayOf<brevix::String*>({S("ok"), S(std::string(256, 'y'))}),
         "Strings cannot be longer than 255 characters when setting texts"},
        {ArrayOf<brevix::String*>({S("ok"), nullptr}), "Can't save null entries in the string array when setting texts"},
        {ArrayOf<brevix::String*>({}), "The string array cannot have 0 entries when setting texts"},
    };
    for (const Refusal& refusal : refusals)
    {
        LogRecorder log;
        EXPECT_FALSE(CryptoPlayerPrefsX::SetStringArray(S("texts"), refusal.values));
        EXPECT_EQ(1, log.CountContaining(refusal.message)) << log.Texts();
        // The five entries saved above are still there: a refused write leaves the earlier value
        // alone.
        EXPECT_EQ(5, CryptoPlayerPrefsX::GetStringArray(S("texts"))->Count()) << "nothing stored";
    }
    LogRecorder log;
    EXPECT_FALSE(CryptoPlayerPrefsX::SetIntArray(S("ints"), ArrayOf<int32_t>({})));
    // A null array gets the same message as an empty one.
    EXPECT_FALSE(CryptoPlayerPrefsX::SetBoolArray(S("bools"), nullptr));
    EXPECT_EQ(1, log.CountContaining("The Int32 array cannot have 0 entries when setting ints"));
    EXPECT_EQ(1, log.CountContaining("The bool array cannot have 0 entries when setting bools"));
    EXPECT_FALSE(CryptoPlayerPrefs::HasKey(S("ints")));
}

TEST_F(PackedTest, OneShapeReadsThroughAnother)
{
    ASSERT_TRUE(CryptoPlayerPrefsX::SetVector3(S("where"), Vector3{1, 2, 3}));
    // A shorter shape takes the leading components of a longer record, so x and y come from the 3D
    // vector and z is ignored.
    Vector2 xy = CryptoPlayerPrefsX::GetVector2(S("where"));
    EXPECT_EQ(1.0f, xy.x);
    EXPECT_EQ(2.0f, xy.y);
    ASSERT_TRUE(CryptoPlayerPrefsX::SetVector2(S("flat"), Vector2{4, 5}));
    // The other way round there are too few values, two where three are needed, and the default
    // comes back whole: zeros here, and for the rotation below the identity with w = 1. The 4 and
    // 5 are not used in part.
    Vector3 none = CryptoPlayerPrefsX::GetVector3(S("flat"));
    EXPECT_EQ(0.0f, none.x);
    EXPECT_EQ(0.0f, none.y);
    EXPECT_EQ(0.0f, none.z);
    Quaternion identity = CryptoPlayerPrefsX::GetQuaternion(S("flat"));
    EXPECT_EQ(1.0f, identity.w);
    ASSERT_TRUE(CryptoPlayerPrefsX::SetColor(S("tint"), Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(0.4f, CryptoPlayerPrefsX::GetColor(S("tint")).a);
    // Colour and rotation both hold four floats, so either reads the other by position: z is the
    // third value, the blue 0.3.
    EXPECT_EQ(0.3f, CryptoPlayerPrefsX::GetQuaternion(S("tint")).z);
    EXPECT_EQ(9.0f, CryptoPlayerPrefsX::GetVector2(S("absent"), Vector2{9, 9}).x);

    // Arrays are stricter than the single values above. Their tag names the element type, and
    // reading ints as floats or bools gives an empty array and a message, although the bytes would
    // fit floats.
    ASSERT_TRUE(CryptoPlayerPrefsX::SetIntArray(S("ints"), ArrayOf<int32_t>({1, 2})));
    LogRecorder log;
    EXPECT_EQ(0, CryptoPlayerPrefsX::GetFloatArray(S("ints"))->Count());
    EXPECT_EQ(1, log.CountContaining("ints is not a Float array")) << log.Texts();
    EXPECT_EQ(0, CryptoPlayerPrefsX::GetBoolArray(S("ints"))->Count());
    EXPECT_EQ(1, log.CountContaining("ints is not a boolean array")) << log.Texts();
    CryptoPlayerPrefsX::ShowArrayType(S("ints"));
    EXPECT_EQ(1, log.CountContaining("ints is a Int32 array"));
}

TEST_F(PackedTest, RecordsAreCheckedForLengthBeforeTypeAndAbsentKeysReadEmptySilently)
{
    ASSERT_TRUE(CryptoPlayerPrefsX::SetIntArray(S("pair"), ArrayOf<int32_t>({7, -1})));
    EXPECT_EQ((Bytes{1, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), StoredBuffer("pair"));
    {
        // The inner block ends this recorder before the next one starts, so the refused write is
        // not counted again below.
        LogRecorder log;
        EXPECT_FALSE(CryptoPlayerPrefsX::SetFloatArray(S("floats"), ArrayOf<float>({})));
        EXPECT_EQ(1, log.CountContaining("The Float array cannot have 0 entries when setting floats")) << log.Texts();
        EXPECT_FALSE(CryptoPlayerPrefs::HasKey(S("floats")));
        EXPECT_EQ(0, CryptoPlayerPrefsX::GetColorArray(S("absent"))->Count());
        EXPECT_EQ(0, CryptoPlayerPrefsX::GetVector3Array(S("absent"))->Count());
        // One message in total, the one for the refused write: the two reads of an absent key
        // added none.
        EXPECT_EQ(1u, log.Count()) << "a missing key is no error: " << log.Texts();
    }

    // Two 2D vectors are 17 bytes: 16 is no multiple of 12, so as 3D vectors the record is
    // corrupt although its type differs too; a rotation read as colours passes the length and
    // fails the type.
    ASSERT_TRUE(CryptoPlayerPrefsX::SetVector2Array(S("v2"), ArrayOf<Vector2>({Vector2{1, 2}, Vector2{3, 4}})));
    // The tag and two vectors of eight bytes each. The 16 bytes after the tag are what the length
    // check divides by the element size, 12 for a 3D vector.
    ASSERT_EQ(17u, StoredBuffer("v2").size());
    ASSERT_TRUE(CryptoPlayerPrefsX::SetQuaternionArray(S("q"), ArrayOf<Quaternion>({Quaternion{0, 0, 0, 1}})));
    LogRecorder log;
    EXPECT_EQ(0, CryptoPlayerPrefsX::GetVector3Array(S("v2"))->Count());
    EXPECT_EQ(1, log.CountContaining("Corrupt preference file for v2")) << log.Texts();
    EXPECT_EQ(0, log.CountContaining("is not a Vector3 array")) << "the length is checked first";
    // A rotation and a colour both take 16 bytes, so this record passes the length check and is
    // stopped by its tag.
    EXPECT_EQ(0, CryptoPlayerPrefsX::GetColorArray(S("q"))->Count());
    EXPECT_EQ(1, log.CountContaining("q is not a Color array")) << log.Texts();
    EXPECT_EQ(2u, log.Count());
    // Reading a record as the wrong type leaves it untouched, and the right type still finds both
    // vectors.
    EXPECT_EQ(4.0f, (*CryptoPlayerPrefsX::GetVector2Array(S("v2")))[1].y);
}

TEST_F(PackedTest, BuffersThatDoNotUnpackReadAsEmptyWithAnError)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // All four carry the correct tag, so it is the size or the count that must be refused. A
    // header takes five bytes and the first case has four. The second count is -1 as a signed
    // number. Nine entries need two bytes of bits and get one. The last count is 2147483647, where
    // rounding up by adding 7 would overflow 32 bits.
    const Case boolCases[] = {
        {"too short", {2, 1, 0, 0}},
        {"negative count", {2, 0xFF, 0xFF, 0xFF, 0xFF, 1}},
        {"more entries than bits", {2, 9, 0, 0, 0, 0xFF}},
        {"huge count", {2, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF}},
    };
    for (const Case& c : boolCases)
    {
        SCOPED_TRACE(c.what);
        StoreBuffer("bools", c.bytes);
        LogRecorder log;
        EXPECT_EQ(0, CryptoPlayerPrefsX::GetBoolArray(S("bools"))->Count());
        EXPECT_EQ(1, log.CountContaining("Corrupt preference file for bools")) << log.Texts();
    }
    // Read as 3D vectors, these have no tag at all, three bytes after it, and eight bytes after
    // it, where whole multiples of 12 are needed.
    const Case numericCases[] = {
        {"empty", {}},
        {"a partial value", {1, 1, 2, 3}},
        {"a partial vector", {5, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : numericCases)
    {
        SCOPED_TRACE(c.what);
        StoreBuffer("v", c.bytes);
        LogRecorder log;
        EXPECT_EQ(0, CryptoPlayerPrefsX::GetVector3Array(S("v"))->Count());
        EXPECT_EQ(1, log.CountContaining("Corrupt preference file for v")) << log.Texts();
    }

    // Broken texts for a string array, from nothing at all to a missing bar, a missing body or a
    // first part that is not Base64.
    const char* textCases[] = {"", "Aw|x", "AwE=", "AwE=|", "AwU=|abcd", "not*base64|x", "AAE=|x"};
    for (const char* text : textCases)
    {
        SCOPED_TRACE(text);
        CryptoPlayerPrefs::SetString(S("texts"), S(text));
        LogRecorder log;
        EXPECT_EQ(0, CryptoPlayerPrefsX::GetStringArray(S("texts"))->Count());
        EXPECT_EQ(1u, log.Count()) << log.Texts();
        // Either message will do, as the texts fail at different checks, but the sum must be one:
        // a bad record is reported once and not by two checks in turn.
        EXPECT_EQ(1, log.CountContaining("Corrupt preference file for texts") +
                         log.CountContaining("texts is not a string array"))
            << log.Texts();
    }
    // A megabyte of bits behind a count that claims more than they hold.
    Bytes huge(1u << 20, 0xFF);
    huge[0] = 2;
    // The count is again 2147483647, while the 1048571 bytes behind the header hold 8388568 bits.
    // A large buffer must be measured against its count just like a small one, before an array of
    // that size is made.
    huge[1] = 0xFF, huge[2] = 0xFF, huge[3] = 0xFF, huge[4] = 0x7F;
    StoreBuffer("bools", huge);
    {
        LogRecorder hugeLog;
        EXPECT_EQ(0, CryptoPlayerPrefsX::GetBoolArray(S("bools"))->Count());
        EXPECT_EQ(1, hugeLog.CountContaining("Corrupt preference file for bools"));
    }
    // A value that is not Base64 at all.
    CryptoPlayerPrefs::SetString(S("ints"), S("!!!!"));
    LogRecorder log;
    // The text itself decrypts correctly, and it is the Base64 step of the array reader that
    // fails. This must end as an empty array and a message, not as an exception reaching the
    // caller.
    EXPECT_EQ(0, CryptoPlayerPrefsX::GetIntArray(S("ints"))->Count());
    EXPECT_EQ(1, log.CountContaining("Corrupt preference file for ints"));
}
} // namespace savetest
