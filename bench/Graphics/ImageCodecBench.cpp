// PNG and JPEG of a 1024 x 1024 picture (smooth gradients with grain, as photographs and
// rendered UI have them): LoadImageIntoTexture decoding into a texture that already has the
// image's size, against decoding the same bytes with libpng and libjpeg-turbo alone into a
// buffer (goal: at most 1.1 times for PNG and 1.2 for JPEG, whose decode also puts the
// library's blue-green-red scanlines in the texture's red-green-blue order in one pass over
// the image); Texture2D::EncodeToPNG of an ARGB32 texture against
// libpng alone writing the same pixels at zlib level 1 (goal: at most 1.2 times).

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"
#include "support/ImageFixtures.h"

namespace
{
// Three pairs of benchmarks each set an engine path against the bare library on the same picture.
// Picture makes the pixels; PNGBytes and JPEGBytes encode them once and keep the files for both
// sides of a pair. The library decoders write into buffers allocated before timing, and the engine
// side loads into one texture held by a TextureHolder. For encoding, libpng gets Picture's pixels
// directly, while the engine gets a texture loaded from PNGBytes. main must start the engine
// before a benchmark creates a texture.
const int kSide = 1024;

std::vector<uint8_t> Picture(int channels)
{
    std::vector<uint8_t> pixels((size_t)kSide * kSide * channels);
    // The fixed seed makes each call give the same picture. The generator steps once per pixel
    // whatever the channel count, so Picture(3) and Picture(4) agree in their first three
    // channels.
    uint32_t grain = 12345;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            grain = grain * 1664525u + 1013904223u;
            // The top three bits give noise from 0 to 7. The sums below may pass 255 and wrap: at
            // x = 1023 with noise 7, 262 is stored as 6.
            int noise = int(grain >> 29);
            uint8_t* pixel = &pixels[((size_t)y * kSide + x) * channels];
            pixel[0] = uint8_t(x / 4 + noise);
            pixel[1] = uint8_t(y / 4 + noise);
            pixel[2] = uint8_t((x + y) / 8 + noise);
            if (channels == 4)
                pixel[3] = uint8_t(255 - x / 8);
        }
    return pixels;
}

const std::string& PNGBytes()
{
    // Encoded on the first call and kept until exit. The benchmarks make that call outside their
    // timed loops, so the encoding is not measured.
    static const std::string bytes = [] {
        PNGFixture fixture;
        fixture.width = kSide;
        fixture.height = kSide;
        fixture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        fixture.pixels = Picture(4);
        return EncodePNGFixture(fixture);
    }();
    return bytes;
}

const std::string& JPEGBytes()
{
    static const std::string bytes = EncodeJPEGFixture(kSide, kSide, 3, Picture(3), 90);
    return bytes;
}

// ---- The libraries alone ----------------------------------------------------------------------

struct MemoryReader
{
    const uint8_t* bytes;
    size_t left;
};

void ReadFromMemory(png_structp png, png_bytep into, size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // png_error jumps back to the setjmp point and does not return, so the copy below never reads
    // past the end of the file.
    if (count > reader->left)
        png_error(png, "short");
    std::memcpy(into, reader->bytes, count);
    reader->bytes += count;
    reader->left -= count;
}

// rgba must hold kSide * kSide * 4 bytes and rows kSide pointers. No conversion is asked of
// libpng, so the file itself must be a 1024 x 1024 picture of 8-bit RGBA. Both vectors belong to
// the caller, so an error's jump passes over no destructor and repeated decodes reuse the memory.
bool DecodePNGWithLibpng(const std::string& file, std::vector<uint8_t>& rgba, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    MemoryReader reader = {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    png_read_update_info(png, info);
    for (int row = 0; row < kSide; ++row)
        rows[row] = rgba.data() + (size_t)row * kSide * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void DecodeJPEGWithLibjpeg(const std::string& file, std::vector<uint8_t>& rgb)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before jpeg_create_decompress, which can already report
    // through it. The standard handler ends the process on a fatal error, so this function has no
    // result to return.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), (unsigned long)file.size());
    jpeg_read_header(&info, TRUE);
    // Set after the header is read, which chooses a default, and before decoding starts, which
    // fixes it. Despite its name, rgb then holds blue first.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height)
    {
        // jpeg_read_scanlines advances output_scanline, so the row address is worked out anew each
        // time: scanline 2 starts at byte 6,144.
        JSAMPROW row = rgb.data() + (size_t)info.output_scanline * kSide * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

void AppendToVector(png_structp png, png_bytep bytes, size_t count)
{
    auto* output = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    output->insert(output->end(), bytes, bytes + count);
}

// Given to libpng because with a null flush function it would use its default, which expects a
// FILE behind the io pointer.
void FlushNothing(png_structp) {}

bool EncodePNGWithLibpng(const std::vector<uint8_t>& rgba, std::vector<uint8_t>& output)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, AppendToVector, FlushNothing);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The last row in memory is written first, so the picture in the file is upside down relative
    // to rgba.
    for (int row = kSide - 1; row >= 0; --row)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + (size_t)row * kSide * 4));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- Benchmarks -------------------------------------------------------------------------------

