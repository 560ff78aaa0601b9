#pragma once
// The least text mesh: the text it shows is kept and stored, so that copies of a prefab show
// what it was set up with; no glyphs are laid out or drawn until text meshes get their layout.

#include <string>

#include "Runtime/Scene/Component.h"

class TextMesh : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(TextMesh, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(TextMesh)
public:
    explicit TextMesh(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Component(label, mode) {}

    // UTF-8.
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }

    // Lays the text out again through its font and rebuilds the mesh, after the font's
    // characters moved (a dynamic font rebuilt its texture). The text layout that text meshes
    // draw with is above this library and installs itself; until one is installed a text mesh
    // shows nothing and there is nothing to lay out.
    void RebuildMesh();
    typedef void (*LayoutFunction)(TextMesh& mesh);
    static void SetLayoutFunction(LayoutFunction layout);

private:
    std::string m_Text;
};
