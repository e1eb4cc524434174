// skintool preview: draws sample window frames and buttons with the portable
// drawing code, so a skin can be judged before the window painters exist.
#include "PixelFont.h"
#include "SampleWindow.h"
#include "Tool.h"

#include "skin/data/BmpFile.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjectSet.h"

#include <cstdio>

namespace skintool {

using namespace skin;

int Preview(const fs::path& in, const fs::path& out) {
    TSkinObjects skin;
    TFixedSystemInfo system;
    std::string error;
    if (!skin.Load(ReadFile(in), system, error)) {
        std::fprintf(stderr, "skintool: %s refused: %s\n", in.string().c_str(), error.c_str());
        return 1;
    }
    const Colour background = MakeColour(58, 110, 165);
    Bitmap canvas(640, 360, background);
    const std::string name = skin.SkinName.empty() ? "Quillsum" : skin.SkinName;
    // A normal window shows maximize, a maximized one restore.
    DrawSampleWindow(canvas, 10, 10, skin, {.width = 360, .height = 240}, name);
    DrawSampleWindow(canvas, 390, 10, skin,
                     {.width = 240, .height = 140, .show = ShowState::Maximized}, "Maximized");

    // Buttons in their five frames: 1 normal, 2 pressed, 3 disabled, 4 hot,
    // 5 focused or default.
    canvas.FillRect({10, 262, 630, 350}, skin.Colours[kSkinButtonFace]);
    const TDataSkinButton& b = *skin.Buttons;
    for (int i = 1; i <= 5; ++i) {
        const Rect r{10 + (i - 1) * 124 + 6, 280, 10 + i * 124 - 6, 306};
        if (!b.Image.Empty())
            DrawSkinObject(canvas, r, b, i);
        DrawText(canvas, r.left + 8, r.top + 8, "Button " + std::to_string(i),
                 skin.Colours[kSkinButtonText], r.right);
    }
    WriteFile(out, WriteBmp24(canvas));
    for (const std::string& p : skin.Problems)
        std::printf("problem: %s\n", p.c_str());
    return 0;
}

} // namespace skintool
