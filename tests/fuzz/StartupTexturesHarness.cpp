/*
 * Feeds bytes to the texture file decoder and aborts when a refusal leaves textures behind or does
 * not begin with the file's name, or when an accepted file does not encode back into the same
 * bytes. The seed builder goes the other way: it assembles textures with the small upload helpers,
 * encodes them into one good file and damages copies of it at computed offsets. Those offsets hold
 * only while the header layout and the first texture stay as they are.
 */
#include "tests/fuzz/StartupTexturesHarness.h"

#include <cstdlib>

#include "support/StartupTextures.h"

namespace startuptextures_harness
{
const char* const kName = "fuzz.textures";

namespace textures = ormel::bench::startuptextures;

textures::Upload Image(uint32_t target, uint32_t level, uint32_t width, uint32_t height, uint32_t format, uint32_t type,
                       uint32_t alignment)
{
    textures::Upload upload;
    upload.kind = textures::kImage;
    upload.target = target;
    upload.level = level;
    upload.internalFormat = format;
    upload.width = width;
    upload.height = height;
    upload.format = format;
    upload.type = type;
    upload.alignment = alignment;
    // A row of 3 RGB byte pixels takes 9 bytes and is padded to 12 at alignment 4, so the size
    // comes from ImageBytes and not from width times height.
    upload.data.assign((size_t)textures::ImageBytes(width, height, format, type, alignment), 0x5a);
    return upload;
}

textures::Upload Parameter(uint32_t target, uint32_t name, uint32_t value)
{
    textures::Upload upload;
    upload.kind = textures::kParameter;
    upload.target = target;
    // A parameter has no position, so x carries its name and y its value.
    upload.x = name;
    upload.y = value;
    return upload;
}
} // namespace startuptextures_harness

StartupTexturesFuzzReport ReadStartupTexturesInput(const uint8_t* data, size_t size)
{
    using namespace startuptextures_harness;
    StartupTexturesFuzzReport report;
    std::vector<textures::Texture> read;
    report.read = textures::Decode(kName, data, size, read, report.error);
    if (!report.read)
    {
        if (report.error.compare(0, std::string(kName).size(), kName) != 0 || !read.empty())
            std::abort();
        return report;
    }
    report.textures = read.size();
    for (const textures::Texture& texture : read)
        report.uploads += texture.uploads.size();
    // The format has one way to write a list: what was read writes back into the same bytes.
    if (textures::Encode(read) != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();
    return report;
}

std::vector<std::pair<const char*, std::string>> StartupTexturesSeeds()
{
    using namespace startuptextures_harness;
    // A picture of 3 x 2 RGB rows padded to 4 bytes, its mipmaps generated, and its filters.
    textures::Texture picture;
    picture.uploads = {Image(GL_TEXTURE_2D, 0, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, 4),
                       Parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR),
                       Parameter(GL_TEXTURE_2D, 0x84FE, 16)};
    textures::Upload mipmaps;
    mipmaps.kind = textures::kGenerateMipmap;
    mipmaps.target = GL_TEXTURE_2D;
    picture.uploads.push_back(mipmaps);
    textures::Upload sub = Image(GL_TEXTURE_2D, 0, 1, 1, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 1);
    // Image() makes a whole-image upload, so the kind is changed afterwards. One pixel at (2, 1)
    // is the last one of the 3 x 2 picture.
    sub.kind = textures::kSubImage;
    sub.x = 2;
    sub.y = 1;
    picture.uploads.push_back(sub);
    // A cube map of two faces, one of them storage only.
    textures::Texture cube;
    cube.target = GL_TEXTURE_CUBE_MAP;
    cube.uploads = {Image(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, 4),
                    Image(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, 4)};
    // The face keeps its 2 x 2 size and format but has no bytes, which Decode has to accept.
    cube.uploads[1].data.clear();
    // A compressed image: its bytes are the library's to check.
    textures::Texture compressed;
    textures::Upload block;
    block.kind = textures::kCompressedImage;
    block.target = GL_TEXTURE_2D;
    block.internalFormat = 0x9274;
    block.width = 4;
    block.height = 4;
    block.data.assign(8, 0x11);
    compressed.uploads = {block};

    // The textures hold 5, 2 and 1 uploads, the 3 textures and 8 uploads the corpus test expects.
    const std::string good = textures::Encode({picture, cube, compressed});
    auto withWord = [](std::string bytes, size_t at, uint32_t word) {
        // The low byte goes first, so 17 is stored as 11 00 00 00 in hex.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = (char)((word >> (8 * i)) & 0xff);
        return bytes;
    };
    // The texture count follows the magic directly. In an upload's header the kind is word 0 and
    // the width word 6, 24 bytes in.
    const size_t magic = std::string(textures::kMagic).size();
    // The first upload's header starts after the count, the target and the upload count; its
    // byte count is its twelfth word.
    const size_t firstUpload = magic + 12;
    textures::Texture wrongFace;
    wrongFace.uploads = {Image(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4)};
    // The corpus test takes entry 0 as the good file of three textures, so it must stay first.
    return {
        {"three", good},
        {"none", textures::Encode({})},
        {"truncated", good.substr(0, good.size() - 3)},
        {"trailing", good + "x"},
        {"bad_magic", "ormel startup textures 2\n" + good.substr(magic)},
        {"too_many", withWord(good, magic, textures::kMaxTextures + 1)},
        {"short_image", withWord(good, firstUpload + 11 * 4, 17)},
        {"huge_upload", withWord(good, firstUpload + 11 * 4, 0xffffffffu)},
        {"wide", withWord(good, firstUpload + 6 * 4, textures::kMaxSide + 1)},
        {"unknown_kind", withWord(good, firstUpload, 9)},
        {"face_of_2d", textures::Encode({wrongFace})},
    };
}
