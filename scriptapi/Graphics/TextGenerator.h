#pragma once
// OrmelEngine.TextGenerationSettings and OrmelEngine.TextGenerator: a string laid out with a font
// into glyph quads, character positions and line starts by the native generator behind m_Ptr.
// The script side remembers the text and settings of its last generation and answers a repeat
// with equal text and settings from memory, and copies the native results into its own lists
// only when a caller first asks for them after a generation, so that a text asked for every
// frame costs one string and one settings comparison and makes no garbage.
//
// Settings only dynamic fonts support (a size, a style, best fit) are dropped with a warning on
// every real generation with any other font, or none. Calls on a disposed generator raise
// System.NullReferenceException; the list calls raise ArgumentException for a null list.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/TextAnchor.h"
#include "scriptapi/Graphics/UICharInfo.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
enum class VerticalWrapMode : int32_t
{
    Truncate = 0,
    Overflow = 1
};

enum class HorizontalWrapMode : int32_t
{
    Wrap = 0,
    Overflow = 1
};

struct TextGenerationSettings
{
    Font* font;
    Color color;
    int32_t fontSize;
    float lineSpacing;
    bool richText;
    FontStyle fontStyle;
    TextAnchor textAnchor;
    bool resizeTextForBestFit;
    int32_t resizeTextMinSize;
    int32_t resizeTextMaxSize;
    bool updateBounds;
    VerticalWrapMode verticalOverflow;
    HorizontalWrapMode horizontalOverflow;
    Vector2 generationExtents;
    Vector2 pivot;
    bool generateOutOfBounds;

    // Everything but generateOutOfBounds: colours as Color32, floats within Mathf.Approximately,
    // the font by engine-object equality.
    bool Equals(TextGenerationSettings other);
    bool CompareColors(Color left, Color right);
    bool CompareVector2(Vector2 left, Vector2 right);
    BREVIX_VALUETYPE(TextGenerationSettings)
};

struct TextGenerator : brevix::Object
{
    void* m_Ptr;
    brevix::String* m_LastString;
    TextGenerationSettings m_LastSettings;
    bool m_HasGenerated;
    bool m_LastValid;
    brevix::List<UIVertex>* m_Verts;
    brevix::List<UICharInfo>* m_Characters;
    brevix::List<UILineInfo>* m_Lines;
    bool m_CachedVerts;
    bool m_CachedCharacters;
    bool m_CachedLines;

    // Room for 50 characters.
    void ctor();
    // Lists for (n + 1) * 4 vertices, n + 1 characters and 20 lines, then the native generator.
    void ctor_capacity(int32_t initialCapacity);
    static TextGenerator* Create(int32_t initialCapacity = 50);

    void Init();
    // Frees the native generator and clears m_Ptr: a second call, or the finalizer after it,
    // frees nothing.
    void Dispose_cpp();
    void Finalize();
    // The next Populate generates even for equal text and settings.
    void Invalidate() { m_HasGenerated = false; }

    bool Populate(brevix::String* str, TextGenerationSettings settings);
    bool PopulateAlways(brevix::String* str, TextGenerationSettings settings);
    TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
    float GetPreferredWidth(brevix::String* str, TextGenerationSettings settings);
    float GetPreferredHeight(brevix::String* str, TextGenerationSettings settings);

    Rect get_rectExtents();
    int32_t get_vertexCount();
    int32_t get_characterCount();
    // The characters the vertices draw, less the quad the generator always adds at the end.
    int32_t get_characterCountVisible();
    int32_t get_lineCount();
    int32_t get_fontSizeUsedForBestFit();

    // The generator's own lists, filled at the first read after a generation.
    brevix::List<UIVertex>* get_verts();
    brevix::List<UICharInfo>* get_characters();
    brevix::List<UILineInfo>* get_lines();

    void GetVertices(brevix::List<UIVertex>* vertices) { GetVerticesInternal(vertices); }
    void GetCharacters(brevix::List<UICharInfo>* characters) { GetCharactersInternal(characters); }
    void GetLines(brevix::List<UILineInfo>* lines) { GetLinesInternal(lines); }
    void GetVerticesInternal(brevix::Object* vertices);
    void GetCharactersInternal(brevix::Object* characters);
    void GetLinesInternal(brevix::Object* lines);
    brevix::Array<UIVertex>* GetVerticesArray();
    brevix::Array<UICharInfo>* GetCharactersArray();
    brevix::Array<UILineInfo>* GetLinesArray();

    // The forwarders to the native populate call.
    bool Populate_Internal(brevix::String* str, Font* font, Color color, int32_t size, float lineSpacing,
                           FontStyle style, bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                           int32_t resizeTextMaxSize, VerticalWrapMode verticalOverFlow,
                           HorizontalWrapMode horizontalOverflow, bool updateBounds, TextAnchor anchor, Vector2 extents,
                           Vector2 pivot, bool generateOutOfBounds);
    bool Populate_Internal_cpp(brevix::String* str, Font* font, Color color, int32_t size, float lineSpacing,
                               FontStyle style, bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                               int32_t resizeTextMaxSize, int32_t verticalOverFlow, int32_t horizontalOverflow,
                               bool updateBounds, TextAnchor anchor, float extentsX, float extentsY, float pivotX,
                               float pivotY, bool generateOutOfBounds);
    static bool INTERNAL_CALL_Populate_Internal_cpp(TextGenerator* self, brevix::String* str, Font* font,
                                                    Color& color, int32_t size, float lineSpacing, FontStyle style,
                                                    bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                                                    int32_t resizeTextMaxSize, int32_t verticalOverFlow,
                                                    int32_t horizontalOverflow, bool updateBounds, TextAnchor anchor,
                                                    float extentsX, float extentsY, float pivotX, float pivotY,
                                                    bool generateOutOfBounds);
    BREVIX_CLASS(TextGenerator)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::VerticalWrapMode)
BREVIX_ENUM_DECL(OrmelEngine::HorizontalWrapMode)
