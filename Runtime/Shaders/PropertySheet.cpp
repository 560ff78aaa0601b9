/*
 * Stores shader property values by name identifier, in one table per kind, with one sheet serving
 * as the global properties. A texture property has three parts: a TexEnv the sheet owns, a
 * placement vector with scale and offset, and a size vector; the vectors live in this sheet or,
 * for built-in names, in the device. Setters that bind, scale or offset a texture find or create
 * its entry, change the TexEnv and then rewrite the placement vector, so the parts agree. Getters
 * change nothing and answer zero or null for a missing name.
 */
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/FloatBits.h"
#include "Runtime/Shaders/TexEnv.h"

namespace Glintmark
{
namespace
{
// Getters return references, so a missing name needs a zero with static lifetime to refer to.
const float kZeroFloat = 0.0f;
const Vector4f kZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
const uint64_t kZeroBuffer = 0;
// Scale in x and y, offset in z and w: a texture drawn once over its whole range.
const Vector4f kNoPlacement(1.0f, 1.0f, 0.0f, 0.0f);
const Vector4f kNoSize(1.0f, 1.0f, 1.0f, 1.0f);

TexEnv* s_DefaultTexEnvs = nullptr;
} // namespace

PropertySheet* gGlobalProperties = nullptr;

// May be called repeatedly: the sheet and the default environments are checked separately, and
// what exists is kept.
void CreateGlobalProperties()
{
    if (gGlobalProperties == nullptr)
        gGlobalProperties = new PropertySheet();
    if (s_DefaultTexEnvs == nullptr)
    {
        // One entry per dimension, indexed by its value. The extra one makes kTexDimAny itself a
        // valid index.
        s_DefaultTexEnvs = new TexEnv[kTexDimAny + 1];
        for (int dimension = 0; dimension <= kTexDimAny; ++dimension)
            s_DefaultTexEnvs[dimension].boundDimension = s_DefaultTexEnvs[dimension].declaredDimension =
                (TextureDimension)dimension;
    }
}

namespace
{
// The few names bound as global textures (a light's texture before each of its additive
// passes, a camera's depth) keep their identifiers by their text on the thread that binds
// them: registering a name takes the name table's lock and a search of its texts.
struct KnownGlobalTextureName
{
    char text[32];
    FastPropertyName name;
    uint32_t cleanupCount;
};

// Looks through four entries kept per thread, then registers the name and overwrites the entries
// in turn, so a fifth name replaces the first. An entry counts only while the clean-up count it
// was stored with is current; after a clean-up the kept identifier is not used again.
FastPropertyName GlobalTextureName(const char* text)
{
    const size_t kKept = 4;
    thread_local KnownGlobalTextureName known[kKept] = {};
    thread_local size_t next = 0;
    const uint32_t cleanups = FastPropertyName::GetCleanupCount();
    for (KnownGlobalTextureName& entry : known)
        if (entry.name.IsValid() && entry.cleanupCount == cleanups && std::strcmp(entry.text, text) == 0)
            return entry.name;
    const FastPropertyName name(text);
    const size_t length = std::strlen(text);
    // The text must fit with its terminator, so names of up to 31 characters are kept; longer ones
    // are registered on every call.
    if (name.IsValid() && length < sizeof(known[0].text))
    {
        KnownGlobalTextureName& entry = known[next];
        next = (next + 1) % kKept;
        std::memcpy(entry.text, text, length + 1);
        entry.name = name;
        entry.cleanupCount = cleanups;
    }
    return name;
}

// A render texture bound as a global texture draws whole: identity matrix, no tiling. One
// look-up of the entry: scale and offset go in with the texture.
void BindGlobalTexture(const char* name, Texture* texture)
{
    // Lights sharing one texture bind it again for every additive pass: a bind that would
    // change nothing is left out.
    PropertySheet& global = GetGlobalProperties();
    const FastPropertyName property = GlobalTextureName(name);
    if (texture != nullptr && global.HoldsWholeTexture(property, *texture))
        return;
    TexEnv* environment = global.SetTextureWithPlacement(property, texture, 1.0f, 1.0f, 0.0f, 0.0f);
    if (environment == nullptr)
        return;
    Matrix4x4SetIdentity(environment->matrix);
    environment->matrixProperty = -1;
    environment->identityMatrix = 1;
}

// The initializer exists for its side effect: it installs the binder while static variables are
// initialized.
const bool s_GlobalTextureBinder = (SetGlobalTextureBinder(BindGlobalTexture), true);

// Answers a pointer straight into the device's parameter values, so a write through it takes
// effect there. Null without a device, for an identifier outside the vector group or for an index
// past the last vector; callers have to check.
Vector4f* BuiltinVector(int32_t id)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || GetBuiltinIDGroup(id) != kBuiltinVectorIDBase || GetBuiltinIDIndex(id) >= kShaderVecCount)
        return nullptr;
    return &device->GetBuiltinParamValues().GetWritableVectorParam(GetBuiltinIDIndex(id));
}

