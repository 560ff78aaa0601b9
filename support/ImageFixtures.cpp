/*
 * Encodes raw pixel bytes into complete PNG or JPEG files held in strings, each function running
 * its library's whole write sequence in one call. The PNG path gathers output through a write
 * callback, the JPEG path through a memory buffer that the library allocates.
 */
#include "support/ImageFixtures.h"

#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace
{
// The io pointer is the string given to png_set_write_fn, which must outlive the write struct.
void AppendPNG(png_structp png, png_bytep data, size_t count)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

void FlushPNG(png_structp) {}
}

std::string EncodePNGFixture(const PNGFixture& fixture)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With null error callbacks, libpng's default handler jumps back here, where the structs are
    // freed and the error becomes an exception.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png encode");
    }
    png_set_write_fn(png, &out, AppendPNG, FlushPNG);
    png_set_IHDR(png, info, uint32_t(fixture.width), uint32_t(fixture.height), fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (fixture.gamma > 0.0)
        png_set_gAMA(png, info, fixture.gamma);
    if (fixture.colorType == PNG_COLOR_TYPE_PALETTE)
    {
        std::vector<png_color> colors;
        // Takes whole triples only: 8 palette bytes give two colours and the last 2 bytes are
        // ignored.
        for (size_t i = 0; i + 2 < fixture.palette.size(); i += 3)
            colors.push_back({fixture.palette[i], fixture.palette[i + 1], fixture.palette[i + 2]});
        png_set_PLTE(png, info, colors.data(), int(colors.size()));
        if (!fixture.transparency.empty())
            png_set_tRNS(png, info, fixture.transparency.data(), int(fixture.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    // Covers channels and bit depth: 5 RGB pixels take 15 bytes at depth 8 and 30 at depth 16. The
    // pixels must hold height times this many bytes, without padding between rows.
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows;
    for (int row = 0; row < fixture.height; ++row)
        rows.push_back(const_cast<png_bytep>(fixture.pixels.data() + size_t(row) * rowBytes));
    // Takes all rows at once because an interlaced image is written in several passes over them;
    // libpng runs the passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string EncodeJPEGFixture(int width, int height, int components, const std::vector<uint8_t>& pixels, int quality,
                              bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard error manager ends the process on a fatal error, so no exception comes from
    // here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer of size 0 makes jpeg_mem_dest allocate and grow its own, which the caller must
    // free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // Reads in_color_space, so that must be set first; quality and progression change these
    // defaults and must follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // The library advances next_scanline on each write. With width 4 and 3 components, row 2
        // starts at byte 24.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(info.next_scanline) * size_t(width * components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffer and size are final only after jpeg_finish_compress; destroying the compressor leaves
    // the buffer allocated.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return out;
}
