#include "tools/databuilder/GLSLDialects.h"

namespace databuilder
{
// A program of our own GLSL written once in the OpenGL ES 2 dialect, with its OpenGL ES 3 form
// derived: inputs and outputs renamed, the fragment output and texture reads of version 300.
std::string BothDialects(const std::string& binds, const std::string& vertex, const std::string& fragment)
{
    auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const std::string vertex3 = replaceAll(replaceAll(vertex, "attribute ", "in "), "varying ", "out ");
    const std::string fragment3 =
        "out mediump vec4 _glesFragData;\n" +
        replaceAll(replaceAll(replaceAll(fragment, "varying ", "in "), "gl_FragData[0]", "_glesFragData"),
                   "texture2D(", "texture(");
    auto subProgram = [&](const char* dialect, const char* header, const std::string& v, const std::string& f) {
        return std::string("SubProgram \"") + dialect + "\" { " + binds + " \"" + header + "#ifdef VERTEX\n" + v +
               "#endif\n#ifdef FRAGMENT\n" + f + "#endif\n\" }\n";
    };
    return "Program \"vp\" {\n" + subProgram("gles ", "!!GLES\n", vertex, fragment) +
           subProgram("gles3 ", "!!GLES3#version 300 es\n", vertex3, fragment3) +
           "}\nProgram \"fp\" { SubProgram \"gles \" { \"!!GLES\" } SubProgram \"gles3 \" { \"!!GLES3\" } }\n";
}
} // namespace databuilder