void ReportDimensionMismatch(int textureDimension, int declaredDimension, FastPropertyName name)
{
    std::string message = std::string("Error assigning ") + GetTextureDimensionName(textureDimension) + " texture to " +
                          GetTextureDimensionName(declaredDimension) + " texture property '" + name.GetName() +
                          "': Dimensions must match";
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0, 0);
}
} // namespace

PropertySheet::PropertySheet() = default;

PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(), m_Floats(other.m_Floats), m_Vectors(other.m_Vectors), m_Arrays(other.m_Arrays),
      m_FloatBuffer(other.m_FloatBuffer), m_ColorProperties(other.m_ColorProperties), m_Buffers(other.m_Buffers)
{
    // Textures cannot be copied with the other tables, because each TexEnv is owned by one sheet
    // and points back to it. The copy gets its own TexEnv per entry.
    for (size_t i = 0; i < other.m_Textures.Size(); ++i)
    {
        const TextureEntry& sourceEntry = other.m_Textures.ValueAt(i);
        FastPropertyName name;
        name.index = other.m_Textures.IdAt(i);
        TextureEntry& entry = m_Textures.Insert(name.index, TextureEntry{new TexEnv(*sourceEntry.texEnv), -1, -1});
        entry.texEnv->SetOwnerSheet(this);
        EnsureTextureVectors(name, entry);
        // The vectors came with the others; a built-in one is the device's either way.
        if (sourceEntry.texEnv->GetPlacementVector() != nullptr)
            entry.texEnv->m_PlacementVector = GetTexturePlacement(entry);
    }
}

PropertySheet::~PropertySheet()
{
    for (size_t i = 0; i < m_Textures.Size(); ++i)
        delete m_Textures.ValueAt(i).texEnv;
}

void PropertySheet::SetFloat(FastPropertyName name, float value)
{
    // Insert keeps the value of a name already there, so the assignment is what updates it. The
    // other setters follow the same pattern.
    m_Floats.Insert(name.index, value) = value;
}

void PropertySheet::SetVector(FastPropertyName name, const Vector4f& value)
{
    m_Vectors.Insert(name.index, value) = value;
}

void PropertySheet::SetVectorComponent(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    // A new vector starts at zero, which defines the three components not set; an existing one
    // keeps them.
    Vector4f& vector = m_Vectors.Insert(name.index, kZeroVector);
    float* components[] = {&vector.x, &vector.y, &vector.z, &vector.w};
    *components[index] = value;
}

