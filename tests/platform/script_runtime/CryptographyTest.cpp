// System.Security.Cryptography: MD5, PBKDF2 with HMAC-SHA1 and AES-CBC against the
// published test vectors, the derived stream continued across calls, and ciphertext that
// does not check.
#include "platform/script_runtime/corlib/Security/Cryptography.h"
#include "platform/script_runtime/corlib/Text/Encoding.h"
#include "tests/platform/script_runtime/TextTestSupport.h"

namespace tcrypto {
using namespace brevix;
using ttext::ArrayOf;
using ttext::Bytes;
using ttext::BytesOf;
using ttext::S;

// Writes two lower-case digits per byte, high half first, so 0x0f gives "0f". Expected strings in
// these tests must be lower case too, because they are compared as text.
std::string Hex(Array<uint8_t>* bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : *bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Reads the digits in pairs. Testing i + 1 against the size keeps an empty string from wrapping
// below zero and ignores an odd last digit: "2b7" gives the single byte 0x2b.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

Array<uint8_t>* Utf8(std::u16string_view text) { return Encoding::UTF8()->GetBytes(S(text)); }

TEST(Cryptography, MD5MatchesTheStandardDigests) {
    struct Case {
        std::u16string_view text;
        const char* digest;
    };
    const Case cases[] = {
        {u"", "d41d8cd98f00b204e9800998ecf8427e"},
        {u"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {u"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {u"Diamonds", "74d868fafa8c57d04565f672807e7ef7"},
    };
    MD5* md5 = MD5::Create();
    // One MD5 object serves every case, so a digest that depended on an earlier message would show
    // here.
    for (const Case& c : cases) EXPECT_EQ(c.digest, Hex(md5->ComputeHash(Utf8(c.text))));
    // Offset 1 and count 3 select "abc" out of "xabcx", hence the same digest as the second case.
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", Hex(md5->ComputeHash(Utf8(u"xabcx"), 1, 3)));
    EXPECT_RAISES(ArgumentNullException, md5->ComputeHash(nullptr));
    // Offset and count would each fit two bytes alone; together they end at 3, past the array.
    EXPECT_RAISES(ArgumentOutOfRangeException, md5->ComputeHash(Utf8(u"ab"), 1, 2));
}

TEST(Cryptography, Pbkdf2StreamContinuesAcrossCalls) {
    // RFC 6070's longer case.
    Array<uint8_t>* salt = Utf8(u"saltSALTsaltSALTsaltSALTsaltSALTsalt");
    const char* expected = "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038";
    EXPECT_EQ(expected, Hex(Rfc2898DeriveBytes::Create(S(u"passwordPASSWORDpassword"), salt, 4096)->GetBytes(25)));

    // The counter is shared by all instances, so it is read after the derivation above and before
    // this object exists; only the difference counts.
    int64_t before = Rfc2898DeriveBytes::DerivationCount();
    Rfc2898DeriveBytes* derive = Rfc2898DeriveBytes::Create(S(u"passwordPASSWORDpassword"), salt, 4096);
    // HMAC-SHA1 yields 20 bytes a block. Taking 7 leaves 13 of the first block, so the next 18
    // bytes are those 13 and 5 from the second block.
    std::string parts = Hex(derive->GetBytes(7));
    parts += Hex(derive->GetBytes(18));
    EXPECT_EQ(expected, parts);
    EXPECT_EQ(2, Rfc2898DeriveBytes::DerivationCount() - before);

    EXPECT_RAISES(ArgumentException, Rfc2898DeriveBytes::Create(S(u"p"), Utf8(u"short"), 1000));
    EXPECT_RAISES(ArgumentOutOfRangeException, Rfc2898DeriveBytes::Create(S(u"p"), salt, 0));
    EXPECT_RAISES(ArgumentOutOfRangeException, derive->GetBytes(0));
    EXPECT_RAISES(ArgumentNullException, Rfc2898DeriveBytes::Create(nullptr, salt, 1));
}

TEST(Cryptography, AesCbcMatchesTheStandardVectorAndRefusesBadCiphertext) {
    // SP 800-38A, F.2.5 (CBC-AES256), first block; PKCS #7 then adds a whole block of padding.
    RijndaelManaged* aes = RijndaelManaged::Create();
    aes->set_Key(ArrayOf(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4")));
    aes->set_IV(ArrayOf(FromHex("000102030405060708090a0b0c0d0e0f")));
    EXPECT_EQ(256, aes->get_KeySize());
    Array<uint8_t>* plain = ArrayOf(FromHex("6bc1bee22e409f96e93d7e117393172a"));
    Array<uint8_t>* sealed = aes->CreateEncryptor()->TransformFinalBlock(plain, 0, plain->Count());
    ASSERT_EQ(32, sealed->Count());
    // The 32 here counts hex digits, that is 16 bytes. The second block holds only encrypted
    // padding, which the published vector does not cover.
    EXPECT_EQ("f58c4c04d6e5f1ba779eabfb5f7bfbd6", Hex(sealed).substr(0, 32));
    EXPECT_EQ(BytesOf(plain), BytesOf(aes->CreateDecryptor()->TransformFinalBlock(sealed, 0, sealed->Count())));

    // Empty text is one block of padding; odd lengths pad to whole blocks.
    for (int32_t length : {0, 1, 15, 16, 17, 100}) {
        Array<uint8_t>* message = NewArray<uint8_t>(length);
        // Multiplying by 7 gives up to 100 bytes that all differ even after wrapping at 256, so
        // lost or swapped blocks cannot go unnoticed.
        for (int32_t i = 0; i < length; ++i) (*message)[i] = static_cast<uint8_t>(i * 7);
        Array<uint8_t>* out = aes->CreateEncryptor()->TransformFinalBlock(message, 0, length);
        // Padding adds 1 to 16 bytes: lengths 0 and 15 give 16, 16 and 17 give 32, and 100 gives
        // 112.
        EXPECT_EQ((length / 16 + 1) * 16, out->Count());
        EXPECT_EQ(BytesOf(message), BytesOf(aes->CreateDecryptor()->TransformFinalBlock(out, 0, out->Count())));
    }

    // Ciphertext is a positive multiple of 16 bytes: 31 splits a block, and 0 is refused because
    // even an empty message encrypts to one block.
    EXPECT_RAISES(CryptographicException, aes->CreateDecryptor()->TransformFinalBlock(sealed, 0, 31));
    EXPECT_RAISES(CryptographicException, aes->CreateDecryptor()->TransformFinalBlock(sealed, 0, 0));
    // Under another key the padding does not check.
    RijndaelManaged* other = RijndaelManaged::Create();
    // Fixed values keep the outcome the same on each run; a block decrypted under a wrong key can
    // by chance end in valid padding, so a replacement key has to be tried.
    other->set_Key(ArrayOf(FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")));
    other->set_IV(aes->get_IV());
    EXPECT_RAISES(CryptographicException, other->CreateDecryptor()->TransformFinalBlock(sealed, 0, sealed->Count()));
    // AES takes keys of 16, 24 or 32 bytes and an IV of one 16-byte block.
    EXPECT_RAISES(CryptographicException, aes->set_Key(ArrayOf(Bytes(20, 1))));
    EXPECT_RAISES(CryptographicException, aes->set_IV(ArrayOf(Bytes(8, 1))));
}

// A thread keeps one cipher context for every message: each key size and direction in turn, and
// a message that does not check, leave it setting up the next one as a new context would.
TEST(Cryptography, MessagesOfEveryKeySizeAndDirectionInTurnMatchTheStandardVectors) {
    struct Case {
        const char* key;
        const char* firstBlock; // SP 800-38A, F.2.1, F.2.3 and F.2.5
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "4f021db243bc633d7178183a9fa071e8"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
    };
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    RijndaelManaged* stranger = RijndaelManaged::Create();
    // The second round puts the shortest key straight after the longest, so key sizes go down as
    // well as up.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            RijndaelManaged* aes = RijndaelManaged::Create();
            aes->set_Key(ArrayOf(FromHex(c.key)));
            aes->set_IV(ArrayOf(FromHex("000102030405060708090a0b0c0d0e0f")));
            uint8_t sealed[48];
            // The later checks read 32 bytes of this buffer, so a wrong length ends the test here.
            ASSERT_EQ(32, aes->TransformWhole(true, plain.data(), 16, sealed));
            EXPECT_EQ(c.firstBlock, Hex(ArrayOf(Bytes(sealed, sealed + 16))));
            // Both ways of encrypting must agree on the padding block as well, which firstBlock
            // leaves out.
            EXPECT_EQ(Bytes(sealed, sealed + 32),
                      BytesOf(aes->CreateEncryptor()->TransformFinalBlock(ArrayOf(plain), 0, 16)));
            uint8_t opened[48];
            // The two refused messages come before the good one on purpose: the decryption after
            // them must still succeed.
            EXPECT_RAISES(CryptographicException, stranger->TransformWhole(false, sealed, 32, opened));
            EXPECT_RAISES(CryptographicException, aes->TransformWhole(false, sealed, 31, opened));
            ASSERT_EQ(16, aes->TransformWhole(false, sealed, 32, opened));
            EXPECT_EQ(plain, Bytes(opened, opened + 16));
        }
}

} // namespace tcrypto
