// Packages and linked binaries: reading with every count and length checked against the
// bytes present before anything is taken, and writing.

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/texture_kit/KitInternal.h"

namespace texkit
{
namespace
{
// Reads little-endian numbers from a range; once a read runs past the end every further
// read answers 0 and the reader stays failed.
class Reader
{
public:
    // The range is borrowed and must stay alive while the reader is used. The position never
    // passes the size, which the subtractions below rely on.
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    // Compares with what is left instead of adding to the position, so a huge count can't overflow
    // the sum. After a failure even Has(0) is false, which lets one test catch both a truncated
    // count and missing records.
    bool Has(size_t bytes) const { return !m_Failed && m_Size - m_Position >= bytes; }
    size_t Remaining() const { return m_Failed ? 0 : m_Size - m_Position; }
    bool Failed() const { return m_Failed; }
    bool AtEnd() const { return !m_Failed && m_Position == m_Size; }

    uint32_t U32()
    {
        uint8_t bytes[4];
        if (!Bytes(bytes, 4))
            return 0;
        // Assembled byte by byte, so neither the alignment of the data nor the byte order of the
        // machine matters: 18 00 00 00 reads as 24.
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    }
    uint16_t U16()
    {
        uint8_t bytes[2];
        if (!Bytes(bytes, 2))
            return 0;
        return uint16_t(bytes[0] | bytes[1] << 8);
    }
    uint8_t U8()
    {
        uint8_t byte = 0;
        Bytes(&byte, 1);
        return byte;
    }
    float F32()
    {
        uint32_t bits = U32();
        float value;
        // Copies the bits unchanged, so a NaN or an infinity in the data arrives here as it is.
        memcpy(&value, &bits, 4);
        return value;
    }
    bool Bytes(void* destination, size_t count)
    {
        // All or nothing: a read that doesn't fit copies no byte and leaves the position where it
        // was.
        if (!Has(count))
        {
            m_Failed = true;
            return false;
        }
        memcpy(destination, m_Data + m_Position, count);
        m_Position += count;
        return true;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Failed = false;
};

class Writer
{
public:
    void U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(uint8_t(value >> (8 * i)));
    }
    void U16(uint16_t value)
    {
        m_Bytes.push_back(uint8_t(value));
        m_Bytes.push_back(uint8_t(value >> 8));
    }
    void U8(uint8_t value) { m_Bytes.push_back(value); }
    void F32(float value)
    {
        uint32_t bits;
        memcpy(&bits, &value, 4);
        U32(bits);
    }
    void Bytes(const void* data, size_t count)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
    }
    // Hands out the buffer itself, so that a length can be patched in or the bytes moved out.
    std::vector<uint8_t>& Result() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// Takes 24 bytes: UID, type, image format, two zero bytes and four values. The values are read as
// raw 32-bit words whatever the type, so floats keep their bits. Validity is left to IsValidInput,
// which callers run on each record.
void ReadInput(Reader& reader, KitInput& input)
{
    input.uid = reader.U32();
    input.type = reader.U8();
    input.imageFormat = reader.U8();
    if (reader.U16() != 0)
        input.type = 0xFF; // refused below: the padding must be zero
    for (int i = 0; i < 4; ++i)
        input.value.integers[i] = int32_t(reader.U32());
}

void WriteInput(Writer& writer, const KitInput& input)
{
    writer.U32(input.uid);
    writer.U8(input.type);
    writer.U8(input.imageFormat);
    writer.U16(0);
    for (int i = 0; i < 4; ++i)
        writer.U32(uint32_t(input.value.integers[i]));
}

// The padding byte is reported through the flag instead of ending the read, so the whole record is
// consumed either way. Callers must test the flag along with IsValidNode.
void ReadNode(Reader& reader, KitNode& node, bool& valid)
{
    node.uid = reader.U32();
    node.generator = reader.U8();
    node.log2Width = reader.U8();
    node.log2Height = reader.U8();
    valid = reader.U8() == 0;
    node.sizeInput = reader.U32();
    node.sourceA = reader.U32();
    node.sourceB = reader.U32();
    for (float& value : node.colorA)
        value = reader.F32();
    for (float& value : node.colorB)
        value = reader.F32();
}

// Must keep the field order and widths of ReadNode, including the zero byte that fills the first
// eight bytes; ReadNode's callers refuse any other value there.
void WriteNode(Writer& writer, const KitNode& node)
{
    writer.U32(node.uid);
    writer.U8(node.generator);
    writer.U8(node.log2Width);
    writer.U8(node.log2Height);
    writer.U8(0);
    writer.U32(node.sizeInput);
    writer.U32(node.sourceA);
    writer.U32(node.sourceB);
    for (float value : node.colorA)
        writer.F32(value);
    for (float value : node.colorB)
        writer.F32(value);
}

bool IsValidInput(const KitInput& input)
{
    // UID 0 is refused because a node's source of 0 means that it has none.
    if (input.uid == 0 || !IsKnownInputType(input.type))
        return false;
    if (input.type == kSubstanceInputImage)
        return IsKnownImageFormat(input.imageFormat);
    // A format on an input that isn't an image is refused, so the field has one valid value there.
    return input.imageFormat == 0;
}

// A node's sources must name inputs of its own set (graph or linked binary) of the types it
// reads: integer pairs for the size, floats for colours, an image for the image generator.
bool IsValidNode(const KitNode& node, const std::unordered_map<uint32_t, uint8_t>& inputTypes)
{
    if (node.uid == 0 || node.generator >= kGeneratorCount || node.log2Width > kMaxLog2Side ||
        node.log2Height > kMaxLog2Side)
        return false;
    // Answers -1 for a UID that isn't in the set. That equals no type, and cast to unsigned it
    // becomes 0xFFFFFFFF, which IsFloatType puts above the float types.
    auto typeOf = [&](uint32_t uid) -> int {
        auto found = inputTypes.find(uid);
        return found == inputTypes.end() ? -1 : found->second;
    };
    if (node.sizeInput != 0 && typeOf(node.sizeInput) != kSubstanceInputInteger2)
        return false;
    // The image generator can't do without its source: 0 is never a key of the map, so sourceA of
    // 0 is refused. The other generators may leave either source at 0.
    if (node.generator == kGeneratorImage)
        return typeOf(node.sourceA) == kSubstanceInputImage && node.sourceB == 0;
    for (uint32_t source : {node.sourceA, node.sourceB})
        if (source != 0 && !IsFloatType(uint32_t(typeOf(source))))
            return false;
    return true;
}

bool IsValidOutput(const KitOutput& output, const std::unordered_set<uint32_t>& nodes)
{
    if (output.uid == 0 || !IsKnownOutputFormat(output.format) || output.mipCount > kMaxMipCount ||
        output.sources.levelsUsed > 1)
        return false;
    // Sources must be nodes: a UID that belongs to an input or a constant is refused here.
    for (const SubstanceChannelSource& channel : output.sources.channels)
        if (channel.channel > 3 || nodes.count(channel.outputUID) == 0)
            return false;
    return true;
}
} // namespace

// Images carry no numbers and give 0 like unknown types, so a caller that must tell the two apart
// uses IsKnownInputType.
int ComponentCount(uint32_t type)
{
    switch (type)
    {
    case kSubstanceInputFloat: return 1;
    case kSubstanceInputFloat2: return 2;
    case kSubstanceInputFloat3: return 3;
    case kSubstanceInputFloat4: return 4;
    case kSubstanceInputInteger: return 1;
    case kSubstanceInputInteger2: return 2;
    case kSubstanceInputInteger3: return 3;
    case kSubstanceInputInteger4: return 4;
    default: return 0;
    }
}

bool IsKnownInputType(uint32_t type)
{
    return type == kSubstanceInputImage || ComponentCount(type) > 0;
}

bool IsFloatType(uint32_t type)
{
    // One comparison is enough only while the float types hold the lowest codes; a new type
    // numbered below Float4 would count as a float.
    return type <= kSubstanceInputFloat4;
}

bool IsIntegerType(uint32_t type)
{
    // The single integer is tested by itself, so its code need not adjoin the range of the 2 to 4
    // component types.
    return type == kSubstanceInputInteger || (type >= kSubstanceInputInteger2 && type <= kSubstanceInputInteger4);
}

bool IsKnownImageFormat(uint32_t format)
{
    return format == kSubstanceImageRGBA8 || format == kSubstanceImageRGB8 || format == kSubstanceImageAlpha8 ||
           format == kSubstanceImageRGBA16 || format == kSubstanceImageRGB16;
}

bool IsKnownOutputFormat(uint32_t format)
{
    return format == kSubstanceFormatRGBA8 || format == kSubstanceFormatPVRTC4;
}

int32_t ReadPackage(const uint8_t* data, size_t size, std::vector<KitGraph>& graphs)
{
    if (data == nullptr && size != 0)
        return kSubstanceErrorInvalidArgument;
    // A null pointer with size 0 gets this far; the first read fails and the data is refused as a
    // package.
    Reader reader(data, size);
    if (reader.U32() != kPackageMagic || reader.U32() != kPackageVersion)
        return kSubstanceErrorPackage;
    uint32_t graphCount = reader.U32();
    if (reader.Failed() || graphCount > kMaxGraphs)
        return kSubstanceErrorPackage;

    // Everything is built in a local list and moved out at the end, so the caller's graphs stay
    // untouched on any error. The UID set spans the whole package: two graphs can't share a
    // number, and the linker's renaming depends on that.
    std::vector<KitGraph> read;
    std::unordered_set<uint32_t> uids;
    for (uint32_t g = 0; g < graphCount; ++g)
    {
        KitGraph graph;
        uint32_t nameBytes = reader.U32();
        // The limit is tested before the name is sized. A length cut off by the end of the data
        // reads as 0, but Has then answers false and the package is still refused.
        if (nameBytes > kMaxNameBytes || !reader.Has(nameBytes))
            return kSubstanceErrorPackage;
        graph.name.resize(nameBytes);
        reader.Bytes(graph.name.data(), nameBytes);

        // Counts are checked against the bytes present before anything is sized by them.
        uint32_t inputCount = reader.U32();
        if (inputCount > kMaxGraphEntries || !reader.Has(size_t(inputCount) * kInputBytes))
            return kSubstanceErrorPackage;
        // Made anew for each graph, so a node can't name an input of another graph in the same
        // package.
        std::unordered_map<uint32_t, uint8_t> inputTypes;
        graph.inputs.resize(inputCount);
        // The bytes of all the records are known to be there, so the reads in this loop need no
        // failure test of their own.
        for (KitInput& input : graph.inputs)
        {
            ReadInput(reader, input);
            if (!IsValidInput(input) || !uids.insert(input.uid).second)
                return kSubstanceErrorPackage;
            inputTypes[input.uid] = input.type;
        }

        uint32_t nodeCount = reader.U32();
        if (nodeCount > kMaxGraphEntries || !reader.Has(size_t(nodeCount) * kNodeBytes))
            return kSubstanceErrorPackage;
        graph.nodes.resize(nodeCount);
        for (KitNode& node : graph.nodes)
        {
            bool padding = false;
            ReadNode(reader, node, padding);
            if (!padding || !IsValidNode(node, inputTypes) || !uids.insert(node.uid).second)
                return kSubstanceErrorPackage;
        }
        read.push_back(std::move(graph));
    }
    // Bytes after the last graph are refused too; a package has to fill its range exactly.
    if (!reader.AtEnd())
        return kSubstanceErrorPackage;
    graphs = std::move(read);
    return kSubstanceOk;
}

std::vector<uint8_t> WritePackage(const std::vector<KitGraph>& graphs)
{
    Writer writer;
    writer.U32(kPackageMagic);
    writer.U32(kPackageVersion);
    writer.U32(uint32_t(graphs.size()));
    for (const KitGraph& graph : graphs)
    {
        // The name is written without terminator or alignment, so the records behind it can start
        // at any offset.
        writer.U32(uint32_t(graph.name.size()));
        writer.Bytes(graph.name.data(), graph.name.size());
        writer.U32(uint32_t(graph.inputs.size()));
        for (const KitInput& input : graph.inputs)
            WriteInput(writer, input);
        writer.U32(uint32_t(graph.nodes.size()));
        for (const KitNode& node : graph.nodes)
            WriteNode(writer, node);
    }
    // Result returns a reference, and without the move the whole buffer would be copied.
    return std::move(writer.Result());
}

int32_t ReadLinked(const uint8_t* data, size_t size, KitLinked& linked)
{
    if (data == nullptr)
        return kSubstanceErrorInvalidArgument;
    // Without a size the binary's own length bounds it.
    size_t bound = size;
    if (bound == 0)
    {
        Reader header(data, 8);
        if (header.U32() != kLinkedMagic)
            return kSubstanceErrorLinkedData;
        bound = header.U32();
    }
    Reader reader(data, bound);
    // The stored length must equal the given size, not merely fit: a 100-byte range whose header
    // says 96 is refused.
    if (reader.U32() != kLinkedMagic || reader.U32() != bound)
        return kSubstanceErrorLinkedData;
    uint32_t counts[4];
    for (uint32_t& count : counts)
        count = reader.U32();
    const size_t sizes[4] = {kInputBytes, kConstantBytes, kNodeBytes, kOutputBytes};
    size_t needed = 0;
    for (int i = 0; i < 4; ++i)
    {
        // Capping each count first keeps the sum of the sizes far from overflow and bounds the
        // resizes below.
        if (counts[i] > kMaxLinkedEntries)
            return kSubstanceErrorLinkedData;
        needed += size_t(counts[i]) * sizes[i];
    }
    // The failure test isn't covered by the length test. For a 12-byte binary with a first count
    // of 0, the other three counts read as 0 past the end; needed and Remaining are then both 0,
    // and only Failed refuses it.
    if (reader.Failed() || reader.Remaining() != needed)
        return kSubstanceErrorLinkedData;

    KitLinked read;
    // Inputs and constants share this map, so a node may read either. The UID set covers all four
    // lists, and no number appears twice in a binary.
    std::unordered_map<uint32_t, uint8_t> inputTypes;
    std::unordered_set<uint32_t> uids;
    read.inputs.resize(counts[0]);
    read.constants.resize(counts[1]);
    // A constant keeps the record of the input it stands for, its value in the input's type.
    for (std::vector<KitInput>* list : {&read.inputs, &read.constants})
        for (KitInput& input : *list)
        {
            ReadInput(reader, input);
            // Image inputs can't become constants in the linker, so an image in the constants list
            // is refused.
            const bool imageConstant = list == &read.constants && input.type == kSubstanceInputImage;
            if (!IsValidInput(input) || imageConstant || !uids.insert(input.uid).second)
                return kSubstanceErrorLinkedData;
            inputTypes[input.uid] = input.type;
        }
    // Kept apart from the set of all UIDs because an output's channels may name nodes only.
    std::unordered_set<uint32_t> nodeUIDs;
    read.nodes.resize(counts[2]);
    for (KitNode& node : read.nodes)
    {
        bool padding = false;
        ReadNode(reader, node, padding);
        if (!padding || !IsValidNode(node, inputTypes) || !uids.insert(node.uid).second)
            return kSubstanceErrorLinkedData;
        nodeUIDs.insert(node.uid);
    }
    read.outputs.resize(counts[3]);
    for (KitOutput& output : read.outputs)
    {
        // Fills 76 bytes: 8 for UID, format, mip count and padding, 16 for each of four channels
        // and 4 for levelsUsed. That must agree with kOutputBytes.
        output.uid = reader.U32();
        output.format = reader.U8();
        output.mipCount = reader.U8();
        if (reader.U16() != 0)
            return kSubstanceErrorLinkedData;
        for (SubstanceChannelSource& channel : output.sources.channels)
        {
            channel.outputUID = reader.U32();
            channel.channel = reader.U32();
            channel.levelAt0 = reader.F32();
            channel.levelAt1 = reader.F32();
        }
        output.sources.levelsUsed = reader.U32();
        if (!IsValidOutput(output, nodeUIDs) || !uids.insert(output.uid).second)
            return kSubstanceErrorLinkedData;
    }
    // The length was matched before the records were read, so this catches a record reader that
    // takes a different number of bytes than its size constant says.
    if (!reader.AtEnd())
        return kSubstanceErrorLinkedData;
    linked = std::move(read);
    return kSubstanceOk;
}

// The lists go out as inputs, constants, nodes, outputs because ReadLinked checks each node
// against the inputs and constants before it, and each output against the nodes. No record is
// validated here.
std::vector<uint8_t> WriteLinked(const KitLinked& linked)
{
    Writer writer;
    writer.U32(kLinkedMagic);
    writer.U32(0); // the length, written last
    writer.U32(uint32_t(linked.inputs.size()));
    writer.U32(uint32_t(linked.constants.size()));
    writer.U32(uint32_t(linked.nodes.size()));
    writer.U32(uint32_t(linked.outputs.size()));
    for (const KitInput& input : linked.inputs)
        WriteInput(writer, input);
    for (const KitInput& constant : linked.constants)
        WriteInput(writer, constant);
    for (const KitNode& node : linked.nodes)
        WriteNode(writer, node);
    for (const KitOutput& output : linked.outputs)
    {
        writer.U32(output.uid);
        writer.U8(output.format);
        writer.U8(output.mipCount);
        writer.U16(0);
        for (const SubstanceChannelSource& channel : output.sources.channels)
        {
            writer.U32(channel.outputUID);
            writer.U32(channel.channel);
            writer.F32(channel.levelAt0);
            writer.F32(channel.levelAt1);
        }
        writer.U32(output.sources.levelsUsed);
    }
    std::vector<uint8_t>& bytes = writer.Result();
    // The length counts the whole binary, header included, and goes little-endian into bytes 4 to
    // 7. With four empty lists it is six numbers of 4 bytes, 24, stored as 18 00 00 00.
    uint32_t length = uint32_t(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = uint8_t(length >> (8 * i));
    return std::move(bytes);
}
} // namespace texkit
