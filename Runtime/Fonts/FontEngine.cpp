/*
 * Starts and stops the process's one FreeType library and sends its allocations to the engine's
 * memory manager. Start-up makes the font lists first and then the library; shutdown frees the
 * conversion bitmap, the library, the system font map and the lists, in that order. FreeType
 * reaches the three memory callbacks through a record that has to outlive its library, so a small
 * table remembers which record belongs to which library.
 */
#include "Runtime/Fonts/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

#include <utility>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Fonts/SystemFonts.h"

namespace
{
FT_Library s_Library = nullptr;
bool s_LibraryCreated = false;
bool s_ConversionBitmapCreated = false;
FT_Bitmap s_ConversionBitmap;

// FreeType's own error for a memory record it cannot have (FT_Err_Out_Of_Memory).
const int kOutOfMemoryError = 7;

// The memory record of each library made here: FreeType keeps its library record to itself,
// and the record must be freed after the library is done.
// A few slots: the engine makes one library, tests a second one now and then.
std::pair<FT_Library, FT_Memory> s_LibraryMemoryRecords[8];

// The order is FreeType's: user pointer, allocate, free, reallocate. The user pointer can stay
// null because the callbacks do not read the record they are handed.
const FT_MemoryRec_ kMemoryRecordTemplate = {nullptr, &FontMemoryAlloc, &FontMemoryFree, &FontMemoryRealloc};
} // namespace

void* FontMemoryAlloc(FT_MemoryRec_*, long size)
{
    if (size <= 0)
        return nullptr;
    return MallocWithLabel((size_t)size, 16, kMemFont, kAllocateOptionQuiet, "", __LINE__);
}

void FontMemoryFree(FT_MemoryRec_*, void* block)
{
    FreeWithLabel(block, kMemFont);
}

void* FontMemoryRealloc(FT_MemoryRec_*, long, long newSize, void* block)
{
    if (newSize <= 0)
        return nullptr;
    return ReallocWithLabel(block, (size_t)newSize, 16, kMemFont, kAllocateOptionQuiet, "", __LINE__);
}

int CreateFontLibrary(const FT_MemoryRec_& memoryTemplate, FT_LibraryRec_*& library)
{
    library = nullptr;
    // FreeType keeps the pointer to the record and does not copy it. The caller's template may be
    // a local, as in InitializeFontEngine, so the library gets a heap copy.
    auto* memory = static_cast<FT_MemoryRec_*>(
        MallocWithLabel(sizeof(FT_MemoryRec_), 16, kMemFont, kAllocateOptionQuiet, "", __LINE__));
    if (memory == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return kOutOfMemoryError;
    }
    *memory = memoryTemplate;
    FT_Library made = nullptr;
    const FT_Error error = FT_New_Library(memory, &made);
    if (error != 0)
    {
        // No library exists after a failure, so nothing else refers to the record.
        FreeWithLabel(memory, kMemFont);
        return error;
    }
    for (auto& record : s_LibraryMemoryRecords)
        if (record.first == nullptr)
        {
            record = std::make_pair(made, memory);
            break;
        }
    FT_Add_Default_Modules(made);
    library = made;
    return 0;
}

int DestroyFontLibrary(FT_LibraryRec_* library)
{
    if (library != nullptr)
    {
        FT_Memory memory = nullptr;
        for (auto& record : s_LibraryMemoryRecords)
            if (record.first == library)
            {
                memory = record.second;
                record = std::make_pair(nullptr, nullptr);
                break;
            }
        // FreeType frees the library's own blocks through the record's callbacks here, so the
        // record can go only after this call.
        FT_Done_Library(library);
        FreeWithLabel(memory, kMemFont);
    }
    return 0;
}

FT_LibraryRec_* GetFontLibrary()
{
    return s_Library;
}

FT_Bitmap_* GetFontConversionBitmap()
{
    if (s_Library == nullptr)
        return nullptr;
    if (!s_ConversionBitmapCreated)
    {
        // Only sets the structure to empty; pixel memory is allocated when a glyph is converted
        // into it.
        FT_Bitmap_New(&s_ConversionBitmap);
        s_ConversionBitmapCreated = true;
    }
    return &s_ConversionBitmap;
}

void InitializeFontEngine()
{
    InitPlatformFontLists();
    FT_MemoryRec_ memory = kMemoryRecordTemplate;
    if (CreateFontLibrary(memory, s_Library) != 0)
        ErrorString("Could not initialize FreeType");
    s_LibraryCreated = true;
}

void CleanupFontEngine()
{
    if (s_ConversionBitmapCreated)
    {
        // The bitmap's pixels are freed through the library's memory record, so this has to run
        // before the library is destroyed.
        FT_Bitmap_Done(s_Library, &s_ConversionBitmap);
        s_ConversionBitmapCreated = false;
    }
    if (s_LibraryCreated)
    {
        DestroyFontLibrary(s_Library);
        s_Library = nullptr;
        s_LibraryCreated = false;
    }
    DestroySystemFontMap();
    CleanupPlatformFontLists();
}
