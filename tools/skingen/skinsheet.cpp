// skinsheet: draws a skin's windows and controls in every state with the
// engine's own portable drawing code, so the look can be judged as a whole
// before the window painters exist. Text is shown as bars in its colour.
//
// Usage: skinsheet IN.skin OUT.bmp
#include "skin/data/BitmapOps.h"
#include "skin/data/BmpFile.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjectSet.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace skin;

namespace {

Margins MarginsOf(const TDataSkinObject& o) {
    return {o.LeftWidth, o.TopHeight, o.RightWidth, o.BottomHeight};
}

// A window border part: left and right frames side by side, top and bottom
// stacked; the middle stretched when the part's stretch value is 1.
void DrawBorderPart(Bitmap& c, Rect dst, const TDataSkinBorder& o, bool stacked, int frame) {
    if (dst.Empty())
        return;
    const Bitmap piece = RenderNineSlice(dst.Width(), dst.Height(), o.Image, MarginsOf(o), stacked,
                                         o.Tile != 1, o.FrameCount(), frame);
    // Transparent parts: what is magenta lies outside the window region.
    Draw(c, dst.left, dst.top, piece, o.Trans == 1);
}

// Text stand-in: a bar as high as a small font's x-height.
void TextBar(Bitmap& c, int x, int y, int w, Colour colour) { c.FillRect({x, y, x + w, y + 5}, colour); }

void Frame(Bitmap& c, Rect dst, const TDataSkinObject* o, int frame) {
    if (o && !o->Image.Empty())
        DrawSkinObject(c, dst, *o, frame);
}

struct WindowLook {
    bool active = true;
    bool maximized = false;
    bool menu = false;
    int buttonState = 1; // caption button frame while active: 1 normal, 2 pressed, 3 hot
};

// Returns the client rectangle.
Rect DrawWindow(Bitmap& c, Rect r, const TSkinObjects& s, const WindowLook& look) {
    const int W = r.Width();
    const int th = s.Top->Image.Height() / s.Top->FrameCount();
    const int lw = s.Left->Image.Width() / s.Left->FrameCount();
    const int rw = s.Right->Image.Width() / s.Right->FrameCount();
    const int bh = s.Bottom->Image.Height() / s.Bottom->FrameCount();
    const int f = look.active ? 1 : 2;

    Rect client{r.left + lw, r.top + th, r.right - rw, r.bottom - bh};
    c.FillRect(client, s.Colours[kSkinButtonFace]);
    // The sides start below the caption here: on screen the caption covers
    // them and the window region cuts its transparent corners away.
    DrawBorderPart(c, {r.left, r.top + th, r.left + lw, r.bottom}, *s.Left, false, f);
    DrawBorderPart(c, {r.right - rw, r.top + th, r.right, r.bottom}, *s.Right, false, f);
    DrawBorderPart(c, {r.left + lw, r.bottom - bh, r.right - rw, r.bottom}, *s.Bottom, true, f);
    DrawBorderPart(c, {r.left, r.top, r.right, r.top + th}, *s.Top, true, f);

    const TDataSkinTitle& t = *s.Title;
    const Colour titleText = s.Colours[look.active ? kSkinTitleTextActive : kSkinTitleTextNoActive];
    const int textRight = W - t.RightWidth;
    if (textRight - t.LeftWidth > 10)
        TextBar(c, r.left + t.LeftWidth, r.top + th / 2 - 2, std::min(90, textRight - t.LeftWidth), titleText);

    for (const auto& b : s.CaptionButtons) {
        if (b->Image.Empty() || b->Align == 100)
            continue;
        if ((b->Visibility == 1 && !look.maximized) || (b->Visibility == 2 && look.maximized))
            continue;
        const int fw = b->Image.Width() / b->FrameCount(), fh = b->Image.Height();
        const int frame = look.active ? look.buttonState : 4;
        const Bitmap piece = CopyRect(b->Image, {(frame - 1) * fw, 0, frame * fw, fh});
        const int x = b->Align == 0 ? b->Xcoord : W - b->Xcoord;
        Draw(c, r.left + x, r.top + b->Ycoord, piece, true);
    }

    if (look.menu && s.MenuBar) {
        const Rect band{client.left, client.top, client.right, client.top + 20};
        const Bitmap bar = RenderNineSlice(band.Width(), band.Height(), s.MenuBar->Image,
                                           {s.MenuBar->LeftWidth, 0, s.MenuBar->RightWidth, 0}, true,
                                           false, 2, f);
        Draw(c, band.left, band.top, bar);
        int x = band.left + s.MenuBar->LeftWidth + 4;
        for (int i = 0; i < 4; ++i) {
            const int w = 22 + 6 * (i % 2);
            if (i == 1) // a hot item
                c.FillRect({x, band.top, x + w + 10, band.bottom - 1}, s.Colours[kSkinButtonHilight]);
            TextBar(c, x + 5, band.top + 8, w, s.Colours[kSkinMenuBarText]);
            x += w + 10;
        }
        client.top = band.bottom;
    }
    return client;
}

void DrawControls(Bitmap& c, Rect client, const TSkinObjects& s) {
    const Colour ink = s.Colours[kSkinButtonText];
    int x = client.left + 10, y = client.top + 10;

    // Tabs with their pane.
    if (s.Tabs && s.TabPane) {
        const Rect pane{x, y + 22, client.right - 27, y + 190};
        Frame(c, pane, s.TabPane.get(), 1);
        const int frames[] = {1, 2, 4, 3};
        int tx = x + 2;
        for (int i = 0; i < 4; ++i) {
            const bool selected = frames[i] == 2;
            const Rect tab{tx, y + (selected ? 0 : 2), tx + 64, pane.top + (selected ? 1 : 0)};
            Frame(c, tab, s.Tabs.get(), frames[i]);
            TextBar(c, tab.left + 14, tab.top + 9, 36,
                    selected ? s.Tabs->MouseOverColour2 : s.Tabs->NormalColour2);
            tx += 64;
        }
        x += 10;
        y = pane.top + 12;
    }

    // Push buttons in their five frames.
    for (int i = 1; i <= 5; ++i) {
        const Rect b{x + (i - 1) * 66, y, x + (i - 1) * 66 + 60, y + 25};
        Frame(c, b, s.Buttons.get(), i);
        TextBar(c, b.left + 14, b.top + 10, 32, i == 3 ? s.Colours[kSkinButtonShadow] : ink);
    }
    y += 36;

    // Check boxes and radio buttons, every frame.
    const TDataSkinButton& bt = *s.Buttons;
    auto marks = [&](const Bitmap& image, int count, int top) {
        if (image.Empty())
            return;
        const int fw = image.Width() / count;
        for (int i = 0; i < count; ++i) {
            const Bitmap piece = CopyRect(image, {i * fw, 0, (i + 1) * fw, image.Height()});
            Draw(c, x + i * (fw + 8), top, piece, true);
        }
    };
    marks(bt.CheckImage, bt.CheckButtonFrame, y);
    marks(bt.RadioImage, bt.RadioButtonFrame, y + 20);
    y += 44;

    // Combo box (the composed picture) in its four frames and a progress bar.
    if (s.ComboButton && s.ComboButton->Style == 2) {
        for (int i = 1; i <= 4; ++i) {
            const Rect cb{x + (i - 1) * 82, y, x + (i - 1) * 82 + 76, y + 21};
            DrawSkinObject(c, cb, *s.ComboButton, i, true);
            TextBar(c, cb.left + 6, cb.top + 8, 30, ink);
        }
    }
    y += 30;
    if (s.Progress && s.ProgressChunk) {
        const Rect bar{x, y, x + 200, y + 14};
        Frame(c, bar, s.Progress.get(), 1);
        Frame(c, {bar.left + 2, bar.top + 2, bar.left + 130, bar.bottom - 2}, s.ProgressChunk.get(), 1);
    }
    if (s.Track && s.ThumbDown) {
        const Rect tr{x + 220, y + 4, x + 340, y + 10};
        Frame(c, tr, s.Track.get(), 1);
        for (int i = 1; i <= 5; ++i) {
            const int fw = s.ThumbDown->Image.Width() / 5;
            Frame(c, {tr.left + 4 + (i - 1) * 22, tr.top - 6, tr.left + 4 + (i - 1) * 22 + fw,
                      tr.top - 6 + s.ThumbDown->Image.Height()},
                  s.ThumbDown.get(), i);
        }
    }

    // A vertical scroll bar at the right edge: arrows hot and pressed, thumb.
    if (s.Scrollbar && s.VertScroll && s.VertScrollThumb) {
        const int w = 17;
        const Rect bar{client.right - w, client.top, client.right, client.bottom - 22};
        Frame(c, {bar.left, bar.top + w, bar.right, bar.bottom - w}, s.VertScroll.get(), 1);
        auto arrow = [&](int frame, int top) {
            const Bitmap piece = CopyRect(s.Scrollbar->Image, {(frame - 1) * w, 0, frame * w, w});
            Draw(c, bar.left, top, piece);
        };
        arrow(9 + 3, bar.top);      // up, hot
        arrow(13 + 1, bar.bottom - w); // down, pressed
        const Rect thumb{bar.left, bar.top + 40, bar.right, bar.top + 100};
        Frame(c, thumb, s.VertScrollThumb.get(), 1);
        const Bitmap grip = CopyRect(s.Scrollbar->Image, {19 * w, 0, 20 * w, w});
        Draw(c, thumb.left, (thumb.top + thumb.bottom - w) / 2, grip);
    }

    // Status bar along the bottom.
    if (s.StatusBarEdges) {
        const Rect bar{client.left, client.bottom - 22, client.right, client.bottom};
        Frame(c, {bar.left, bar.top, bar.left + 160, bar.bottom}, s.StatusBarEdges.get(), 1);
        Frame(c, {bar.left + 160, bar.top, bar.right, bar.bottom}, s.StatusBarEdges.get(), 3);
        TextBar(c, bar.left + 6, bar.top + 9, 70, s.StatusBarEdges->NormalColour2);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: skinsheet IN.skin OUT.bmp\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), {}};
    TSkinObjects skin;
    TFixedSystemInfo system;
    std::string error;
    if (!skin.Load(image, system, error)) {
        std::fprintf(stderr, "skinsheet: %s refused: %s\n", argv[1], error.c_str());
        return 1;
    }
    Bitmap c(760, 560, MakeColour(112, 124, 140));

