/*
 * Places a bitmap button's glyph and caption. Both are centred on the cross axis. On the main
 * axis, a margin and a spacing derived from the free extent set their offsets from the glyph's
 * edge.
 */
#include "skin/rules/ButtonLayout.h"

namespace skin {

ButtonLayoutResult LayOutBitButton(const ButtonLayoutInput& in) {
    ButtonLayoutResult r;
    const bool horizontal = in.layout == GlyphLayout::Left || in.layout == GlyphLayout::Right;
    // The cross axis centres both.
    if (horizontal) {
        // Adding 1 rounds an odd leftover up: a client height of 21 and a glyph height of 16 give
        // (5 + 1) / 2 = 3.
        r.glyphY = (in.clientHeight - in.glyphHeight + 1) / 2;
        r.textY = (in.clientHeight - in.textHeight + 1) / 2;
    } else {
        r.glyphX = (in.clientWidth - in.glyphWidth + 1) / 2;
        r.textX = (in.clientWidth - in.textWidth + 1) / 2;
    }
    const int extent = horizontal ? in.clientWidth : in.clientHeight;
    const int glyph = horizontal ? in.glyphWidth : in.glyphHeight;
    const int text = horizontal ? in.textWidth : in.textHeight;
    int spacing = in.spacing;
    int margin = in.margin;
    if (in.textWidth == 0 || in.glyphWidth == 0)
        spacing = 0;
    // A given margin without centring is kept. Otherwise a given spacing centres the group: extent
    // 100, glyph 16, spacing 4 and text 40 give a margin of (100 - 60) / 2 = 20.
    if (margin != -1 && !in.alignCentre) {
        if (spacing == -1)
            spacing = (extent - margin - glyph - text) / 2;
    } else if (spacing != -1) {
        margin = (extent - (glyph + spacing + text)) / 2;
    } else {
        // With neither given, margin and spacing share the free extent in thirds: 100 - 56 = 44
        // gives 14 each.
        margin = (extent - (glyph + text)) / 3;
        spacing = margin;
    }
    switch (in.layout) {
    case GlyphLayout::Left:
        r.glyphX = margin;
        r.textX = r.glyphX + in.glyphWidth + spacing;
        break;
    case GlyphLayout::Right:
        r.glyphX = in.clientWidth - margin - in.glyphWidth;
        r.textX = r.glyphX - spacing - in.textWidth;
        break;
    case GlyphLayout::Top:
        r.glyphY = margin;
        r.textY = r.glyphY + in.glyphHeight + spacing;
        break;
    case GlyphLayout::Bottom:
        r.glyphY = in.clientHeight - margin - in.glyphHeight;
        r.textY = r.glyphY - spacing - in.textHeight;
        break;
    }
    return r;
}

} // namespace skin
