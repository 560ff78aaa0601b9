/*
 * Encodes an image in two stages: a blit into a working copy whose pixel layout the library can
 * take, then a row loop that feeds that copy to libpng or libjpeg from its last row to its first.
 * Both libraries hand their bytes to callbacks that end in Append, so the output array grows while
 * the encode runs. A library error jumps back to the setjmp in the function that drives the
 * library, which destroys the library's state and answers false. The working copies and the output
 * belong to the callers of those functions, so such a jump does not skip their destructors.
 */
#include "Runtime/Graphics/Image/ImageEncoding.h"

#include <new>

#include <png.h>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
// libjpeg's error codes follow its headers.
#include "Runtime/Graphics/Image/JPEGErrorManager.h"

#include <jerror.h>

namespace
{
// Room reserved on top of what the output already holds; a starting capacity, not a limit, since
// Append grows the array past it.
const size_t kPNGOutputReserve = 4096;
const size_t kJPEGBufferSize = 65535;
const int kPNGCompressionLevel = 1;

// Appends to the output; memory that cannot be had is a library error, never an exception
// through the library's frames.
bool Append(dynamic_array<uint8_t>& output, const uint8_t* bytes, size_t count)
{
    try
    {
        output.insert(output.end(), bytes, bytes + count);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// ---- PNG ------------------------------------------------------------------------------------

void PNGWrite(png_structp png, png_bytep bytes, size_t count)
{
    // The io pointer is the output array given to png_set_write_fn. png_error does not return, and
    // it is raised here, after Append has left its try block.
    if (!Append(*static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png)), bytes, count))
        png_error(png, "Out of memory while writing the PNG");
}

// The bytes are already in memory, so there is nothing to flush. With a null function libpng would
// fall back on its stdio flush and take the array for a FILE.
void PNGFlush(png_structp) {}

// Given explicitly because libpng prints warnings to stderr when it has no handler.
void PNGIgnoreWarning(png_structp, png_const_charp) {}

// libpng requires that an error handler does not return, hence the jump to the setjmp in
// WritePNGRows.
void PNGError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// The rows of the working copy from its last to its first. False on a library error.
bool WritePNGRows(const ImageDescription& rows, bool rgb, dynamic_array<uint8_t>& output)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PNGError, PNGIgnoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // A null info is tested first, so that path cleans up without setting the jump. Errors from
    // here on arrive as a second, non-zero return of setjmp.
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &output, PNGWrite, PNGFlush);
    png_set_compression_level(png, kPNGCompressionLevel);
    png_set_IHDR(png, info, png_uint_32(rows.width), png_uint_32(rows.height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Blue comes first in a BGR24 copy; the file holds red first.
    if (rows.format == kTexFormatBGR24)
        png_set_bgr(png);
    // For a height of 3 the rows go out as 2, 1, 0.
    for (int row = rows.height - 1; row >= 0; --row)
        png_write_row(png, rows.RowPointer(row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- JPEG -----------------------------------------------------------------------------------

struct JPEGDestination
{
    // Must stay the first member: libjpeg keeps a pointer to it and DestinationOf casts that
    // pointer back to the whole struct.
    jpeg_destination_mgr manager;
    dynamic_array<uint8_t>* output;
    JOCTET* buffer;
};

JPEGDestination& DestinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<JPEGDestination*>(info->dest);
}

void JPEGInitDestination(j_compress_ptr info)
{
    JPEGDestination& destination = DestinationOf(info);
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = kJPEGBufferSize;
}

// The buffer is full: all of it goes to the output and it starts again.
boolean JPEGEmptyOutputBuffer(j_compress_ptr info)
{
    JPEGDestination& destination = DestinationOf(info);
    if (!Append(*destination.output, destination.buffer, kJPEGBufferSize))
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    JPEGInitDestination(info);
    return TRUE;
}

void JPEGTermDestination(j_compress_ptr info)
{
    JPEGDestination& destination = DestinationOf(info);
    // The last buffer is seldom full: with 65000 bytes still free, 535 are appended.
    if (!Append(*destination.output, destination.buffer, kJPEGBufferSize - destination.manager.free_in_buffer))
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
}

// The rows of the BGR24 working copy from its last to its first. False on a library error.
bool WriteJPEGRows(const ImageDescription& rows, int quality, dynamic_array<uint8_t>& output)
{
    jpeg_compress_struct info;
    JPEGErrorManager errors;
    info.err = InitJPEGErrorManager(errors, nullptr);
    // Set before the compressor is created, so an error during creation also lands here.
    if (setjmp(errors.jump))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // The buffer lives in the compressor's permanent pool: destroying the compressor frees
    // it, whichever way the encode ends.
    auto* destination = static_cast<JPEGDestination*>((*info.mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT, sizeof(JPEGDestination)));
    destination->output = &output;
    destination->buffer = static_cast<JOCTET*>(
        (*info.mem->alloc_large)(reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT, kJPEGBufferSize));
    destination->manager.init_destination = JPEGInitDestination;
    destination->manager.empty_output_buffer = JPEGEmptyOutputBuffer;
    destination->manager.term_destination = JPEGTermDestination;
    info.dest = &destination->manager;

    info.image_width = JDIMENSION(rows.width);
    info.image_height = JDIMENSION(rows.height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    // The defaults depend on in_color_space, so that is set before them; they also set a quality,
    // so jpeg_set_quality has to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // next_scanline advances with each row written: at a height of 4, scanline 0 takes row 3
        // and scanline 3 takes row 0.
        JSAMPROW row = rows.RowPointer(int(info.image_height - 1 - info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}
} // namespace

bool EncodeImagePNG(const ImageDescription& image, dynamic_array<uint8_t>& output)
{
    output.reserve(output.size() + kPNGOutputReserve);
    TextureFormat format = kTexFormatRGBA32;
    if (image.format == kTexFormatBGR24)
        format = kTexFormatBGR24;
    else if (image.format == kTexFormatRGB24 || image.format == kTexFormatRGB565)
        format = kTexFormatRGB24;
    ImageBuffer rows(image.width, image.height, format);
    // BlitImage returns silently on null pixels, so without this test rows that were never filled
    // would be encoded.
    if (rows.pixels == nullptr || image.pixels == nullptr)
        return false;
    BlitImage(rows, image);
    if (!WritePNGRows(rows, format != kTexFormatRGBA32, output))
        return false;
    return !output.empty();
}

bool EncodeImageJPG(const ImageDescription& image, dynamic_array<uint8_t>& output, int quality)
{
    ImageBuffer rows(image.width, image.height, kTexFormatBGR24);
    if (rows.pixels == nullptr || image.pixels == nullptr)
        return false;
    BlitImage(rows, image);
    return WriteJPEGRows(rows, quality, output);
}

bool EncodePNGToFile(const ImageDescription& image, const std::string& path)
{
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    // A failed encode returns before the path is touched, so a file already there stays as it was.
    if (!EncodeImagePNG(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
