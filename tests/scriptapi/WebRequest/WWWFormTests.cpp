// OrmelEngine.WWWForm and OrmelEngine.WWWTranscoder: the exact bytes of URL-encoded and
// multipart bodies, the form's headers, its boundary, and the encoders and decoders with
// their malformed inputs.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/ScriptBindings/Random.h"
#include "platform/script_runtime/corlib/Text/Encoding.h"
#include "scriptapi/WebRequest/WWW.h"
#include "scriptapi/WebRequest/WWWForm.h"
#include "scriptapi/WebRequest/WWWTranscoder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/WebRequest/WebRequestScriptTestSupport.h"

using OrmelEngine::WWWForm;
using OrmelEngine::WWWTranscoder;
using coretest::RaisedBy;
using namespace webscripttest;

namespace
{
// Checks that the form offers exactly one header, then returns its value as UTF-8. The table hands
// out plain objects, hence the cast to a string.
std::string ContentTypeOf(WWWForm* form)
{
    brevix::Hashtable* headers = form->get_headers();
    EXPECT_EQ(headers->get_Count(), 1);
    return U(static_cast<brevix::String*>(headers->get_Item(S("Content-Type"))));
}

// Eight bytes. A body that is to pass for a PNG needs at least one byte after them.
const std::string kPngSignature = "\x89PNG\r\n\x1a\n";
} // namespace

TEST(WWWForm, TextFieldsAreUrlEncodedWithLowerCaseHexAndPlusForSpace)
{
    WWWForm* form = WWWForm::Create();
    EXPECT_EQ(ContentTypeOf(form), "application/x-www-form-urlencoded");
    // A form without fields already has the URL-encoded type and an empty body.
    EXPECT_EQ(BytesOf(form->get_data()), "");
    form->AddField(S("week"), 12);
    form->AddField(S("name"), S("a b/\xc3\xbc"));
    EXPECT_EQ(BytesOf(form->get_data()), "week=12&name=a+b%2f%c3%bc");
    form->AddField(S("a b/"), S("1+1"));
    // Names are escaped like values. A literal plus becomes %2b, since a bare one stands for a
    // space: "1+1" gives "1%2b1".
    EXPECT_EQ(BytesOf(form->get_data()), "week=12&name=a+b%2f%c3%bc&a+b%2f=1%2b1");
    // The value keeps the encoding it was added with; the name is always UTF-8.
    form->AddField(S("\xc3\xa9"), S("\xc3\xa9"), brevix::Encoding::GetEncoding(S("iso-8859-1")));
    // The same letter comes out twice in different bytes: as the name it is UTF-8, %c3%a9, and as
    // the value it is Latin-1, the single byte %e9.
    EXPECT_EQ(BytesOf(form->get_data()), "week=12&name=a+b%2f%c3%bc&a+b%2f=1%2b1&%c3%a9=%e9");
    EXPECT_EQ(BytesOf(form->get_data()), BytesOf(form->get_data()));
    EXPECT_EQ(ContentTypeOf(form), "application/x-www-form-urlencoded");
}

TEST(WWWForm, WithFileDataEveryFieldIsAPartOfTheMultipartBody)
{
    WWWForm* form = WWWForm::Create();
    form->AddField(S("name"), S("kart"));
    form->AddField(S("code"), S("7"), brevix::Encoding::ASCII());
    // The extra bytes make the data longer than the signature, so the part below gets the name
    // "photo.png" and the type image/png without either being passed in.
    std::string png = kPngSignature + "IHDR";
    form->AddBinaryData(S("photo"), ArrayOf(png));
    form->AddBinaryData(S("blob"), ArrayOf("\x01\x02"), S("my file.bin"), S("application/x-thing"));
    std::string boundary = BytesOf(form->boundary);
    // The size is asserted first because the expected body and header below are put together from
    // this boundary.
    ASSERT_EQ(boundary.size(), 40u);
    EXPECT_EQ(boundary.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
              std::string::npos);
    EXPECT_EQ(ContentTypeOf(form), "multipart/form-data; boundary=\"" + boundary + "\"");
    // Each part opens with CRLF, two dashes, the boundary and CRLF, the first part included, so
    // the body starts with an empty line. The closing boundary carries two more dashes. Text parts
    // name the charset of the encoding they were added with; file parts have a filename instead.
    std::string expected = "\r\n--" + boundary + "\r\n" +
                           "Content-Type: text/plain; charset=\"utf-8\"\r\n"
                           "Content-disposition: form-data; name=\"name\"\r\n\r\n"
                           "kart" +
                           "\r\n--" + boundary + "\r\n" +
                           "Content-Type: text/plain; charset=\"us-ascii\"\r\n"
                           "Content-disposition: form-data; name=\"code\"\r\n\r\n"
                           "7" +
                           "\r\n--" + boundary + "\r\n" +
                           "Content-Type: image/png\r\n"
                           "Content-disposition: form-data; name=\"photo\"; filename=\"photo.png\"\r\n\r\n" +
                           png + "\r\n--" + boundary + "\r\n" +
                           "Content-Type: application/x-thing\r\n"
                           "Content-disposition: form-data; name=\"blob\"; filename=\"my file.bin\"\r\n\r\n"
                           "\x01\x02" +
                           "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(BytesOf(form->get_data()), expected);
    // Building the body uses nothing up: a second read gives the same bytes.
    EXPECT_EQ(BytesOf(form->get_data()), expected);
}

