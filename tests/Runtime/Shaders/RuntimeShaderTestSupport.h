#pragma once
// Runtime shaders built by hand, as the conversion of a parsed shader would build them:
// passes held by one reference, sub-shaders added to a runtime shader that owns them.

#include <memory>

#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/SubShader.h"

struct PassReleaser
{
    void operator()(Glintmark::Pass* pass) const { pass->Release(); }
};
using PassPtr = std::unique_ptr<Glintmark::Pass, PassReleaser>;

inline PassPtr MakePass(Glintmark::PassKind kind = Glintmark::kPassNormal)
{
    return PassPtr(new Glintmark::Pass(kind));
}

// A new sub-shader of the shader, owned by it.
inline Glintmark::SubShader& AddSubShader(Glintmark::RuntimeShader& shader, int lod = 0)
{
    Glintmark::SubShader* subShader = new Glintmark::SubShader();
    subShader->SetLOD(lod);
    shader.AddSubShader(subShader);
    return *subShader;
}

// A new pass at the end of the sub-shader, held by it.
inline Glintmark::Pass& AddPass(Glintmark::SubShader& subShader, Glintmark::PassKind kind = Glintmark::kPassNormal)
{
    Glintmark::Pass* pass = new Glintmark::Pass(kind);
    subShader.AddPass(pass);
    return *pass;
}
