#pragma once
// The procedural materials' outside data, used as the engine uses it: package bytes pushed
// into the kit's linker and, when accepted, linked with outputs of every graph output and
// computed; output cache files read by ProceduralMaterial::ReadCacheFile and uploaded; and
// the stored forms of SubstanceArchive, ProceduralMaterial and ProceduralTexture read, used
// and written back. The fuzz targets and the corpus test run the same code.

#include <cstddef>
#include <cstdint>

struct TextureKitPackageReport
{
    bool accepted = false;
    int outputsComputed = 0;
    // Every computed output held exactly the bytes the engine's size rules give its chain.
    bool sizesMatch = true;
};
TextureKitPackageReport LinkAndComputePackage(const uint8_t* data, size_t size);

struct ProceduralCacheFileReport
{
    bool accepted = false;
    // An accepted file's upload handed the device at least the bytes it reads.
    bool uploadWithinData = true;
};
// The first byte picks the texture's "Format" (its value modulo 4); the rest is the file.
ProceduralCacheFileReport ReadProceduralCacheFile(const uint8_t* data, size_t size);

enum SubstanceStoredForm
{
    kStoredSubstanceArchive = 0,
    kStoredProceduralMaterial = 1,
    kStoredProceduralTexture = 2,
    kSubstanceStoredFormCount = 3
};

struct SubstanceStoredFormReport
{
    bool outOfBounds = false;
    bool uploadsWithinData = true;
    bool rewrittenReadsBack = true;
};
// The first byte picks the form (its value modulo 3); the rest is the form.
SubstanceStoredFormReport ReadTaggedSubstanceStoredForm(const uint8_t* data, size_t size);
