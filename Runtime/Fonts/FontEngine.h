#pragma once
// The font engine: the one FreeType library of the process, made when the engine initialises
// its classes (the Font class's initialisation hook) and destroyed at shutdown (its clean-up
// hook). Every block FreeType takes comes from the engine's memory manager on the label
// "Font", through the memory record below. Start and stop also make and free the containers of
// the system font lookup (SystemFonts.h). Main thread only.

#include <cstddef>

struct FT_LibraryRec_;
struct FT_MemoryRec_;
struct FT_Bitmap_;

// The library; null before the start, after the stop and when its creation failed (then every
// face operation of the fonts fails and dynamic fonts render nothing).
FT_LibraryRec_* GetFontLibrary();

// The Font class's hooks.
void InitializeFontEngine();
void CleanupFontEngine();

// FreeType's memory callbacks: blocks of alignment 16 on the label "Font". A request the
// memory manager cannot serve answers null quietly: FreeType reports it as its own error, so
// a font file that asks for a huge table fails to open instead of ending the process.
void* FontMemoryAlloc(FT_MemoryRec_* memory, long size);
void FontMemoryFree(FT_MemoryRec_* memory, void* block);
void* FontMemoryRealloc(FT_MemoryRec_* memory, long currentSize, long newSize, void* block);

// Copies the template into a memory record of its own on the label "Font" and makes a library
// over it with all of FreeType's built-in modules. 0 and the library on success; otherwise
// FreeType's error code and a null library ("FT_Init_FreeType: cannot allocate memory
// manager" and 7 when the record cannot be had).
int CreateFontLibrary(const FT_MemoryRec_& memoryTemplate, FT_LibraryRec_*& library);
// Done with the library and then its memory record; nothing for null. Returns 0.
int DestroyFontLibrary(FT_LibraryRec_* library);

// The process-wide bitmap that glyphs not delivered as 8-bit grey are converted into; made on
// first need, freed by the stop. Null while the library does not exist.
FT_Bitmap_* GetFontConversionBitmap();
