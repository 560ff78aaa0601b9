#pragma once
// Shader texts read by the lexer alone or parsed whole, with what they report.
//
// Every text a test parses is also a seed of the shader-text fuzz corpus:
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes each one to <folder>/shader_text (the committed
// corpus is made so). Texts beyond 4 KB are left out: the corpus replay reads every prefix
// and every one-byte change of a seed, which for the generated deep nestings would take
// minutes.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Shaders/ParsedPass.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderGrammar.h"
#include "Runtime/Shaders/ShaderLexer.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "tests/fuzz/SeedFiles.h"

const int32_t kRendererGLES20 = 8;
const int32_t kRendererGLES30 = 11;

inline void RecordShaderTextSeed(const std::string& text)
{
    if (text.size() > 4096)
        return;
    uint64_t hash = 14695981039346656037ull;
    for (char c : text)
        hash = (hash ^ (uint8_t)c) * 1099511628211ull;
    char name[24];
    snprintf(name, sizeof(name), "%016llx", (unsigned long long)hash);
    WriteSeedFiles({{name, std::vector<uint8_t>(text.begin(), text.end())}}, "shader_text");
}

// The messages of the list, in its order, warnings marked.
inline std::vector<std::string> Messages(const ShaderErrors& errors)
{
    std::vector<std::string> messages;
    for (const ShaderError& error : errors.GetErrors())
        messages.push_back((error.warning ? "warning: " : "") + std::string(error.message.c_str()));
    return messages;
}

struct ParsedText
{
    std::unique_ptr<Glintmark::ParserShader> shader;
    ShaderErrors errors;

    std::vector<std::string> Messages() const { return ::Messages(errors); }

    // The pass record of the kind at (sub-shader, pass); fails the test when there is none.
    template <class Record = Glintmark::ParserPass>
    const Record& PassAt(size_t subShader, size_t pass) const
    {
        static const Record none;
        if (shader == nullptr || subShader >= shader->subShaders.size() ||
            pass >= shader->subShaders[subShader]->passes.size())
        {
            ADD_FAILURE() << "no pass " << pass << " in sub-shader " << subShader;
            return none;
        }
        const Record* record = dynamic_cast<const Record*>(shader->subShaders[subShader]->passes[pass].get());
        if (record == nullptr)
        {
            ADD_FAILURE() << "pass " << pass << " of sub-shader " << subShader << " is of another kind";
            return none;
        }
        return *record;
    }
    const Glintmark::ParserState& StateOf(size_t subShader, size_t pass) const { return PassAt(subShader, pass).state; }
};

inline ParsedText ParseText(const std::string& text, int32_t rendererKind = kRendererGLES30)
{
    RecordShaderTextSeed(text);
    ParsedText parsed;
    parsed.shader = ParseShaderText(text.data(), text.size(), rendererKind, parsed.errors);
    return parsed;
}

// A shader with one sub-shader holding the text, which is its passes and the state around.
inline std::string InSubShader(const std::string& body)
{
    return "Shader \"Test\" { SubShader { " + body + " } }";
}

// A shader with one sub-shader with one pass holding the text.
inline std::string InPass(const std::string& body)
{
    return InSubShader("Pass { " + body + " }");
}

// The grammar's own answer (0, 1 or 2) over the text, in a context set up as a parse sets it.
inline int RunShaderGrammar(const std::string& text, ShaderErrors& errors)
{
    RecordShaderTextSeed(text);
    Glintmark::ParserShader shader;
    Glintmark::ParserState defaults;
    Glintmark::InitDefaultParserState(defaults);
    g_ParserStateStack.push_back(&defaults);
    g_ParsedShader = &shader;
    g_ParseErrors = &errors;
    int result;
    {
        ShaderTempStringScope strings;
        BeginShaderLexing(text.data(), text.size());
        result = ParseShaderGrammar();
        EndShaderLexing();
    }
    ClearParserProgramSlots();
    while (g_ParserStateStack.size() > 1)
        Glintmark::PopParserState();
    g_ParserStateStack.clear();
    g_ParsedShader = nullptr;
    g_ParseErrors = nullptr;
    return result;
}
