#include "Runtime/Camera/RenderLoops/CustomProperties.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

using Ormel::Material;

namespace
{
// The shapes applied, by their number of values: a colour (1 x 4), a float (1 x 1), a matrix
// (4 x 4).
enum ValueKind
{
    kColorValue = 4,
    kFloatValue = 1,
    kMatrixValue = 16
};

// A value a renderer wrote into a material, and what the material held before: a value, or
// nothing.
struct ReplacedValue
{
    int32_t name;
    ValueKind kind;
    bool had;
    float before[16];
    float written[16];
};

// By material, the values renderers replaced, in the order replaced. Keyed by instance
// identifier, which no later material reuses: a material destroyed meanwhile is passed over.
std::unordered_map<InstanceID, std::vector<ReplacedValue>>& ReplacedValues()
{
    static std::unordered_map<InstanceID, std::vector<ReplacedValue>> values;
    return values;
}

// What the material's live sheet holds of the property, colours back in gamma space as the
// material's setter takes them.
bool Read(Material& material, int32_t name, ValueKind kind, float* values)
{
    FastPropertyName property;
    property.index = name;
    const Glintmark::PropertySheet& sheet = material.GetProperties();
    switch (kind)
    {
    case kColorValue:
    {
        if (sheet.FindVector(name) == nullptr)
            return false;
        const ColorRGBAf color = material.GetColor(property);
        const float channels[4] = {color.r, color.g, color.b, color.a};
        std::memcpy(values, channels, sizeof(channels));
        return true;
    }
    case kFloatValue:
    {
        const float* value = sheet.FindFloat(name);
        if (value == nullptr)
            return false;
        *values = *value;
        return true;
    }
    case kMatrixValue:
    {
        int count = 0;
        const float* matrix = sheet.GetArray(property, count);
        if (matrix == nullptr || count < 16)
            return false;
        std::memcpy(values, matrix, 16 * sizeof(float));
        return true;
    }
    }
    return false;
}

void Write(Material& material, int32_t name, ValueKind kind, const float* values)
{
    FastPropertyName property;
    property.index = name;
    switch (kind)
    {
    case kColorValue:
        material.SetColor(property, ColorRGBAf(values[0], values[1], values[2], values[3]));
        break;
    case kFloatValue:
        material.SetFloat(property, values[0]);
        break;
    case kMatrixValue:
        Matrix4x4f matrix;
        std::memcpy(matrix.m_Data, values, sizeof(matrix.m_Data));
        material.SetMatrix(property, matrix);
        break;
    }
}

// A block holds its colours as the pass takes them (linear in the linear colour space), while
// the material's colour setter takes gamma space and converts: the colour goes back to gamma
// space first exactly where the setter converts, so that it is converted once in all.
void WriteBlockValue(Material& material, int32_t name, ValueKind kind, const float* values)
{
    FastPropertyName property;
    property.index = name;
    if (kind != kColorValue || !IsLinearColorSpace() || !material.GetProperties().IsColorProperty(property))
    {
        Write(material, name, kind, values);
        return;
    }
    const ColorRGBAf gamma = LinearToGammaSpace(ColorRGBAf(values[0], values[1], values[2], values[3]));
    const float channels[4] = {gamma.r, gamma.g, gamma.b, gamma.a};
    Write(material, name, kind, channels);
}

// Backwards, so that a value replaced twice ends as it was first. A value changed since the
// renderer wrote it (by a script, say) is someone else's and stays. Sheets never lose an
// entry: a value the material did not have goes with a rebuild of its sheet (from the shader
// and the saved values), after which the values put back are written once more.
void PutBackAll(Material& material, const std::vector<ReplacedValue>& values)
{
    std::vector<const ReplacedValue*> written;
    bool rebuild = false;
    for (auto it = values.rbegin(); it != values.rend(); ++it)
    {
        float current[16];
        if (!Read(material, it->name, it->kind, current) ||
            std::memcmp(current, it->written, (size_t)it->kind * sizeof(float)) != 0)
            continue;
        if (it->had)
        {
            Write(material, it->name, it->kind, it->before);
            written.push_back(&*it);
        }
        else
            rebuild = true;
    }
    if (!rebuild)
        return;
    material.BuildProperties();
    for (const ReplacedValue* value : written)
        Write(material, value->name, value->kind, value->before);
}

// Out of line, as is the writing of a renderer's values below: every pass of every object asks,
// and mostly nothing was replaced and the renderer has no values of its own, which the caller
// answers without the frame these need.
[[gnu::noinline]] void PutBackReplacedValues(Material& material)
{
    auto& table = ReplacedValues();
    auto found = table.find(material.GetInstanceID());
    if (found == table.end())
        return;
    std::vector<ReplacedValue> values = std::move(found->second);
    table.erase(found);
    PutBackAll(material, values);
}

void PutBackMaterial(Material& material)
{
    if (!ReplacedValues().empty())
        PutBackReplacedValues(material);
}

bool KindOfShape(const PropertyBlockRecord& record, ValueKind& kind)
{
    if (record.textureDimension != 0)
        return false;
    if (record.rows == 1 && record.columns == 4)
        kind = kColorValue;
    else if (record.rows == 1 && record.columns == 1)
        kind = kFloatValue;
    else if (record.rows == 4 && record.columns == 4)
        kind = kMatrixValue;
    else
        return false;
    return true;
}

[[gnu::noinline]] void WriteRendererValues(const PropertyBlock& properties, Material& material, const Shader& shader,
                                           int subShaderIndex)
{
    const Glintmark::RuntimeShader* runtime = shader.GetRuntimeShader();
    if (runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return;
    const Glintmark::SubShader& subShader = *runtime->GetSubShader(subShaderIndex);
    if (subShader.GetReferencedProperties().empty())
        return;

    const float* values = properties.GetValues().data();
    std::vector<ReplacedValue> replaced;
    for (const PropertyBlockRecord& record : properties.GetRecords())
    {
        ValueKind kind;
        FastPropertyName name;
        name.index = record.name;
        if (!KindOfShape(record, kind) || !subShader.ReferencesProperty(name))
            continue;
        ReplacedValue value = {};
        value.name = record.name;
        value.kind = kind;
        value.had = Read(material, record.name, kind, value.before);
        WriteBlockValue(material, record.name, kind, values + record.offset);
        // What the material holds now, as it compares it later.
        Read(material, record.name, kind, value.written);
        replaced.push_back(value);
    }
    if (!replaced.empty())
        ReplacedValues()[material.GetInstanceID()] = std::move(replaced);
}
} // namespace

void ApplyCustomProperties(const BaseRenderer& renderer, Material& material, const Shader& shader, int subShaderIndex)
{
    PutBackMaterial(material);
    const PropertyBlock* properties = renderer.GetCustomProperties();
    if (properties == nullptr || properties->IsEmpty())
        return;
    WriteRendererValues(*properties, material, shader, subShaderIndex);
}

void PutBackRendererValues()
{
    auto& table = ReplacedValues();
    std::unordered_map<InstanceID, std::vector<ReplacedValue>> all;
    all.swap(table);
    for (const auto& [identifier, values] : all)
        if (Material* material = dynamic_pptr_cast<Material>(FindObjectByInstanceID(identifier)))
            PutBackAll(*material, values);
}