TEST(WWWForm, ExactlyThePngSignatureIsNoPngAndNamesThatNeedItAreEncodedWords)
{
    // The file name and type are worked out from the contents when the caller gives neither. The
    // eight signature bytes alone still count as unknown data; nine bytes are enough for a PNG.
    // The field name "photo" is the stem of both default names.
    struct Case
    {
        std::string contents;
        const char* fileName;
        const char* type;
    } cases[] = {{kPngSignature, "photo.dat", "application/octet-stream"},
                 {kPngSignature + "x", "photo.png", "image/png"},
                 {"GIF89a", "photo.dat", "application/octet-stream"},
                 {"", "photo.dat", "application/octet-stream"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        WWWForm* form = WWWForm::Create();
        form->AddBinaryData(S("photo"), ArrayOf(c.contents));
        EXPECT_EQ(U(form->fileNames->get_Item(0)), c.fileName);
        EXPECT_EQ(U(form->types->get_Item(0)), c.type);
    }

    WWWForm* form = WWWForm::Create();
    // Plain ASCII, but it contains "=?", which opens an encoded word, so it has to be encoded as
    // well: "=" becomes =3D and "?" becomes =3F.
    form->AddField(S("a=?b"), S("1"));
    // Here the accented letter forces the encoding, and the space inside the encoded word is
    // written as an underscore.
    form->AddField(S("nom \xc3\xa9"), S("2"));
    form->AddBinaryData(S("f"), ArrayOf("x"), S("r\xc3\xa9sum\xc3\xa9.txt"), S("text/plain"));
    std::string body = BytesOf(form->get_data());
    EXPECT_NE(body.find("name=\"=?utf-8?Q?a=3D=3Fb?=\"\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("name=\"=?utf-8?Q?nom_=C3=A9?=\"\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("filename=\"=?utf-8?Q?r=C3=A9sum=C3=A9.txt?=\""), std::string::npos) << body;
}

TEST(WWWForm, EveryFormDrawsItsBoundaryFromTheEnginesRandomSequence)
{
    // The boundary is drawn when the form is created, so the same seed gives the same first
    // boundary. A form created in between moves the sequence on, which is why the second one
    // differs.
    GetScriptingRand().SetSeed(1234);
    std::string first = BytesOf(WWWForm::Create()->boundary);
    std::string second = BytesOf(WWWForm::Create()->boundary);
    GetScriptingRand().SetSeed(1234);
    EXPECT_EQ(BytesOf(WWWForm::Create()->boundary), first);
    EXPECT_NE(first, second);
}

TEST(WWWForm, RefusedFieldsLeaveTheListsOfEqualLength)
{
    WWWForm* form = WWWForm::Create();
    form->AddField(S("a"), S("1"));
    // Matching at position 0 compares only the exception's class and leaves the rest of its
    // message open.
    EXPECT_EQ(RaisedBy([&] { form->AddField(S("b"), nullptr); }).rfind("ArgumentNullException", 0), 0u);
    EXPECT_EQ(RaisedBy([&] { form->AddField(S("c"), S("3"), nullptr); }), "NullReferenceException: ");
    // The four lists are parallel: entry i of each describes field i. A refused field must
    // therefore be turned down before it reaches one of them, or later fields would be paired with
    // the wrong names.
    for (int32_t count : {form->formData->get_Count(), form->fieldNames->get_Count(), form->fileNames->get_Count(),
                          form->types->get_Count()})
        EXPECT_EQ(count, 1);
    EXPECT_EQ(BytesOf(form->get_data()), "a=1");

    // Null file data: the form counts as one with files, and gains no entry.
    WWWForm* files = WWWForm::Create();
    EXPECT_EQ(RaisedBy([&] { files->AddBinaryData(S("f"), nullptr); }), "NullReferenceException: ");
    EXPECT_TRUE(files->containsFiles);
    EXPECT_EQ(files->formData->get_Count(), 0);
    std::string boundary = BytesOf(files->boundary);
    EXPECT_EQ(BytesOf(files->get_data()), "\r\n--" + boundary + "--\r\n");
    // 48 bytes: CRLF 2, dashes 2, boundary 40, dashes 2, CRLF 2.
    EXPECT_EQ(files->get_data()->Count(), 48);
}

TEST(WWWTranscoder, EncodesAndDecodesAsTheFormsAndUrlsNeed)
{
    // The first two encoders differ in more than the escape sign. URL encoding writes lower-case
    // hex and keeps the underscore; the quoted form writes upper-case hex and must escape the
    // underscore as =5F, because there it stands for a space.
    struct Case
    {
        const char* text;
        const char* url;
        const char* quotedPrintable;
    } cases[] = {
        {"abcXYZ019-._~*()", "abcXYZ019-._~*()", "abcXYZ019-.=5F~*()"},
        {"a b+c", "a+b%2bc", "a_b=2Bc"},
        {"@&;:<>=?\"'/\\!#%$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%24%2c%7b%7d%7c%5e%5b%5d%60",
         "@=26=3B:<>=3D=3F=22=27/\\!#=25$,{}|^[]`"},
        {"\x7f\x01\t", "%7f%01%09", "=7F=01=09"},
        {"\xc3\xa9", "%c3%a9", "=C3=A9"},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(U(WWWTranscoder::URLEncode(S(c.text))), c.url);
        EXPECT_EQ(U(WWWTranscoder::QPEncode(S(c.text))), c.quotedPrintable);
        EXPECT_EQ(U(WWWTranscoder::URLDecode(S(c.url))), c.text);
    }
    // An escape cut off by the end of the text stays as it is, so "%41%2" gives "A%2". One with
    // bad digits becomes a question mark: in "%%41" the first three characters are taken as one
    // escape, and the "1" is left over. A raw non-ASCII letter is also lost to a question mark.
    struct Decoded
    {
        const char* url;
        const char* text;
    } decoded[] = {{"%41%2", "A%2"}, {"a+b", "a b"}, {"%zz", "?"}, {"%4", "%4"}, {"%", "%"},
                   {"%%41", "?1"},   {"100%", "100%"}, {"\xc3\xa9", "?"}, {"%C3%A9", "\xc3\xa9"}};
    for (const Decoded& d : decoded)
    {
        SCOPED_TRACE(d.url);
        EXPECT_EQ(U(WWWTranscoder::URLDecode(S(d.url))), d.text);
    }
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(S("plain text ~")));
    // A tab is ASCII and still fails, so control characters count as unclean too.
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(S("tab\there")));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(S("\xc3\xa9")));
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(ArrayOf("")));
    EXPECT_EQ(WWWTranscoder::Hex2Byte(ArrayOf("7f"), 0), 0x7f);
    // The second argument is where the two digits start. Both cases of hex are accepted, and a
    // missing second digit raises.
    EXPECT_EQ(WWWTranscoder::Hex2Byte(ArrayOf("x7F"), 1), 0x7f);
    EXPECT_EQ(RaisedBy([] { WWWTranscoder::Hex2Byte(ArrayOf("7"), 0); }).rfind("IndexOutOfRangeException", 0), 0u);
    EXPECT_EQ(BytesOf(WWWTranscoder::Byte2Hex(0xab, WWWTranscoder::lcHexChars)), "ab");
}

