/*
 * Turns the splat database of a terrain into materials that are made on first use, kept between
 * calls and filled in again on each request. Both getters first run ChooseShaders, which drops all
 * materials when the template changes, so a pointer handed out earlier must not be kept across
 * such a change. The terrain data is then resolved anew, and template properties are copied before
 * the terrain's own textures are set. Cleanup deletes the materials; the shaders and the template
 * are only borrowed.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"

namespace splatmaterialsdetail
{
constexpr int kHiddenFlags = 13;

Shader* FindShaderByName(const char* name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

// Accepts only the ten names held here: after the two exact matches the last character is used as
// an index without a check, so it must be 0 to 3. "_Normal2" gives channel 2 and matches the
// seven-character prefix, hence normals[2].
const FastPropertyName& Property(const char* name)
{
    // The names of this file, each turned into its identifier once.
    static const FastPropertyName mainTex("_MainTex"), control("_Control");
    static const FastPropertyName splats[4] = {FastPropertyName("_Splat0"), FastPropertyName("_Splat1"),
                                               FastPropertyName("_Splat2"), FastPropertyName("_Splat3")};
    static const FastPropertyName normals[4] = {FastPropertyName("_Normal0"), FastPropertyName("_Normal1"),
                                                FastPropertyName("_Normal2"), FastPropertyName("_Normal3")};
    const std::string text(name);
    if (text == "_MainTex")
        return mainTex;
    if (text == "_Control")
        return control;
    const int channel = text.back() - '0';
    return text.compare(0, 7, "_Normal") == 0 ? normals[channel] : splats[channel];
}

// Takes the pointer by reference so that the member itself becomes null; a null member is what
// tells the getters to make a new material.
void DeleteMaterial(Ormel::Material*& material)
{
    if (material != nullptr)
        DeleteObject(material);
    material = nullptr;
}

void TakeTemplate(Ormel::Material& material, Ormel::Material* materialTemplate)
{
    if (materialTemplate == nullptr)
        return;
    material.CopyPropertiesFromMaterial(*materialTemplate);
    material.SetShaderKeywords(materialTemplate->GetShaderKeywords());
}
} // namespace splatmaterialsdetail

void ReportMissingTerrainShaders()
{
    static bool s_Reported = false;
    if (s_Reported)
        return;
    s_Reported = true;
    ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in "
                "Graphics settings.");
}

void SplatMaterials::Cleanup()
{
    // A null base map shader also defeats the early return in ChooseShaders, so the next request
    // chooses all three again.
    m_BaseMapShader = m_FirstPassShader = m_AddPassShader = nullptr;
    for (Ormel::Material*& material : m_Materials)
        splatmaterialsdetail::DeleteMaterial(material);
    splatmaterialsdetail::DeleteMaterial(m_BaseMapMaterial);
    m_Template = nullptr;
}

void SplatMaterials::ChooseShaders(Ormel::Material* materialTemplate)
{
    // The choice holds while the template pointer stays the same; another shader set on that same
    // template is taken up only after Cleanup.
    if (m_BaseMapShader != nullptr && materialTemplate == m_Template)
        return;
    if (materialTemplate != m_Template)
    {
        // Existing materials were made from the old shaders and have to go. Cleanup also clears
        // m_Template, so the new template is stored after it.
        Cleanup();
        m_Template = materialTemplate;
    }
    if (materialTemplate != nullptr && materialTemplate->GetShaderPPtr().Resolve() != nullptr)
    {
        m_FirstPassShader = materialTemplate->GetShaderPPtr().Resolve();
        m_AddPassShader = m_FirstPassShader->GetDependency("AddPassShader");
        m_BaseMapShader = m_FirstPassShader->GetDependency("BaseMapShader");
    }
    // Each shader falls back on its own, so a template shader that names only one of the two
    // dependencies still supplies that one and itself.
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = splatmaterialsdetail::FindShaderByName("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = splatmaterialsdetail::FindShaderByName("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = splatmaterialsdetail::FindShaderByName("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    if (m_FirstPassShader == nullptr || m_AddPassShader == nullptr)
    {
        Shader* diffuse = splatmaterialsdetail::FindShaderByName("Diffuse");
        if (m_FirstPassShader == nullptr)
            m_FirstPassShader = diffuse;
        if (m_AddPassShader == nullptr)
            m_AddPassShader = diffuse;
        ReportMissingTerrainShaders();
    }
}

Ormel::Material* SplatMaterials::GetBaseMapMaterial(Ormel::Material* materialTemplate)
{
    ChooseShaders(materialTemplate);
    TerrainData* data = m_TerrainData.Resolve();
    Texture2D* baseMap = data != nullptr ? data->GetSplatDatabase().GetBaseMap() : nullptr;
    const FastPropertyName& mainTex = splatmaterialsdetail::Property("_MainTex");
    if (m_BaseMapMaterial == nullptr || m_BaseMapMaterial->GetTexture(mainTex) == nullptr)
    {
        splatmaterialsdetail::DeleteMaterial(m_BaseMapMaterial);
        m_BaseMapMaterial = Ormel::Material::CreateFromShader(m_BaseMapShader, splatmaterialsdetail::kHiddenFlags);
        if (m_BaseMapMaterial != nullptr)
            m_BaseMapMaterial->SetTexture(mainTex, baseMap);
    }
    if (m_BaseMapMaterial != nullptr && materialTemplate != nullptr)
    {
        splatmaterialsdetail::TakeTemplate(*m_BaseMapMaterial, materialTemplate);
        m_BaseMapMaterial->SetTexture(mainTex, baseMap);
    }
    return m_BaseMapMaterial;
}

Ormel::Material* const* SplatMaterials::GetSplatMaterials(Ormel::Material* materialTemplate, int& passCount)
{
    ChooseShaders(materialTemplate);
    passCount = 0;
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return m_Materials;
    SplatDatabase& splats = data->GetSplatDatabase();
    const int n = splats.GetSplatCount();
    const Vector3f size = data->GetHeightmap().GetSize();
    // At least one round runs, so a terrain without splats still gets its first pass, with null as
    // control and first splat texture.
    const int count = n > 1 ? n : 1;
    for (int i = 0; i < count; ++i)
    {
        // Four splats share a pass. With 6 splats, i = 4 opens pass 1 and raises passCount to 2,
        // and i = 5 fills its channel 1.
        const int d = i / 4;
        Ormel::Material*& material = m_Materials[d];
        if (i == 4 * d)
        {
            passCount = d + 1;
            if (material == nullptr)
            {
                material = Ormel::Material::CreateFromShader(d == 0 ? m_FirstPassShader : m_AddPassShader,
                                                             splatmaterialsdetail::kHiddenFlags);
                // Later passes are queued after earlier ones, pass 2 two places behind its
                // shader's own queue. This belongs to creation only: repeated on a kept material
                // it would add d again at every call.
                if (material != nullptr)
                    material->SetCustomRenderQueue(material->GetRenderQueue() + d);
            }
            if (material == nullptr)
                continue;
            splatmaterialsdetail::TakeTemplate(*material, materialTemplate);
            if (material->HasProperty(splatmaterialsdetail::Property("_MainTex")))
                material->SetTexture(splatmaterialsdetail::Property("_MainTex"), splats.GetBaseMap());
            // Leaving the loop here keeps passCount at d + 1, so this pass is still drawn but no
            // later one is set up.
            if (material->GetTag("SplatCount", true, "") != "4")
                break;
            material->SetTexture(splatmaterialsdetail::Property("_Control"), d < n ? splats.GetAlphaTexture(d) : nullptr);
        }
        // The pass was counted already, so the caller can meet a null entry below passCount.
        if (material == nullptr)
            continue;
        const int channel = i - 4 * d;
        static const char* const kSplatNames[4] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
        static const char* const kNormalNames[4] = {"_Normal0", "_Normal1", "_Normal2", "_Normal3"};
        const FastPropertyName& splatProperty = splatmaterialsdetail::Property(kSplatNames[channel]);
        const FastPropertyName& normalProperty = splatmaterialsdetail::Property(kNormalNames[channel]);
        if (i >= n)
        {
            if (material->HasProperty(splatProperty))
                material->SetTexture(splatProperty, nullptr);
            if (material->HasProperty(normalProperty))
                material->SetTexture(normalProperty, nullptr);
            continue;
        }
        const SplatPrototype& splat = splats.GetSplatPrototypes()[(size_t)i];
        if (material->HasProperty(splatProperty))
        {
            // The scale is the number of repeats across the terrain: a width of 1000 with tiles of
            // 15 gives about 66.7. The offset comes out in tiles, as 3 / 1000 * 66.7 = 0.2, which
            // is 3 / 15. The y of tile size and offset runs along the terrain's z.
            const float scaleX = size.x / splat.tileSize.x;
            const float scaleZ = size.z / splat.tileSize.y;
            material->SetTexture(splatProperty, splat.texture.Resolve());
            material->SetTextureScale(splatProperty, scaleX, scaleZ);
            material->SetTextureOffset(splatProperty, splat.tileOffset.x / size.x * scaleX,
                                       splat.tileOffset.y / size.z * scaleZ);
        }
        if (material->HasProperty(normalProperty))
            material->SetTexture(normalProperty, splat.normalMap.Resolve());
    }
    return m_Materials;
}