void PropertySheet::SetArray(FastPropertyName name, int count, const float* values)
{
    count = std::max(count, 0);
    if (values == nullptr)
        count = 0;
    bool inserted;
    ArrayRange& range = m_Arrays.Insert(name.index, ArrayRange{0, 0}, &inserted);
    // An array that fits its present range is overwritten in place; a longer one is appended to
    // the buffer and its range moved. Only the current count is remembered: after going from 4
    // values to 2, setting 3 appends again although 4 once fitted.
    if (!inserted && range.count >= (uint32_t)count)
    {
        // The values may lie in the buffer too, even where they go.
        if (count > 0)
            std::memmove(m_FloatBuffer.data() + range.offset, values, (size_t)count * sizeof(float));
        range.count = (uint32_t)count;
        return;
    }
    // Floats of this sheet's own buffer are read from their place after the buffer grew.
    const float* bufferStart = m_FloatBuffer.data();
    // std::less orders pointers into different objects too.
    const std::less<const float*> before;
    bool ownValues =
        count > 0 && !before(values, bufferStart) && before(values, bufferStart + m_FloatBuffer.size());
    // Resizing can move the buffer and leave the caller's pointer dangling, so the position is
    // kept as an offset. Values starting at the third float of the buffer are read from offset 2
    // of the new block.
    size_t sourceOffset = ownValues ? (size_t)(values - bufferStart) : 0;
    size_t offset = m_FloatBuffer.size();
    m_FloatBuffer.resize_uninitialized(offset + (size_t)count);
    const float* source = ownValues ? m_FloatBuffer.data() + sourceOffset : values;
    std::copy_n(source, count, m_FloatBuffer.data() + offset);
    range.offset = (uint32_t)offset;
    range.count = (uint32_t)count;
}

PropertySheet::TextureEntry& PropertySheet::GetOrCreateTextureEntry(FastPropertyName name)
{
    bool inserted;
    TextureEntry& entry = m_Textures.Insert(name.index, TextureEntry{nullptr, -1, -1}, &inserted);
    if (inserted)
    {
        entry.texEnv = new TexEnv();
        entry.texEnv->SetOwnerSheet(this);
    }
    EnsureTextureVectors(name, entry);
    return entry;
}

// Takes ownership of the environment, which must not be null, and deletes the one it replaces.
// Setting the same environment again is allowed; the check keeps it from being deleted. The
// placement vector is not rewritten here.
TexEnv* PropertySheet::SetTexEnv(FastPropertyName name, TexEnv* environment)
{
    bool inserted;
    TextureEntry& entry = m_Textures.Insert(name.index, TextureEntry{nullptr, -1, -1}, &inserted);
    if (entry.texEnv != environment)
        delete entry.texEnv;
    entry.texEnv = environment;
    environment->SetOwnerSheet(this);
    EnsureTextureVectors(name, entry);
    return environment;
}

// Finds the two companion names once per entry, -1 meaning not looked up yet: "_MainTex" gets
// "_MainTex_ST" and "_MainTex_TexelSize". Names outside the built-in groups get a vector in this
// sheet, and a value already set under such a name stays. Built-in names get none, since
// TextureVector reads theirs from the device.
void PropertySheet::EnsureTextureVectors(FastPropertyName name, TextureEntry& entry)
{
    if (entry.placementName == -1)
    {
        entry.placementName = FastPropertyName((std::string(name.GetName()) + "_ST").c_str()).index;
        if (GetBuiltinIDGroup(entry.placementName) == 0)
            m_Vectors.Insert(entry.placementName, kNoPlacement);
    }
    if (entry.sizeName == -1)
    {
        entry.sizeName = FastPropertyName((std::string(name.GetName()) + "_TexelSize").c_str()).index;
        if (GetBuiltinIDGroup(entry.sizeName) == 0)
            m_Vectors.Insert(entry.sizeName, kNoSize);
    }
}

Vector4f* PropertySheet::TextureVector(int32_t name)
{
    if (GetBuiltinIDGroup(name) != 0)
        return BuiltinVector(name);
    return m_Vectors.Find(name);
}

Vector4f* PropertySheet::GetTexturePlacement(const TextureEntry& entry)
{
    return TextureVector(entry.placementName);
}

Vector4f* PropertySheet::GetTextureSize(const TextureEntry& entry)
{
    return TextureVector(entry.sizeName);
}

