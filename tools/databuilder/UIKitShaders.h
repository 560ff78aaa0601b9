#pragma once
// The UI kit's shaders in our own GLSL for both OpenGL ES devices: "Unlit/Transparent Colored"
// (texture times vertex colour, alpha blended), "Unlit/Text" (the vertex colour with the
// texture's alpha) and "Unlit/Premultiplied Colored" (texture times vertex colour, blended as
// premultiplied alpha), each with its clip variants "Hidden/<name> 1" to "Hidden/<name> 4".
// A variant of N levels fades each fragment out over the softness at the edges of N clip
// rectangles, one per soft-clipping panel: level i maps the vertex, turned by the angle
// (sin, cos) in "_ClipArgs<i>".zw, into the rectangle through "_ClipRange<i>" (the fourth level
// reads "_ClipRange4") so that it runs from -1 to 1 across it, and "_ClipArgs<i>".xy is the
// sharpness (half size over softness) of the fade.

#include <string>
#include <vector>

class GraphicsSettings;
class ScriptMapper;

namespace databuilder
{
class DataFileWriter;
class MadeObjects;

struct UIKitShaderText
{
    std::string name;
    std::string text;
};

// The three bases, each followed by its four clip variants.
const std::vector<UIKitShaderText>& GetUIKitShaderTexts();
// One base ("Unlit/Transparent Colored", "Unlit/Text", "Unlit/Premultiplied Colored") with
// 0 to 4 clip levels; empty for another name.
std::string MakeUIKitShaderText(const std::string& base, int levels);
// Whether a "Dependency" or "Fallback" line of the shader text names the shader.
bool NamesShader(const std::string& text, const std::string& name);

// Each shader as an asset in the file, entered in the table of shaders by name and appended to
// the graphics settings' always-included shaders, so that code and scripts find them by name;
// each lists among its dependencies the others its text names as a dependency or fallback.
void PlaceShadersFoundByName(DataFileWriter& writer, const std::string& file, MadeObjects& made,
                             ScriptMapper& shaderNames, GraphicsSettings& settings,
                             const std::vector<UIKitShaderText>& shaders);
// The UI kit's shaders placed so.
void PlaceUIKitShaders(DataFileWriter& writer, const std::string& file, MadeObjects& made, ScriptMapper& shaderNames,
                       GraphicsSettings& settings);
} // namespace databuilder
