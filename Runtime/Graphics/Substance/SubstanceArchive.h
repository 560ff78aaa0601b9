#pragma once
// The asset that carries a compiled graph package for one or more procedural materials, and
// the linking of materials: PackSubstances hands the packages of a batch of materials to the
// kit's linker together with the outputs each texture wants (which graph output, which
// channels, which format), links them into one binary and gives every material that linked
// the render handle made from it. Copies made for material instancing keep their linked
// binary in the archive under their prototype name, so later copies share it unlinked.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/Substance/SubstanceInput.h"
#include "platform/texture_kit/TextureKit.h"

class ProceduralMaterial;
class ProceduralTexture;

class SubstanceArchive : public NamedObject
{
    ORMEL_DECLARE_OBJECT(SubstanceArchive, NamedObject)
    ORMEL_DECLARE_SERIALIZE(SubstanceArchive)
public:
    explicit SubstanceArchive(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Takes the archive's materials out of the procedural texture system, then frees the
    // stored linked binaries.
    ~SubstanceArchive() override;
    void AfterLoad(AfterLoadMode) override {}

    const uint8_t* GetPackageData() const { return m_PackageData.data(); }
    int32_t GetPackageSize() const { return int32_t(m_PackageData.size()); }
    void SetPackageData(const uint8_t* data, size_t size) { m_PackageData.assign(data, data + size); }

    // A copy of the linked binary under the prototype name, unless one is stored already.
    bool SaveLinkedData(const std::string& prototype, const void* data, size_t size);
    bool HasLinkedData(const std::string& prototype) const { return m_LinkedData.count(prototype) != 0; }
    const void* GetLinkedData(const std::string& prototype) const;

    // State of the PackSubstances call under way.
    bool m_Pushed;
    std::set<std::string> m_PushedPrototypes;

private:
    dynamic_array<uint8_t> m_PackageData;
    std::map<std::string, void*> m_LinkedData;
};

// Links the materials (worker thread, or under the input lock for a relink of one) and
// gives the ones that linked a shared kit handle; the others get the broken flag.
void PackSubstances(std::vector<ProceduralMaterial*>& materials);
// Creates one output for each texture of the cache from its graph output's channels as its
// usage asks; the first non-zero result of the kit.
int32_t ShuffleOutputs(SubstanceLinkerHandle* linker, std::vector<ProceduralTexture*>& textures,
                       std::vector<SubstanceInput>& inputs);
// The linker's callback of kind 4: kind 0 renamed an output, kind 1 an input.
void OnLinkerUIDChanged(void* userData, int32_t kind, uint32_t oldUID, uint32_t newUID);
