// skinsheet: draws a skin's windows and controls in every state with the
// engine's own portable drawing code and frame rules, so the look can be
// judged as a whole. Text is shown as bars in its colour.
//
// Usage: skinsheet IN.skin OUT.bmp
#include "skin/data/BitmapOps.h"
#include "skin/data/BmpFile.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/rules/CaptionButtons.h"
#include "skin/rules/FrameMetrics.h"
#include "skin/rules/TitleLayout.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace skin;

namespace {

void DrawBorderPart(Bitmap& c, Rect dst, const TSkinObjects& s, BorderSide side, bool active) {
    if (dst.Empty())
        return;
    const TDataSkinBorder& part = BorderPart(s, side);
    // Transparent parts: what is magenta lies outside the window region.
    Draw(c, dst.left, dst.top, RenderBorderPart(part, side, dst.Width(), dst.Height(), active),
         part.Trans == 1);
}

// Text stand-in: a bar as high as a small font's x-height.
void TextBar(Bitmap& c, int x, int y, int w, Colour colour) {
    c.FillRect({x, y, x + w, y + 5}, colour);
}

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
    const FrameWindow w{.width = r.Width(),
                        .height = r.Height(),
                        .active = look.active,
                        .show = look.maximized ? ShowState::Maximized : ShowState::Normal,
                        .menuBarHeight = look.menu && s.MenuBar ? 20 : 0};
    const FrameMetrics m = FrameMetricsOf(s, w);

    Rect client{r.left + m.left, r.top + m.title, r.right - m.right, r.bottom - m.bottom};
    c.FillRect(client, s.Colours[kSkinButtonFace]);
    // The sides start below the caption here: on screen the caption covers
    // them and the window region cuts its transparent corners away.
    DrawBorderPart(c, {r.left, r.top + m.title, r.left + m.left, r.bottom}, s, BorderSide::Left,
                   look.active);
    DrawBorderPart(c, {r.right - m.right, r.top + m.title, r.right, r.bottom}, s, BorderSide::Right,
                   look.active);
    DrawBorderPart(c, {r.left + m.left, r.bottom - m.bottom, r.right - m.right, r.bottom}, s,
                   BorderSide::Bottom, look.active);
    DrawBorderPart(c, {r.left, r.top, r.right, r.top + m.title}, s, BorderSide::Top, look.active);

    // The title as a bar 90 wide in the x-height band of a 10 pixel font.
    const TitleLayout title = LayoutTitle(*s.Title, w, m, RightButtonRoom(s, w), 90, 10);
    const Colour titleText = s.Colours[look.active ? kSkinTitleTextActive : kSkinTitleTextNoActive];
    if (title.text.Width() > 10)
        TextBar(c, r.left + title.text.left, r.top + title.text.top + 3, title.text.Width(),
                titleText);

    for (const auto& b : s.CaptionButtons) {
        if (!DrawnInCaption(*b) || !CaptionButtonShown(*b, w))
            continue;
        const Rect at = CaptionButtonRect(*b, s, w, m, title.text);
        if (at.Empty())
            continue;
        // The normal state is drawn with the caption; others as repainted alone.
        const bool enabled = CaptionButtonEnabled(*b, w);
        const int frame =
            look.buttonState == kButtonNormal
                ? ComposedButtonFrame(*b, look.active, enabled)
                : AloneButtonFrame(*b, static_cast<ButtonState>(look.buttonState), enabled);
        Draw(c, r.left + at.left, r.top + at.top, CaptionButtonPicture(*b, frame), true);
    }

    if (look.menu && s.MenuBar) {
        const Rect band{client.left, client.top, client.right, client.top + m.menuBar};
        const Bitmap bar = RenderNineSlice(band.Width(), band.Height(), s.MenuBar->Image,
                                           {s.MenuBar->LeftWidth, 0, s.MenuBar->RightWidth, 0},
                                           true, false, 2, look.active ? 1 : 2);
        Draw(c, band.left, band.top, bar);
        int x = band.left + s.MenuBar->LeftWidth + 4;
        for (int i = 0; i < 4; ++i) {
            const int item = 22 + 6 * (i % 2);
            if (i == 1) // a hot item
                c.FillRect({x, band.top, x + item + 10, band.bottom - 1},
                           s.Colours[kSkinButtonHilight]);
            TextBar(c, x + 5, band.top + 8, item, s.Colours[kSkinMenuBarText]);
            x += item + 10;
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
        Frame(c, {bar.left + 2, bar.top + 2, bar.left + 130, bar.bottom - 2}, s.ProgressChunk.get(),
              1);
    }
    if (s.Track && s.ThumbDown) {
        const Rect tr{x + 220, y + 4, x + 340, y + 10};
        Frame(c, tr, s.Track.get(), 1);
        for (int i = 1; i <= 5; ++i) {
            const int fw = s.ThumbDown->Image.Width() / 5;
            Frame(c,
                  {tr.left + 4 + (i - 1) * 22, tr.top - 6, tr.left + 4 + (i - 1) * 22 + fw,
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
        arrow(9 + 3, bar.top);         // up, hot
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
        DrawWindow(c, {left, 408, left + 176, 470}, skin,
                   {state != 4, false, false, state == 4 ? 1 : state});
    }
    for (int state = 1; state <= 4; ++state) {
        const int left = 12 + (state - 1) * 186;
        DrawWindow(c, {left, 482, left + 176, 548}, skin,
                   {state != 4, true, false, state == 4 ? 1 : state});
    }

    const std::vector<uint8_t> bmp = WriteBmp24(c);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    for (const std::string& p : skin.Problems)
        std::printf("problem: %s\n", p.c_str());
    return out ? 0 : 1;
}
