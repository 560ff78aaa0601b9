#pragma once
// Building GLSL programs on the OpenGL ES devices: compiling a stage with its error report,
// binding vertex attributes to the engine's fixed locations, discovering a linked program's
// uniforms into a parameter list, and making a program current. Shared by the shaders' GLSL
// programs and the generated fixed-function programs.

#include <GLES3/gl3.h>

#include <string>

class GpuProgramParamList;
struct ProgramPropertySet;
struct VertexChannelMap;

enum GLSLShaderKind
{
    kGLSLVertexShader = 0,
    kGLSLFragmentShader = 1,
    kGLSLProgram = 2
};

// glShaderSource, glCompileShader and the status; a failure prints the errors with the
// source.
bool CompileShaderGLES(GLuint shader, GLSLShaderKind kind, const std::string& source);
// Reports the shader's or program's info log (up to 4096 bytes) after, with a source, the
// shader's name, the stage and the source line by line. False when the log is empty.
bool PrintShaderErrors(GLuint object, GLSLShaderKind kind, const std::string* source);

// Binds every attribute of the engine's table that the vertex source names to its location,
// and its channel (where it names one) to its input in the map. A source that names
// "TANGENT" twice gets the tangent channel on the first free input of 7 to 11 and
// "_glesTANGENT" on that input less 2. False, with a report, when a location is not below
// the device's attribute limit; the rows before it stay bound.
bool BindProgramAttributes(const std::string& vertexSource, VertexChannelMap& channels, GLuint program);
// Binds each active attribute of the source program to its location there, in the target.
void CopyAttributeBindings(GLuint target, GLuint source);

// Adds the uniforms of the linked, current program to a list that holds nothing yet: with
// uniform buffers first its blocks as constant buffers (block i bound to binding point i),
// then its vectors and matrices (array elements one by one, as base0, base1 ...) and, with
// assignTextureUnits, its samplers on units in their order. The fog uniforms, names
// beginning "gl_" and types the engine has no parameter for (mat2 among them) are left out;
// the light uniforms of the generated programs take the built-in names they stand for.
void DiscoverProgramUniformsGLES(GLuint program, GpuProgramParamList& params, ProgramPropertySet* usage,
                                 bool assignTextureUnits);

// Attaches both shaders and links; a failed link prints the program's log and answers false.
bool LinkProgramGLES(GLuint program, GLuint vertexShader, GLuint fragmentShader);

// Makes the program current; no GL call when it already is.
void UseProgramGLES(GLuint program);