TEST(WWWEscaping, EscapeAndUnEscapeURL)
{
    EXPECT_EQ(U(OrmelEngine::WWW::EscapeURL(S(""))), "");
    EXPECT_EQ(OrmelEngine::WWW::EscapeURL(nullptr), nullptr);
    // A missing encoding gives null, just as a missing text does, and raises nothing.
    EXPECT_EQ(OrmelEngine::WWW::EscapeURL(S("a b"), nullptr), nullptr);
    EXPECT_EQ(U(OrmelEngine::WWW::EscapeURL(S("a b&c"))), "a+b%26c");
    brevix::String* plain = S("nothing/to:decode");
    // Compared by pointer: text with nothing to decode comes back as the same object.
    EXPECT_EQ(OrmelEngine::WWW::UnEscapeURL(plain), plain);
    EXPECT_EQ(OrmelEngine::WWW::UnEscapeURL(nullptr), nullptr);
    EXPECT_EQ(U(OrmelEngine::WWW::UnEscapeURL(S("a+b%26c"))), "a b&c");
    // The single byte e9 is read as Latin-1; the helper then shows the letter as UTF-8, c3 a9.
    EXPECT_EQ(U(OrmelEngine::WWW::UnEscapeURL(S("%e9"), brevix::Encoding::GetEncoding(S("latin1")))), "\xc3\xa9");
}
