/*
 * Maps built-in shader parameter names to indices and back, with a separate numbering from 0 for
 * each group of names. One flat table holds every primary name, and group ranges cut it into
 * sections, so turning an index into a name is a bounds check and an array read. The opposite
 * direction is a binary search in a sorted set of all names plus some aliases. That set is built
 * under a mutex on the first find or by an explicit initialisation, is read without locking
 * afterwards, and lives until the clean-up.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
// A name's index is its distance from the start of its group, so order matters: inserting or
// moving a name renumbers those after it, and the group starts must be kept in step. Too many
// names would not compile, but too few would leave null pointers at the end for strcmp to read.
const char* const kBuiltinParamNames[kBuiltinParamNameCount] = {
    // Instance scale.
    "ormel_Scale",
    // Textures.
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "lightmap", "ormel_Lightmap",
    "ormel_LightmapInd", "ormel_LightmapThird", "_DitherMaskLOD", "ormel_RandomRotation16",
    // Matrices.
    "ormel_MatrixV", "glstate_matrix_projection", "ormel_MatrixVP", "_WorldToCamera", "_CameraToWorld",
    "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3", "ormel_LightmapMatrix", "_Projector",
    "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix", "_LightMatrix0",
    // Instance matrices.
    "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
    "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0", "glstate_matrix_texture0",
    "glstate_matrix_texture1", "glstate_matrix_texture2", "glstate_matrix_texture3", "glstate_matrix_texture4",
    "glstate_matrix_texture5", "glstate_matrix_texture6", "glstate_matrix_texture7", "_glesNormalMatrix",
    // Vectors.
    "ormel_LightColor0", "ormel_LightColor1", "ormel_LightColor2", "ormel_LightColor3", "ormel_LightColor4",
    "ormel_LightColor5", "ormel_LightColor6", "ormel_LightColor7", "ormel_LightPosition0", "ormel_LightPosition1",
    "ormel_LightPosition2", "ormel_LightPosition3", "ormel_LightPosition4", "ormel_LightPosition5",
    "ormel_LightPosition6", "ormel_LightPosition7", "ormel_SpotDirection0", "ormel_SpotDirection1",
    "ormel_SpotDirection2", "ormel_SpotDirection3", "ormel_SpotDirection4", "ormel_SpotDirection5",
    "ormel_SpotDirection6", "ormel_SpotDirection7", "ormel_LightAtten0", "ormel_LightAtten1", "ormel_LightAtten2",
    "ormel_LightAtten3", "ormel_LightAtten4", "ormel_LightAtten5", "ormel_LightAtten6", "ormel_LightAtten7",
    "glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos",
    "_ProjectionParams", "_ScreenParams", "_ZBufferParams", "_LightPositionRange", "ormel_Ambient",
    "ormel_LightmapFade", "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3",
    "_LightShadowData", "ormel_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar", "ormel_ShadowSplitSpheres0",
    "ormel_ShadowSplitSpheres1", "ormel_ShadowSplitSpheres2", "ormel_ShadowSplitSpheres3", "ormel_ShadowSplitSqRadii",
    "ormel_ShadowFadeCenterAndType", "ormel_SHAr", "ormel_SHAg", "ormel_SHAb", "ormel_SHBr", "ormel_SHBg",
    "ormel_SHBb", "ormel_SHC", "_Time", "_SinTime", "_CosTime", "_PiTime", "ormel_DeltaTime", "ormel_4LightPosX0",
    "ormel_4LightPosY0", "ormel_4LightPosZ0", "ormel_4LightAtten0", "ormel_LightmapST", "ormel_FogStart",
    "ormel_FogEnd", "ormel_FogDensity", "ormel_FogColor", "ormel_ColorSpaceGrey", "ormel_NPOTScale",
    "ormel_CameraWorldClipPlanes0", "ormel_CameraWorldClipPlanes1", "ormel_CameraWorldClipPlanes2",
    "ormel_CameraWorldClipPlanes3", "ormel_CameraWorldClipPlanes4", "ormel_CameraWorldClipPlanes5",
    "white_TexelSize", "black_TexelSize", "red_TexelSize", "gray_TexelSize", "grey_TexelSize",
    "grayscaleRamp_TexelSize", "greyscaleRamp_TexelSize", "bump_TexelSize", "lightmap_TexelSize",
    "ormel_Lightmap_TexelSize", "ormel_LightmapInd_TexelSize", "ormel_LightmapThird_TexelSize",
    "_LightTextureB0_TexelSize", "_GUIClipTexture_TexelSize", "_DitherMaskLOD_TexelSize",
    "ormel_RandomRotation16_TexelSize", "_glesFFColor", "_glesTextureEnvColor0", "_glesTextureEnvColor1",
    "_glesTextureEnvColor2", "_glesTextureEnvColor3", "_glesTextureEnvColor4", "_glesTextureEnvColor5",
    "_glesTextureEnvColor6", "_glesTextureEnvColor7", "_glesFrontMaterial.emission", "_glesFrontMaterial.ambient",
    "_glesFrontMaterial.diffuse", "_glesFrontMaterial.specular", "_glesFrontMaterial.shininess",
    "_glesAlphaTestReference", "_glesFogColor", "_glesFogParams",
};

// The values index kGroups, and InitBuiltinParamNames loops from the first to the last, so both
// the order and the two ends matter.
enum Group
{
    kGroupInstanceScale,
    kGroupTexture,
    kGroupMatrix,
    kGroupInstanceMatrix,
    kGroupVector
};

struct GroupRange
{
    int start;
    int count;
};

// Each count is the distance to the next group's start, the last one to the end of the table. This
// holds only while the groups lie next to each other in enum order.
const GroupRange kGroups[] = {
    {kBuiltinInstanceScaleStart, 1},
    {kBuiltinTextureStart, kBuiltinMatrixStart - kBuiltinTextureStart},
    {kBuiltinMatrixStart, kBuiltinInstanceMatrixStart - kBuiltinMatrixStart},
    {kBuiltinInstanceMatrixStart, kBuiltinVectorStart - kBuiltinInstanceMatrixStart},
    {kBuiltinVectorStart, kBuiltinParamNameCount - kBuiltinVectorStart},
};

// A second name for an existing entry. The index counts within the group, not from the start of
// the whole table.
struct Alias
{
    const char* name;
    int index;
};

// Index 5 is "_World2Shadow", the sixth matrix name, and 6 to 8 are its numbered successors. Two
// aliases share index 5.
const Alias kMatrixAliases[] = {
    {"ormel_World2Shadow", 5},
    {"ormel_World2Shadow0", 5},
    {"ormel_World2Shadow1", 6},
    {"ormel_World2Shadow2", 7},
    {"ormel_World2Shadow3", 8},
};

// The vector group opens with four runs of eight: colours from 0, positions from 8, spot
// directions from 16 and attenuations from 24. So "glstate_light2_position" is 8 + 2 = 10, the
// index of "ormel_LightPosition2". Aliases cover only the first four lights.
const Alias kVectorAliases[] = {
    {"glstate_light0_diffuse", 0},       {"glstate_light1_diffuse", 1},       {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3},       {"glstate_light0_position", 8},      {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},     {"glstate_light3_position", 11},     {"glstate_light0_attenuation", 24},
    {"glstate_light1_attenuation", 25},  {"glstate_light2_attenuation", 26},  {"glstate_light3_attenuation", 27},
    {"glstate_light0_spotDirection", 16}, {"glstate_light1_spotDirection", 17}, {"glstate_light2_spotDirection", 18},
    {"glstate_light3_spotDirection", 19},
};

// The name is borrowed: stored entries point at string literals, and a search key points at the
// caller's string for the length of the search.
struct LookupEntry
{
    const char* name;
    Group group;
    int index;
};

// The sort and the binary search must use this same order, or lower_bound could miss names that
// are present.
bool NameLess(const LookupEntry& a, const LookupEntry& b)
{
    int order = std::strcmp(a.name, b.name);
    return order != 0 ? order < 0 : a.group < b.group;
}

// Names of different groups never coincide, so one sorted set serves every group. The
// finds may run on the loading thread while shaders parse: the set is published once built.
std::mutex s_LookupMutex;
// Null means not built. The release store that publishes the set pairs with the acquire loads in
// GetLookup, so a reader that sees the pointer also sees the finished contents.
std::atomic<std::vector<LookupEntry>*> s_Lookup(nullptr);

// Once the set exists no lock is taken. The reference stays valid only until
// CleanupBuiltinParamNames, so no find may still be running then.
const std::vector<LookupEntry>& GetLookup()
{
    std::vector<LookupEntry>* lookup = s_Lookup.load(std::memory_order_acquire);
    if (lookup != nullptr)
        return *lookup;
    // If several threads get here together, one builds the set and the others wait on the mutex,
    // so the pointer is set when the call returns.
    InitBuiltinParamNames();
    return *s_Lookup.load(std::memory_order_acquire);
}

// Index is written only on success; a null or unknown name leaves the caller's value untouched.
bool Find(const char* name, Group group, int& index)
{
    if (name == nullptr)
        return false;
    const std::vector<LookupEntry>& lookup = GetLookup();
    LookupEntry key{name, group, 0};
    auto found = std::lower_bound(lookup.begin(), lookup.end(), key, NameLess);
    // lower_bound returns the first entry not below the key, which may be another name or the same
    // name in another group. Looking for "_Time" among the matrices lands on the vector entry
    // "_Time" and is rejected by its group.
    if (found == lookup.end() || found->group != group || std::strcmp(found->name, name) != 0)
        return false;
    index = found->index;
    return true;
}

// The range check keeps an index past the end of one group from returning a name of the next.
// Aliases are not in the table, so an index gives back its primary name: matrix 5 is
// "_World2Shadow".
const char* GroupName(Group group, int index)
{
    const GroupRange& range = kGroups[group];
    return index >= 0 && index < range.count ? kBuiltinParamNames[range.start + index] : nullptr;
}
} // namespace

void InitBuiltinParamNames()
{
    std::lock_guard<std::mutex> lock(s_LookupMutex);
    // Checked again under the lock, as another thread may have built the set while this one
    // waited. Relaxed order is enough because the mutex already orders the two.
    if (s_Lookup.load(std::memory_order_relaxed) != nullptr)
        return;
    auto* lookup = new std::vector<LookupEntry>();
    // Room for every name and alias at once, so the pushes below do not reallocate.
    lookup->reserve(kBuiltinParamNameCount + std::size(kMatrixAliases) + std::size(kVectorAliases));
    for (int group = kGroupInstanceScale; group <= kGroupVector; ++group)
        for (int index = 0; index < kGroups[group].count; ++index)
            lookup->push_back({kBuiltinParamNames[kGroups[group].start + index], (Group)group, index});
    for (const Alias& alias : kMatrixAliases)
        lookup->push_back({alias.name, kGroupMatrix, alias.index});
    for (const Alias& alias : kVectorAliases)
        lookup->push_back({alias.name, kGroupVector, alias.index});
    std::sort(lookup->begin(), lookup->end(), NameLess);
    // This has to come after the sort: from here on other threads search the set without the lock.
    s_Lookup.store(lookup, std::memory_order_release);
}

void CleanupBuiltinParamNames()
{
    std::lock_guard<std::mutex> lock(s_LookupMutex);
    // The pointer is cleared before the set is freed, and deleting null does nothing, so a
    // repeated call is harmless. A later find builds the set again.
    delete s_Lookup.exchange(nullptr, std::memory_order_acq_rel);
}

// Takes a position in the whole table, unlike the getters below, whose index counts within one
// group. Position 0 is "ormel_Scale".
const char* GetBuiltinParamName(int position)
{
    return position >= 0 && position < kBuiltinParamNameCount ? kBuiltinParamNames[position] : nullptr;
}

// Not an exact inverse of FindBuiltinVector: "glstate_light0_position" is found as 8, but 8 gives
// back "ormel_LightPosition0".
const char* GetBuiltinVectorName(int index)
{
    return GroupName(kGroupVector, index);
}

const char* GetBuiltinMatrixName(int index)
{
    return GroupName(kGroupMatrix, index);
}

const char* GetBuiltinInstanceMatrixName(int index)
{
    return GroupName(kGroupInstanceMatrix, index);
}

const char* GetBuiltinTextureName(int index)
{
    return GroupName(kGroupTexture, index);
}

// The group holds a single name, so a successful find sets index to 0.
bool FindBuiltinInstanceScale(const char* name, int& index)
{
    return Find(name, kGroupInstanceScale, index);
}

bool FindBuiltinTexture(const char* name, int& index)
{
    return Find(name, kGroupTexture, index);
}

// Accepts the shadow aliases but not instance matrices: "_Object2World" fails here and is found by
// FindBuiltinInstanceMatrix, whose indices are numbered separately.
bool FindBuiltinMatrix(const char* name, int& index)
{
    return Find(name, kGroupMatrix, index);
}

bool FindBuiltinInstanceMatrix(const char* name, int& index)
{
    return Find(name, kGroupInstanceMatrix, index);
}

bool FindBuiltinVector(const char* name, int& index)
{
    return Find(name, kGroupVector, index);
}
