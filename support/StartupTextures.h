#pragma once
// The textures a frame draws with, each as its uploads came through the OpenGL ES entry points
// (images, sub-images, compressed images, generated mipmaps and parameters, in order): the file
// that the start-up benchmark writes from the engine's first frame and its bare program reads
// and uploads again.
//
// The file: the line "ormel startup textures 1", then little-endian 32-bit words: the number of
// textures; for each its target and its number of uploads; for each upload its kind, target,
// level, internal format, x, y, width, height, format, type, unpack alignment and the byte count
// of its data, then the data. A damaged, truncated or oversized file is refused naming the file
// and what is wrong; an uncompressed image must carry exactly the bytes its size, format, type
// and alignment give, since the library reads that many from the pointer.
#include <GLES3/gl3.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ormel::bench::startuptextures
{
enum UploadKind : uint32_t
{
    kImage = 1,
    kSubImage = 2,
    kCompressedImage = 3,
    kCompressedSubImage = 4,
    kGenerateMipmap = 5,
    // x names the parameter, y its value.
    kParameter = 6,
};

struct Upload
{
    uint32_t kind = 0;
    uint32_t target = 0;
    uint32_t level = 0;
    uint32_t internalFormat = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    uint32_t type = 0;
    uint32_t alignment = 4;
    std::vector<uint8_t> data;
};

struct Texture
{
    uint32_t target = GL_TEXTURE_2D;
    std::vector<Upload> uploads;
};

constexpr const char kMagic[] = "ormel startup textures 1\n";
constexpr uint32_t kMaxTextures = 4096;
constexpr uint32_t kMaxUploads = 256;
constexpr uint32_t kMaxSide = 16384;
constexpr uint32_t kMaxLevel = 15;
constexpr uint32_t kMaxUploadBytes = 256u << 20;

// Bytes a pixel of an uncompressed format and type; 0 for a pair this file does not carry.
inline uint32_t PixelBytes(uint32_t format, uint32_t type)
{
    uint32_t components = 0;
    switch (format)
    {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_RED:
    case GL_RED_INTEGER: components = 1; break;
    case GL_LUMINANCE_ALPHA:
    case GL_RG:
    case GL_RG_INTEGER: components = 2; break;
    case GL_RGB:
    case GL_RGB_INTEGER: components = 3; break;
    case GL_RGBA:
    case GL_RGBA_INTEGER: components = 4; break;
    default: return 0;
    }
    switch (type)
    {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE: return components;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT: return components * 2;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT: return components * 4;
    case GL_UNSIGNED_SHORT_5_6_5: return format == GL_RGB ? 2 : 0;
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1: return format == GL_RGBA ? 2 : 0;
    default: return 0;
    }
}

// The bytes the library reads for an uncompressed image of that size (rows padded to the
// alignment); 0 when the format and type are not carried or the size is out of range.
inline uint64_t ImageBytes(uint32_t width, uint32_t height, uint32_t format, uint32_t type, uint32_t alignment)
{
    const uint64_t pixel = PixelBytes(format, type);
    if (pixel == 0 || width > kMaxSide || height > kMaxSide ||
        (alignment != 1 && alignment != 2 && alignment != 4 && alignment != 8))
        return 0;
    if (width == 0 || height == 0)
        return 0;
    const uint64_t row = (width * pixel + alignment - 1) / alignment * alignment;
    return row * (height - 1) + width * pixel;
}

namespace detail
{
inline void PutWord(std::string& out, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((char)((word >> (8 * i)) & 0xff));
}

struct Reader
{
    const uint8_t* at;
    const uint8_t* end;
    bool Word(uint32_t& word)
    {
        if (end - at < 4)
            return false;
        word = (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
        at += 4;
        return true;
    }
};
} // namespace detail

inline std::string Encode(const std::vector<Texture>& textures)
{
    std::string out = kMagic;
    detail::PutWord(out, (uint32_t)textures.size());
    for (const Texture& texture : textures)
    {
        detail::PutWord(out, texture.target);
        detail::PutWord(out, (uint32_t)texture.uploads.size());
        for (const Upload& upload : texture.uploads)
        {
            for (uint32_t word : {upload.kind, upload.target, upload.level, upload.internalFormat, upload.x, upload.y,
                                  upload.width, upload.height, upload.format, upload.type, upload.alignment,
                                  (uint32_t)upload.data.size()})
                detail::PutWord(out, word);
            out.append(upload.data.begin(), upload.data.end());
        }
    }
    return out;
}

// The textures of the file's bytes (`name` for the messages); false with the reason.
inline bool Decode(const std::string& name, const uint8_t* bytes, size_t size, std::vector<Texture>& textures,
                   std::string& error)
{
    textures.clear();
    const std::string magic = kMagic;
    if (size < magic.size() || std::string((const char*)bytes, magic.size()) != magic)
        return (error = name + ": not a file of start-up textures (its first line is not \"ormel startup textures 1\")",
                false);
    detail::Reader reader{bytes + magic.size(), bytes + size};
    auto fail = [&](const std::string& what) {
        error = name + ": " + what + " at byte " + std::to_string(reader.at - bytes);
        textures.clear();
        return false;
    };
    uint32_t count = 0;
    if (!reader.Word(count))
        return fail("cut before the number of textures");
    if (count > kMaxTextures)
        return fail(std::to_string(count) + " textures, more than " + std::to_string(kMaxTextures));
    textures.resize(count);
    for (Texture& texture : textures)
    {
        uint32_t uploads = 0;
        if (!reader.Word(texture.target) || !reader.Word(uploads))
            return fail("cut in a texture's header");
        if (texture.target != GL_TEXTURE_2D && texture.target != GL_TEXTURE_CUBE_MAP)
            return fail("a texture of target " + std::to_string(texture.target) + ", neither 2D nor a cube map");
        if (uploads > kMaxUploads)
            return fail(std::to_string(uploads) + " uploads of one texture, more than " + std::to_string(kMaxUploads));
        texture.uploads.resize(uploads);
        for (Upload& upload : texture.uploads)
        {
            uint32_t bytesCount = 0;
            for (uint32_t* word : {&upload.kind, &upload.target, &upload.level, &upload.internalFormat, &upload.x,
                                   &upload.y, &upload.width, &upload.height, &upload.format, &upload.type,
                                   &upload.alignment, &bytesCount})
                if (!reader.Word(*word))
                    return fail("cut in an upload's header");
            if (upload.kind < kImage || upload.kind > kParameter)
                return fail("an upload of unknown kind " + std::to_string(upload.kind));
            const bool face = upload.target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && upload.target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z;
            const bool targetFits = upload.kind == kGenerateMipmap || upload.kind == kParameter
                                        ? upload.target == texture.target
                                        : (texture.target == GL_TEXTURE_2D ? upload.target == GL_TEXTURE_2D : face);
            if (!targetFits)
                return fail("an upload of target " + std::to_string(upload.target) + " to a texture of target " +
                            std::to_string(texture.target));
            // A parameter's x and y are its name and value, not a place.
            if (upload.level > kMaxLevel || upload.width > kMaxSide || upload.height > kMaxSide ||
                (upload.kind != kParameter && (upload.x > kMaxSide || upload.y > kMaxSide)))
                return fail("an upload's level or size out of range");
            if (bytesCount > kMaxUploadBytes)
                return fail("an upload of " + std::to_string(bytesCount) + " bytes, more than " +
                            std::to_string(kMaxUploadBytes));
            if ((size_t)(reader.end - reader.at) < bytesCount)
                return fail("cut in an upload's " + std::to_string(bytesCount) + " bytes");
            const bool uncompressed = upload.kind == kImage || upload.kind == kSubImage;
            const bool dataless = upload.kind == kGenerateMipmap || upload.kind == kParameter;
            if (uncompressed && bytesCount != 0 &&
                bytesCount != ImageBytes(upload.width, upload.height, upload.format, upload.type, upload.alignment))
                return fail("an image of " + std::to_string(upload.width) + " x " + std::to_string(upload.height) +
                            " (format " + std::to_string(upload.format) + ", type " + std::to_string(upload.type) +
                            ") with " + std::to_string(bytesCount) + " bytes, not its size");
            if (upload.kind == kSubImage && bytesCount == 0)
                return fail("a sub-image without its bytes");
            if (dataless && bytesCount != 0)
                return fail("bytes given to a call that takes none");
            upload.data.assign(reader.at, reader.at + bytesCount);
            reader.at += bytesCount;
        }
    }
    if (reader.at != reader.end)
        return fail(std::to_string(reader.end - reader.at) + " bytes after the last texture");
    return true;
}

// The file read whole and decoded; false with the reason naming it.
inline bool ReadFile(const std::string& path, std::vector<Texture>& textures, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return (error = path + ": cannot be opened", false);
    std::vector<uint8_t> bytes;
    uint8_t block[1 << 16];
    size_t read = 0;
    const size_t most = (size_t)kMaxTextures * 64 + (size_t)4 * kMaxUploadBytes;
    while ((read = std::fread(block, 1, sizeof(block), file)) > 0)
    {
        bytes.insert(bytes.end(), block, block + read);
        if (bytes.size() > most)
        {
            std::fclose(file);
            return (error = path + ": larger than " + std::to_string(most) + " bytes", false);
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return (error = path + ": cannot be read", false);
    return Decode(path, bytes.data(), bytes.size(), textures, error);
}
} // namespace ormel::bench::startuptextures
