#pragma once
// The inputs of a procedural material's graph as the material stores them: name and display
// texts, the kind of value, the current value, the kit's type, index and UID of the input,
// bounds, flags, the outputs the input changes and the items of an enumeration.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

// Four floats (integer and enumeration values are kept as floats) and a texture.
struct SubstanceValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
    }
};

// "type": the kind of value.
enum SubstanceInputKind : int32_t
{
    kSubstanceKindEnumeration = 7,
    kSubstanceKindTexture = 8
};

// "flags".
enum SubstanceInputFlag : uint32_t
{
    // Never announced as a hint.
    kSubstanceInputNoHint = 0x1,
    // Changed: push the value and announce it.
    kSubstanceInputChanged = 0x2,
    // Announce it without pushing a value.
    kSubstanceInputAnnounce = 0x4,
    // Push the value (after reading, after the linked data is released, on copies).
    kSubstanceInputPush = 0x8,
    // Values are clamped to "minimum" and "maximum".
    kSubstanceInputClamped = 0x10
};

struct SubstanceInput
{
    std::string name;
    std::string label;
    std::string group;
    int32_t type = 0;
    SubstanceValue value;
    // The kit's type: 0-3 one to four floats, 4 one integer, 5 image, 8-10 two to four integers.
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    std::vector<std::string> componentLabels;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f;
    uint32_t flags = 0;
    // Original UIDs of the outputs this input changes.
    std::set<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;
    // The input's UID in the linked result; starts as "internalIdentifier" at every link and
    // follows the linker's renaming. Not stored.
    uint32_t linkedIdentifier = 0;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(label, "label");
        transfer.Transfer(group, "group");
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.Transfer(internalIndex, "internalIndex");
        transfer.Transfer(internalIdentifier, "internalIdentifier");
        transfer.Transfer(componentLabels, "componentLabels");
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
        transfer.Transfer(enumValues, "enumValues");
    }

    bool IsSystemInput() const { return name == "$outputsize" || name == "$randomseed"; }
};

// Components of a kit input type: 1-4 for the number types, 0 for images and the types the
// engine does not support (6, 7) or does not know.
int SubstanceComponentCount(int32_t internalType);
// Types 4, 8, 9 and 10.
bool IsIntegerSubstanceType(int32_t internalType);
const int32_t kSubstanceImageType = 5;
