// Where a bitmap button puts its glyph and its caption.
#pragma once

namespace skin {

enum class GlyphLayout { Left, Right, Top, Bottom };

struct ButtonLayoutInput {
    int clientWidth = 0, clientHeight = 0;
    int glyphWidth = 0, glyphHeight = 0;
    int textWidth = 0, textHeight = 0;
    GlyphLayout layout = GlyphLayout::Left;
    int margin = -1;
    int spacing = 4;
    bool alignCentre = true; // "Alignment" is "tacenter" (or missing)
};

struct ButtonLayoutResult {
    int glyphX = 0, glyphY = 0;
    int textX = 0, textY = 0;
};

ButtonLayoutResult LayOutBitButton(const ButtonLayoutInput& in);

} // namespace skin