void PropertySheet::WritePlacement(const TextureEntry& entry)
{
    const TexEnv& env = *entry.texEnv;
    if (Vector4f* placement = TextureVector(entry.placementName))
        *placement = Vector4f(env.scaleX * env.uvScaleX, env.scaleY * env.uvScaleY, env.offsetX, env.offsetY);
}

TexEnv* PropertySheet::BindTexture(FastPropertyName name, Texture* texture, const float* placement)
{
    TextureEntry& entry = GetOrCreateTextureEntry(name);
    TexEnv& env = *entry.texEnv;
    // Null keeps the scale and offset the property already has, so SetTexture changes the texture
    // without resetting its tiling.
    if (placement != nullptr)
    {
        env.SetScale(placement[0], placement[1]);
        env.SetOffset(placement[2], placement[3]);
    }
    Vector4f* size = TextureVector(entry.sizeName);
    if (texture != nullptr)
    {
        env.Bind(texture->GetTextureID(), texture->GetDimension(), texture, TextureVector(entry.placementName), false);
        WriteTextureSize(*texture, size, -1);
        // A mismatch is reported but does not undo the bind: the texture stays set.
        if (env.declaredDimension != kTexDimAny && texture->GetDimension() != env.declaredDimension)
            ReportDimensionMismatch(texture->GetDimension(), env.declaredDimension, name);
    }
    else
    {
        // A null texture clears the binding to identifier 0 and no dimension. The size vector
        // returns to ones, so the old texture's size does not linger.
        env.Bind(0, kTexDimNone, nullptr, TextureVector(entry.placementName), false);
        if (size != nullptr)
            *size = kNoSize;
    }
    WritePlacement(entry);
    return &env;
}

TexEnv* PropertySheet::SetTexture(FastPropertyName name, Texture* texture)
{
    return BindTexture(name, texture, nullptr);
}

TexEnv* PropertySheet::SetTextureWithPlacement(FastPropertyName name, Texture* texture, float scaleX, float scaleY,
                                               float offsetX, float offsetY)
{
    const float placement[4] = {scaleX, scaleY, offsetX, offsetY};
    return BindTexture(name, texture, placement);
}

// Answers true only if binding the texture whole would leave every part as it is. Whenever a part
// is missing or differs it answers false, which costs no more than a repeated bind. A field that
// BindTexture or BindGlobalTexture starts to write has to be compared here too, or its change
// would be skipped.
bool PropertySheet::HoldsWholeTexture(FastPropertyName name, const Texture& texture)
{
    const TextureEntry* entry = m_Textures.Find(name.index);
    if (entry == nullptr || entry->placementName == -1 || entry->sizeName == -1)
        return false;
    const TexEnv& env = *entry->texEnv;
    const TextureID id = texture.GetTextureID();
    const int dimension = texture.GetDimension();
    // A texture of another dimension than the declared one never passes, so each such bind goes
    // through BindTexture and is reported there.
    if (env.GetLinkedTexture() != &texture || id == 0 || env.texture != id || env.effectiveTexture != id ||
        (int)env.boundDimension != dimension ||
        (env.declaredDimension != kTexDimAny && (int)env.declaredDimension != dimension))
        return false;
    if (!SameBits(env.uvScaleX, texture.GetUVScaleX()) || !SameBits(env.uvScaleY, texture.GetUVScaleY()) ||
        !SameBits(env.mipBias, texture.GetMipBias()) || !SameBits(env.scaleX, 1.0f) || !SameBits(env.scaleY, 1.0f) ||
        !SameBits(env.offsetX, 0.0f) || !SameBits(env.offsetY, 0.0f) || env.identityMatrix != 1 ||
        env.matrixProperty != -1)
        return false;
    // The identity's bits, as Matrix4x4SetIdentity writes them (a call to memcmp took longer
    // than the comparison).
    typedef uint32_t Bits4 __attribute__((vector_size(16)));
    const uint32_t one = 0x3F800000u;
    auto column = [&env](int c) {
        Bits4 bits;
        std::memcpy(&bits, env.matrix.m_Data + 4 * c, sizeof(bits));
        return bits;
    };
    // XOR leaves zero bits where a column equals the identity's, and OR gathers the differences of
    // all four columns. The constant is the bit pattern of 1.0f, so one test of the four lanes
    // covers all 16 floats.
    const Bits4 differs = (column(0) ^ Bits4{one, 0, 0, 0}) | (column(1) ^ Bits4{0, one, 0, 0}) |
                          (column(2) ^ Bits4{0, 0, one, 0}) | (column(3) ^ Bits4{0, 0, 0, one});
    if ((differs[0] | differs[1] | differs[2] | differs[3]) != 0)
        return false;
    // The placement vector can be changed by name through SetVector without touching the TexEnv.
    // It is therefore compared with what WritePlacement would write, and a difference leads to a
    // new bind that restores it.
    Vector4f* placement = TextureVector(entry->placementName);
    if (env.GetPlacementVector() != placement)
        return false;
    if (placement != nullptr &&
        !SameBits(*placement, Vector4f(env.scaleX * env.uvScaleX, env.scaleY * env.uvScaleY, env.offsetX, env.offsetY)))
        return false;
    const Vector4f* size = TextureVector(entry->sizeName);
    return size == nullptr || SameBits(*size, TextureSizeVector(texture));
}

