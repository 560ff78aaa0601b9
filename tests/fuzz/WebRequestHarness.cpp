#include "tests/fuzz/WebRequestHarness.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "platform/apple/HTTPResponseHeaders.h"
#include "platform/apple/WWWConnection.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/WebRequest/WWW.h"
#include "scriptapi/WebRequest/WWWTranscoder.h"
#include "support/ScriptProcessStart.h"
#include "tests/fuzz/FuzzerStart.h"

namespace
{
void Require(bool promise)
{
    if (!promise)
        std::abort();
}

brevix::Array<uint8_t>* ArrayOf(const uint8_t* data, size_t size)
{
    auto* array = brevix::NewArray<uint8_t>(size);
    if (size != 0)
        std::memcpy(array->data(), data, size);
    return array;
}

bool SameBytes(brevix::Array<uint8_t>* a, const uint8_t* data, size_t size)
{
    return size_t(a->Count()) == size && (size == 0 || std::memcmp(a->data(), data, size) == 0);
}

// The connection's side: header lines as they arrive, and the credential of a URL.
void FuzzResponseHeaders(std::string_view text)
{
    apple::HTTPResponseHeaders headers;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        headers.AddLine(text.data() + start, end - start);
        start = end;
    }
    std::string collected = headers.GetText();
    Require(collected.size() <= apple::kMaxHTTPResponseHeaderBytes + 4 * headers.GetFields().size());

    apple::URLCredential credential = apple::TakeCredentialFromURL(std::string(text));
    Require(credential.url.size() <= text.size());
    size_t scheme = credential.url.find("://");
    if (scheme != std::string::npos)
    {
        size_t end = credential.url.find_first_of("/?#", scheme + 3);
        std::string_view authority = std::string_view(credential.url).substr(scheme + 3, end - (scheme + 3));
        Require(authority.find('@') == std::string_view::npos);
    }
}

// The script side: the header text parsed, the charset chosen from it, the bytes decoded.
void FuzzHeaderTextAndCharset(const uint8_t* data, size_t size)
{
    brevix::String* text = brevix::NewStringUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    OrmelEngine::StringDictionary* headers = OrmelEngine::WWW::ParseHTTPHeaderString(text);
    brevix::Encoding* encoding = OrmelEngine::WWW::EncodingFromHeaders(headers);
    Require(encoding != nullptr);
    encoding->GetString(ArrayOf(data, size));
    // The charset alone, as a Content-Type value.
    OrmelEngine::StringDictionary* single = OrmelEngine::StringDictionary::Create();
    single->set_Item(brevix::Intern(u"CONTENT-TYPE"), text);
    Require(OrmelEngine::WWW::EncodingFromHeaders(single) != nullptr);
}

void FuzzURLDecoding(const uint8_t* data, size_t size)
{
    using OrmelEngine::WWWTranscoder;
    brevix::Array<uint8_t>* bytes = ArrayOf(data, size);
    brevix::String* text = brevix::NewStringUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    WWWTranscoder::URLDecode(text);
    OrmelEngine::WWW::UnEscapeURL(text);
    WWWTranscoder::Decode(bytes, '%', '+');
    WWWTranscoder::Decode(bytes, '=', '_');
    // Whatever goes in comes back from encoding and decoding again.
    Require(SameBytes(WWWTranscoder::Decode(WWWTranscoder::URLEncode(bytes), '%', '+'), data, size));
    Require(SameBytes(
        WWWTranscoder::Decode(WWWTranscoder::Encode(bytes, '=', '_', WWWTranscoder::qpForbidden, true), '=', '_'), data,
        size));
    // Text that UTF-8 can hold comes back from escaping and unescaping.
    brevix::Encoding* utf8 = brevix::Encoding::UTF8();
    if (brevix::Strings::Equals(utf8->GetString(utf8->GetBytes(text)), text))
        Require(brevix::Strings::Equals(OrmelEngine::WWW::UnEscapeURL(OrmelEngine::WWW::EscapeURL(text)), text));
}
} // namespace

void StartWebRequestFuzzing()
{
    StartFuzzedProcess();
    StartEngineWithScriptImage("WebRequestFuzzing.dll");
    SilenceEngineConsole();
}

