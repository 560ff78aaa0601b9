#pragma once
// The recorder's text (GLESRecorderText.cpp): the forms in which its log writes the arguments
// of a call, and what it needs to know of formats to read the bytes GL would read.
#include <GLES3/gl3.h>

#include <string>

namespace gles_recorder_text
{
// Texture parameters whose value is a number, not an enum.
bool IsNumericTextureParameter(GLenum name);
// Bytes of one pixel of an uncompressed format and type; 0 for pairs GL does not take.
long long PixelBytes(GLenum format, GLenum type);
std::string Enum(GLenum value);
std::string Int(long long value);
std::string Float(double value);
std::string Bool(GLboolean value);
// "data" or "null": the log names no address.
std::string Data(const void* data);
// Drawing modes share their values with other enums (GL_POINTS is GL_ZERO): named apart.
std::string PrimitiveMode(GLenum mode);
// Reads the bytes GL would read from client memory, so that the address sanitiser sees a
// caller that hands fewer.
void TouchBytes(const void* data, long long size);
// "GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT", or "0".
std::string ClearBits(GLbitfield bits);
} // namespace gles_recorder_text