// Binds a texture known only by its device identifier. There is no Texture object to ask, so the
// caller supplies sizes and UV scale, the dimension is taken as 2D, and no mismatch with the
// declared dimension is checked.
TexEnv* PropertySheet::SetTextureById(FastPropertyName name, TextureID texture, int width, int height,
                                      float texelWidth, float texelHeight, float uvScaleX, float uvScaleY)
{
    TextureEntry& entry = GetOrCreateTextureEntry(name);
    TexEnv& env = *entry.texEnv;
    Vector4f* size = TextureVector(entry.sizeName);
    if (texture != 0)
    {
        env.Bind(texture, kTexDim2D, nullptr, TextureVector(entry.placementName), false);
        // Set after Bind and before WritePlacement, which multiplies them into the placement
        // vector.
        env.uvScaleX = uvScaleX;
        env.uvScaleY = uvScaleY;
        // Texel size first, then the size in pixels: a 256 by 128 texture with matching texel
        // sizes gives (1/256, 1/128, 256, 128).
        if (size != nullptr)
            *size = Vector4f(texelWidth, texelHeight, (float)width, (float)height);
    }
    else
    {
        env.Bind(0, kTexDimNone, nullptr, TextureVector(entry.placementName), false);
        if (size != nullptr)
            *size = kNoSize;
    }
    WritePlacement(entry);
    return &env;
}

void PropertySheet::SetTextureOffset(FastPropertyName name, float x, float y)
{
    // A property without a texture gets an entry here, so an offset set early is kept and applies
    // once SetTexture binds one.
    TextureEntry& entry = GetOrCreateTextureEntry(name);
    entry.texEnv->SetOffset(x, y);
    WritePlacement(entry);
}

void PropertySheet::SetTextureScale(FastPropertyName name, float x, float y)
{
    TextureEntry& entry = GetOrCreateTextureEntry(name);
    entry.texEnv->SetScale(x, y);
    WritePlacement(entry);
}

void PropertySheet::SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value)
{
    // Checked before the entry is looked up, so a bad index does not create a texture property.
    if (index < 0 || index > 3)
        return;
    TextureEntry& entry = GetOrCreateTextureEntry(name);
    entry.texEnv->SetScaleOffsetComponent(index, value);
    WritePlacement(entry);
}

void PropertySheet::SetBuffer(FastPropertyName name, uint64_t value)
{
    m_Buffers.Insert(name.index, value) = value;
}

