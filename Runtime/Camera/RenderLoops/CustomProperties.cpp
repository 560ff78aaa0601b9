#include "Runtime/Camera/RenderLoops/CustomProperties.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
enum ValueKind
{
    kColorValue,
    kFloatValue,
    kMatrixValue
};

// A material's value before a renderer replaced it: the value, or that it had none.
struct ReplacedValue
{
    int32_t name;
    ValueKind kind;
    bool had;
    ColorRGBAf color;
    float value;
    Matrix4x4f matrix;
};

// By material, the values renderers replaced, in the order replaced. Keyed by instance
// identifier, which no later material reuses: a material destroyed meanwhile is skipped.
std::unordered_map<InstanceID, std::vector<ReplacedValue>>& ReplacedValues()
{
    static std::unordered_map<InstanceID, std::vector<ReplacedValue>> values;
    return values;
}

ReplacedValue Remember(const Material& material, int32_t name, ValueKind kind)
{
    ReplacedValue replaced = {};
    replaced.name = name;
    replaced.kind = kind;
    switch (kind)
    {
    case kColorValue:
        replaced.had = material.GetColor(name, replaced.color);
        break;
    case kFloatValue:
        replaced.had = material.GetFloat(name, replaced.value);
        break;
    case kMatrixValue:
        replaced.had = material.GetMatrix(name, replaced.matrix);
        break;
    }
    return replaced;
}

void PutBack(Material& material, const ReplacedValue& replaced)
{
    switch (replaced.kind)
    {
    case kColorValue:
        if (replaced.had)
            material.SetColor(replaced.name, replaced.color);
        else
            material.RemoveColor(replaced.name);
        break;
    case kFloatValue:
        if (replaced.had)
            material.SetFloat(replaced.name, replaced.value);
        else
            material.RemoveFloat(replaced.name);
        break;
    case kMatrixValue:
        if (replaced.had)
            material.SetMatrix(replaced.name, replaced.matrix);
        else
            material.RemoveMatrix(replaced.name);
        break;
    }
}

// Backwards, so that a value replaced twice ends as it was first.
void PutBackAll(Material& material, const std::vector<ReplacedValue>& values)
{
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        PutBack(material, *it);
}

void PutBackMaterial(Material& material)
{
    auto& table = ReplacedValues();
    if (table.empty())
        return;
    auto found = table.find(material.GetInstanceID());
    if (found == table.end())
        return;
    std::vector<ReplacedValue> values = std::move(found->second);
    table.erase(found);
    PutBackAll(material, values);
}
} // namespace

void ApplyCustomProperties(const BaseRenderer& renderer, Material& material, const Shader& shader, int subShaderIndex)
{
    PutBackMaterial(material);
    const PropertyBlock* properties = renderer.GetCustomProperties();
    if (properties == nullptr || properties->IsEmpty())
        return;
    if (subShaderIndex < 0 || subShaderIndex >= shader.GetSubShaderCount())
        return;
    const Glintmark::SubShader& subShader = shader.GetSubShader(subShaderIndex);
    if (subShader.GetUsedProperties().empty())
        return;

    const float* values = properties->GetValues().data();
    std::vector<ReplacedValue> replaced;
    for (const PropertyBlockRecord& record : properties->GetRecords())
    {
        if (record.textureDimension != 0 || !subShader.UsesProperty(record.name))
            continue;
        const float* v = values + record.offset;
        if (record.rows == 1 && record.columns == 4)
        {
            replaced.push_back(Remember(material, record.name, kColorValue));
            material.SetColor(record.name, ColorRGBAf(v[0], v[1], v[2], v[3]));
        }
        else if (record.rows == 1 && record.columns == 1)
        {
            replaced.push_back(Remember(material, record.name, kFloatValue));
            material.SetFloat(record.name, v[0]);
        }
        else if (record.rows == 4 && record.columns == 4)
        {
            replaced.push_back(Remember(material, record.name, kMatrixValue));
            Matrix4x4f matrix;
            std::memcpy(matrix.m_Data, v, sizeof(matrix.m_Data));
            material.SetMatrix(record.name, matrix);
        }
    }
    if (!replaced.empty())
        ReplacedValues()[material.GetInstanceID()] = std::move(replaced);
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