struct TextureHolder
{
    // Owns the texture from creation to DeleteObject, so a holder must not be copied.
    TextureHolder() : texture(CreateTexture2DObject(kMemTexture)) {}
    ~TextureHolder() { DeleteObject(texture); }
    Texture2D* texture;
};

void LibpngDecode(benchmark::State& state)
{
    const std::string& file = PNGBytes();
    std::vector<uint8_t> rgba((size_t)kSide * kSide * 4);
    std::vector<png_bytep> rows(kSide);
    for (auto _ : state)
    {
        if (!DecodePNGWithLibpng(file, rgba, rows))
            state.SkipWithError("libpng refused the picture");
        benchmark::ClobberMemory();
    }
}

// The texture keeps the picture's size and format from one load to the next, as a texture
// loaded again with a picture of the same kind does.
void LoadIntoTexture(benchmark::State& state, const std::string& file)
{
    TextureHolder holder;
    for (auto _ : state)
    {
        LoadImageIntoTexture(*holder.texture, reinterpret_cast<const uint8_t*>(file.data()), file.size(), false,
                             false);
        benchmark::ClobberMemory();
    }
    // Checked once after the loop, which keeps the test out of the timing.
    if (holder.texture->GetDataWidth() != kSide)
        state.SkipWithError("the picture did not decode");
}

void LoadPNGIntoTexture(benchmark::State& state)
{
    LoadIntoTexture(state, PNGBytes());
}

void LibjpegDecode(benchmark::State& state)
{
    const std::string& file = JPEGBytes();
    std::vector<uint8_t> rgb((size_t)kSide * kSide * 3);
    for (auto _ : state)
    {
        DecodeJPEGWithLibjpeg(file, rgb);
        benchmark::ClobberMemory();
    }
}

void LoadJPEGIntoTexture(benchmark::State& state)
{
    LoadIntoTexture(state, JPEGBytes());
}

void LibpngEncodeLevel1(benchmark::State& state)
{
    const std::vector<uint8_t> rgba = Picture(4);
    std::vector<uint8_t> output;
    for (auto _ : state)
    {
        // AppendToVector only adds at the end, so without this the output would grow by one file
        // per iteration. clear keeps the capacity, so later iterations need not grow the vector
        // again.
        output.clear();
        if (!EncodePNGWithLibpng(rgba, output))
            state.SkipWithError("libpng refused the picture");
        benchmark::DoNotOptimize(output.data());
    }
}

void EncodeTextureToPNG(benchmark::State& state)
{
    TextureHolder holder;
    // The picture as a loaded PNG leaves it: ARGB32.
    LoadImageIntoTexture(*holder.texture, reinterpret_cast<const uint8_t*>(PNGBytes().data()), PNGBytes().size(),
                         false, false);
    dynamic_array<uint8_t> output;
    for (auto _ : state)
    {
        output.clear();
        if (!holder.texture->EncodeToPNG(output))
            state.SkipWithError("the texture did not encode");
        benchmark::DoNotOptimize(output.data());
    }
}

BENCHMARK(LibpngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPNGIntoTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(LibjpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadJPEGIntoTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(LibpngEncodeLevel1)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeTextureToPNG)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"LoadPNGIntoTexture", "LibpngDecode", 1.1},
                                        {"LoadJPEGIntoTexture", "LibjpegDecode", 1.2},
                                        {"EncodeTextureToPNG", "LibpngEncodeLevel1", 1.2}});
}
