#pragma once
// A string turned into a mesh of glyph quads in the game object's space, laid out by the text
// layout (Runtime/IMGUI/TextLayout.h) and handed to the mesh renderer on the same game object,
// which draws it with the font's material. The text mesh owns the mesh: made on first need,
// rebuilt when the text, font or character size really change, when it is loaded on an active
// game object, and when the font's characters moved (a dynamic font rebuilt its texture).

#include <cstdint>
#include <string>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scene/Component.h"

class Font;
class Mesh;

class TextMesh : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(TextMesh, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(TextMesh)
public:
    explicit TextMesh(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // The generated mesh goes with it.
    ~TextMesh() override;

    // Offset z 0, character size 1, alignment and anchor 0, line spacing 1, tab size 4.
    void Reset() override;
    // On an active game object: the mesh goes to the renderer and is built.
    void AfterLoad(AfterLoadMode mode) override;

    // UTF-8. A different text is stored and the mesh rebuilt.
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    // A font asset, or 0 for the built-in "Arial.ttf".
    InstanceID GetFontReference() const { return m_Font.reference.GetInstanceID(); }
    void SetFont(InstanceID font);
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);

    float GetOffsetZ() const { return m_OffsetZ; }
    int GetAlignment() const { return m_Alignment; }
    int GetAnchor() const { return m_Anchor; }
    // A different anchor, alignment or colour lays the text out again.
    void SetAnchor(int anchor);
    void SetAlignment(int alignment);
    void SetColor(ColorRGBA32 color);
    float GetLineSpacing() const { return m_LineSpacing; }
    float GetTabSize() const { return m_TabSize; }
    int GetFontSize() const { return m_FontSize; }
    int GetFontStyle() const { return m_FontStyle; }
    ColorRGBA32 GetColor() const { return m_Color; }
    bool GetRichText() const { return m_RichText; }
    // Off, the text shows as written: markup such as "<b>" is not read.
    void SetRichText(bool richText);

    // Made on first use (hidden, not saved) and kept.
    Mesh* GetMesh();
    // Null until first needed.
    Mesh* PeekMesh() const { return m_Mesh; }
    // The font the reference names, else the built-in one; null without either.
    Font* GetFont() const;
    // Lays the text out and writes the mesh, placed by anchor, alignment, pixel scale and
    // character size, and hands it to the mesh renderer.
    void ApplyToMesh();
    // Gives a mesh renderer (exact class) on an active game object the mesh.
    void AssignMeshToRenderer();
    // Lays out again after the font's characters moved; nothing for a text mesh that has built
    // no mesh yet.
    void RebuildMesh();

    static void InitializeClass();

private:
    std::string m_Text;
    GUIFontReference m_Font;
    float m_OffsetZ;
    int16_t m_Alignment;
    int16_t m_Anchor;
    float m_CharacterSize;
    float m_LineSpacing;
    float m_TabSize;
    int32_t m_FontSize;
    int32_t m_FontStyle;
    ColorRGBA32 m_Color;
    bool m_RichText;
    Mesh* m_Mesh;
};