void PropertySheet::AddColorProperty(FastPropertyName name)
{
    // The list stays sorted and free of duplicates, as the binary search in IsColorProperty
    // requires. Adding 5 to 3 and 9 puts it before 9; adding 9 again changes nothing.
    auto position = std::lower_bound(m_ColorProperties.begin(), m_ColorProperties.end(), name.index);
    if (position == m_ColorProperties.end() || *position != name.index)
        m_ColorProperties.insert(position, name.index);
}

const float& PropertySheet::GetFloat(FastPropertyName name) const
{
    const float* value = m_Floats.Find(name.index);
    return value != nullptr ? *value : kZeroFloat;
}

const Vector4f& PropertySheet::GetVector(FastPropertyName name) const
{
    const Vector4f* value = m_Vectors.Find(name.index);
    return value != nullptr ? *value : kZeroVector;
}

// The pointer leads into the buffer shared by all arrays of the sheet. It holds only until a
// SetArray call makes that buffer grow, so it should not be kept across one.
const float* PropertySheet::GetArray(FastPropertyName name, int& count) const
{
    const ArrayRange* range = m_Arrays.Find(name.index);
    count = range != nullptr ? (int)range->count : 0;
    return range != nullptr ? GetArrayValues(*range) : nullptr;
}

const uint64_t& PropertySheet::GetBuffer(FastPropertyName name) const
{
    const uint64_t* value = m_Buffers.Find(name.index);
    return value != nullptr ? *value : kZeroBuffer;
}

TexEnv* PropertySheet::GetTexEnv(FastPropertyName name) const
{
    return FindTexEnv(name.index);
}

const PropertySheet::TextureEntry* PropertySheet::GetTextureEntry(FastPropertyName name) const
{
    return m_Textures.Find(name.index);
}

bool PropertySheet::HasProperty(FastPropertyName name) const
{
    // Marking a name as a color does not count: it has a property only once a value or texture is
    // stored under it.
    return m_Floats.Find(name.index) != nullptr || m_Vectors.Find(name.index) != nullptr ||
           m_Arrays.Find(name.index) != nullptr || m_Textures.Find(name.index) != nullptr ||
           m_Buffers.Find(name.index) != nullptr;
}

bool PropertySheet::IsColorProperty(FastPropertyName name) const
{
    return std::binary_search(m_ColorProperties.begin(), m_ColorProperties.end(), name.index);
}

int PropertySheet::GetMemoryUsage() const
{
    return (int)(sizeof(PropertySheet) + 8 * (m_Floats.Size() + m_ColorProperties.size()) + 20 * m_Vectors.Size() +
                 12 * (m_Arrays.Size() + m_Buffers.Size()) + 28 * m_Textures.Size() + m_FloatBuffer.size());
}

PropertySheet& MakeGlobalProperties()
{
    // The shader language's start-up makes it; code that runs without it gets it here.
    CreateGlobalProperties();
    return *gGlobalProperties;
}

PropertySheet* PeekGlobalProperties()
{
    return gGlobalProperties;
}

void CleanupGlobalProperties()
{
    // The global pointer is cleared first, so code run by the release no longer finds the sheet
    // through it. Release gives up just this reference; another holder can keep the sheet alive.
    PropertySheet* sheet = gGlobalProperties;
    gGlobalProperties = nullptr;
    if (sheet != nullptr)
        sheet->Release();
    // References answered by GetDefaultTexEnv end here. A later call makes the array anew, as its
    // pointer is null again.
    delete[] s_DefaultTexEnvs;
    s_DefaultTexEnvs = nullptr;
}

TexEnv& GetDefaultTexEnv(int dimension)
{
    CreateGlobalProperties();
    // An out-of-range dimension answers the nearest entry: -1 reads entry 0, and anything above
    // kTexDimAny reads that last one.
    return s_DefaultTexEnvs[std::clamp(dimension, 0, (int)kTexDimAny)];
}
} // namespace Glintmark