void FuzzWebRequestText(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t* rest = data + 1;
    size_t count = size - 1;
    try
    {
        switch (data[0] % 3)
        {
            case 0:
                FuzzResponseHeaders(std::string_view(reinterpret_cast<const char*>(rest), count));
                break;
            case 1:
                FuzzHeaderTextAndCharset(rest, count);
                break;
            default:
                FuzzURLDecoding(rest, count);
                break;
        }
    }
    catch (const brevix::ScriptException&)
    {
        // Script code raises for what it refuses; no input may make it raise.
        std::abort();
    }
}

ImageDecodeReport FuzzImageDecoding(const uint8_t* data, size_t size)
{
    ImageDecodeReport report;
    // Through the script call, as a script loads bytes it was handed; a texture made in a DXT
    // format takes the same image but answers false. Nothing a script hands in may raise.
    OrmelEngine::Texture2D* script = nullptr;
    bool loaded = false;
    try
    {
        auto* compressed = brevix::New<OrmelEngine::Texture2D>();
        compressed->ctor_format(4, 4, OrmelEngine::TextureFormat::DXT1, false);
        Require(!compressed->LoadImage(ArrayOf(data, size)));
        OrmelEngine::Object::DestroyImmediate(compressed);
        script = brevix::New<OrmelEngine::Texture2D>();
        script->ctor_size(1, 1);
        loaded = script->LoadImage(ArrayOf(data, size));
    }
    catch (const brevix::ScriptException&)
    {
        std::abort();
    }
    Texture2D* texture = static_cast<Texture2D*>(ScriptTwinCachedPtr(script));
    Require(texture != nullptr);
    // A header larger than any texture is refused before any pixel memory: the 1 x 1 texture
    // stays as it was made, and the load answers false.
    if (!loaded && texture->GetDataWidth() == 1 && texture->GetDataHeight() == 1)
    {
        report.keptAsItWas = true;
        report.width = report.height = 1;
        OrmelEngine::Object::DestroyImmediate(script);
        return report;
    }
    report.width = texture->GetDataWidth();
    report.height = texture->GetDataHeight();
    Require(report.width >= 1 && report.height >= 1 && report.width <= Texture2D::kMaxTextureSize &&
            report.height <= Texture2D::kMaxTextureSize);
    TextureFormat format = texture->GetTextureFormat();
    Require(format == kTexFormatRGB24 || format == kTexFormatARGB32);
    Require(texture->GetRawImageData() != nullptr);
    report.placeholder = report.width == 8 && report.height == 8 && format == kTexFormatRGB24 &&
                         std::memcmp(texture->GetRawImageData(), GetPlaceholderImage(), 192) == 0;
    // The placeholder answers false, an image true.
    Require(loaded != report.placeholder);

    // Whatever was decoded encodes again: as PNG back to the same pixels (RGB gaining an
    // opaque alpha in front), as JPEG to an image of the same size.
    dynamic_array<uint8_t> png;
    Require(texture->EncodeToPNG(png));
    Texture2D* again = CreateTexture2DObject(kMemTexture);
    Require(DecodePNGIntoTexture(*again, png.data(), png.size()));
    Require(again->GetTextureFormat() == kTexFormatARGB32 && again->GetDataWidth() == report.width &&
            again->GetDataHeight() == report.height);
    const size_t pixels = size_t(report.width) * size_t(report.height);
    const uint8_t* original = texture->GetRawImageData();
    const uint8_t* back = again->GetRawImageData();
    for (size_t i = 0; i < pixels; ++i)
        if (format == kTexFormatARGB32)
            Require(std::memcmp(original + i * 4, back + i * 4, 4) == 0);
        else
            Require(back[i * 4] == 255 && std::memcmp(original + i * 3, back + i * 4 + 1, 3) == 0);
    dynamic_array<uint8_t> jpeg;
    Require(texture->EncodeTo(jpeg, 1, 75));
    Require(DecodeJPEGIntoTexture(*again, jpeg.data(), jpeg.size()));
    Require(again->GetDataWidth() == report.width && again->GetDataHeight() == report.height);
    DeleteObject(again);
    OrmelEngine::Object::DestroyImmediate(script);
    return report;
}
