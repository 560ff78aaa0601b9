/*
 * Pushes and pops heap-allocated state records; the unique_ptr frees the copy if growing the stack
 * throws.
 */
#include "Runtime/Shaders/ParserState.h"

#include <memory>

namespace Glintmark
{
ParserState& PushParserState()
{
    std::unique_ptr<ParserState> copy(new ParserState(*g_ParserStateStack.back()));
    g_ParserStateStack.push_back(copy.get());
    return *copy.release();
}

void PopParserState()
{
    delete g_ParserStateStack.back();
    g_ParserStateStack.pop_back();
}
} // namespace Glintmark