    const Rect main{12, 12, 472, 392};
    DrawControls(c, DrawWindow(c, main, skin, {true, false, true, 1}), skin);

    // Smaller windows: inactive, maximized with a restore button, and very small.
    DrawWindow(c, {488, 12, 748, 142}, skin, {false, false, true, 1});
    DrawWindow(c, {488, 156, 748, 276}, skin, {true, true, false, 1});
    DrawWindow(c, {488, 290, 608, 340}, skin, {true, false, false, 1});
    DrawWindow(c, {620, 290, 748, 392}, skin, {false, false, false, 1});

    // Caption buttons in every state: normal, pressed, hot, and the inactive look.
    for (int state = 1; state <= 4; ++state) {
        const int left = 12 + (state - 1) * 186;
        DrawWindow(c, {left, 408, left + 176, 470}, skin, {state != 4, false, false, state == 4 ? 1 : state});
    }
    for (int state = 1; state <= 4; ++state) {
        const int left = 12 + (state - 1) * 186;
        DrawWindow(c, {left, 482, left + 176, 548}, skin, {state != 4, true, false, state == 4 ? 1 : state});
    }

    const std::vector<uint8_t> bmp = WriteBmp24(c);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    for (const std::string& p : skin.Problems)
        std::printf("problem: %s\n", p.c_str());
    return out ? 0 : 1;
}
