#pragma once
// OrmelEngine.UI.StencilMaterial: the shared, reference-counted table of stencil-testing copies
// of materials, one per (base material, stencil value). A copy passes only where the stencil
// equals its value; maskable graphics with the same material and mask depth share one. The
// table is searched linearly: a UI uses few materials.
//
// OrmelEngine.UI.Mask turns the canvas renderer of the graphic on its game object into a
// stencil writer, decides whether that graphic stays visible ("_ColorMask" 15 or 0 on a copy of
// its material), tells the maskable graphics below it when it switches, and refuses hits outside
// its rectangle.
#include <cstdint>

#include "scriptapi/ui/MaskableGraphic.h"

namespace OrmelEngine::UI
{
struct StencilMaterial : brevix::Object
{
    struct MatEntry : brevix::Object
    {
        Material* baseMat;
        Material* customMat;
        int32_t count;
        int32_t stencilID;
        BREVIX_CLASS(MatEntry)
    };

    static brevix::List<MatEntry*>* m_List;

    static brevix::List<MatEntry*>* Entries();
    // Null for a stencil value of 0 or less, for no material and (warned) for a material
    // without "_Stencil".
    static Material* Add(Material* baseMat, int32_t stencilID);
    // One holder fewer; the last one destroys the copy. Null and unknown materials are ignored.
    static void Remove(Material* customMat);
    BREVIX_CLASS(StencilMaterial)
};

struct Mask : EventSystems::UIBehaviour
{
    bool m_ShowMaskGraphic;
    Material* m_RenderMaterial;
    Graphic* m_Graphic;
    RectTransform* m_RectTransform;

    void ctor();
    bool get_showMaskGraphic() { return m_ShowMaskGraphic; }
    void set_showMaskGraphic(bool value);
    Graphic* get_graphic();
    RectTransform* get_rectTransform();

    void OnEnable();
    void OnDisable();
    bool MaskEnabled();
    void OnSiblingGraphicEnabledDisabled() { NotifyMaskStateChanged(); }
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera);
    Material* GetModifiedMaterial(Material* baseMaterial);
    void NotifyMaskStateChanged();
    void ClearCachedMaterial();
    BREVIX_CLASS(Mask)
};
} // namespace OrmelEngine::UI
