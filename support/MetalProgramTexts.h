#pragma once
// Translated Metal programs as shader passes carry them: a small vertex and fragment pair
// with every anchor the fog patches look for. Tests of the Metal device and its fuzz harness
// start from them.

namespace ormel::support::MetalPrograms
{
// A translated vertex program as shader passes carry it.
inline const char* VertexText()
{
    return "metal_vs\n"
           "#include <metal_stdlib>\n"
           "using namespace metal;\n"
           "struct xlatMtlShaderInput {\n"
           "  float4 _glesVertex [[attribute(0)]];\n"
           "};\n"
           "struct xlatMtlShaderOutput {\n"
           "  float4 gl_Position [[position]];\n"
           "};\n"
           "struct xlatMtlShaderUniform {\n"
           "  float4x4 glstate_matrix_mvp;\n"
           "};\n"
           "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
           "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
           "{\n"
           "  xlatMtlShaderOutput _mtl_o;\n"
           "  _mtl_o.gl_Position = (_mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex);\n"
           "  return _mtl_o;\n"
           "}\n";
}

inline const char* FragmentText()
{
    return "metal_fs\n"
           "#include <metal_stdlib>\n"
           "using namespace metal;\n"
           "struct xlatMtlShaderInput {\n"
           "  float2 xlv_TEXCOORD0;\n"
           "};\n"
           "struct xlatMtlShaderOutput {\n"
           "  half4 _glesFragData_0 [[color(0)]];\n"
           "};\n"
           "struct xlatMtlShaderUniform {\n"
           "  half4 _Color;\n"
           "};\n"
           "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
           "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
           "{\n"
           "  xlatMtlShaderOutput _mtl_o;\n"
           "  _mtl_o._glesFragData_0 = _mtl_u._Color;\n"
           "  return _mtl_o;\n"
           "}\n";
}
} // namespace ormel::support::MetalPrograms
