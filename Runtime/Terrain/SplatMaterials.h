#pragma once
// The materials a terrain renderer draws one terrain's patches with: the splat passes (four
// splats each, pass 0 with the first-pass shader, the others with its add-pass shader) and the
// base map material for patches far away. The shaders follow the terrain's material template;
// missing ones are looked up by name.

#include "Runtime/Core/BaseClasses/PPtr.h"

class Shader;
class TerrainData;
namespace Ormel
{
class Material;
}

class SplatMaterials
{
public:
    static constexpr int kMaxPasses = 32;

    explicit SplatMaterials(PPtr<TerrainData> terrainData) : m_TerrainData(terrainData) {}
    ~SplatMaterials() { Cleanup(); }
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    // The shaders forgotten, every material deleted, the template cleared.
    void Cleanup();
    // The material drawing the base map, made from the base map shader when missing (or when
    // its "_MainTex" went), with the template's properties.
    Ormel::Material* GetBaseMapMaterial(Ormel::Material* materialTemplate);
    // The pass materials of the splats; passCount the passes to draw. A shader whose
    // "SplatCount" tag is not "4" draws one pass without splats.
    Ormel::Material* const* GetSplatMaterials(Ormel::Material* materialTemplate, int& passCount);

    Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    Shader* GetAddPassShader() const { return m_AddPassShader; }
    Shader* GetBaseMapShader() const { return m_BaseMapShader; }

private:
    void ChooseShaders(Ormel::Material* materialTemplate);

    PPtr<TerrainData> m_TerrainData;
    Shader* m_BaseMapShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Ormel::Material* m_Materials[kMaxPasses] = {};
    Ormel::Material* m_BaseMapMaterial = nullptr;
    Ormel::Material* m_Template = nullptr;
};

// "Unable to find shaders used for the terrain engine. ..." once for the process; the detail
// renderers report their shaders through it too.
void ReportMissingTerrainShaders();
