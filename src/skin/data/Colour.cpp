/*
 * Parses colour texts, resolves system-colour references, mixes and measures colours, and builds
 * gradients for the skin build. TFixedSystemInfo answers system-colour and scrollbar-width
 * questions with fixed values. GradientArray computes a colour sequence or fetches it from a
 * 16-slot cache behind a mutex. GradientLines turns that sequence into one-pixel lines clipped on
 * the stepping axis. FillGradient resolves system colours first, then fills each line into a
 * bitmap.
 */
#include "skin/data/Colour.h"

#include "skin/data/QuickIni.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace skin {

// Only the listed indices get a colour; every other entry of the 31 stays black from the array's
// value-initialisation.
TFixedSystemInfo::TFixedSystemInfo() {
    colours[kScrollbarColour] = MakeColour(200, 200, 200);
    colours[kMenuColour] = MakeColour(240, 240, 240);
    colours[kMenuTextColour] = 0;
    colours[kWindowTextColour] = 0;
    colours[kCaptionTextColour] = 0;
    colours[kHighlightColour] = MakeColour(0, 120, 215);
    colours[kHighlightTextColour] = MakeColour(255, 255, 255);
    colours[kButtonFaceColour] = MakeColour(240, 240, 240);
    colours[kButtonShadowColour] = MakeColour(160, 160, 160);
    colours[kButtonTextColour] = 0;
    colours[kInactiveCaptionTextColour] = MakeColour(55, 55, 55);
    colours[kButtonHighlightColour] = MakeColour(255, 255, 255);
    colours[kDarkShadow3DColour] = MakeColour(105, 105, 105);
}

// Negative indices and those from 31 upward give black instead of reading outside the array.
Colour TFixedSystemInfo::SysColour(int index) const {
    return index >= 0 && index < static_cast<int>(colours.size()) ? colours[index] : 0;
}

Colour ResolveColour(uint32_t value, const TSystemInfo& system) {
    // The system's answer is also cut to 24 bits. A value without the 0xFF top byte just loses
    // that byte, e.g. 0x12345678 becomes 0x345678.
    if ((value >> 24) == 0xFF)
        return system.SysColour(static_cast<int>(value & 0xFF)) & 0xFFFFFF;
    return value & 0xFFFFFF;
}

Colour ParseColour(std::string_view text) {
    text = TrimText(text);
    unsigned numbers[3] = {0, 0, 0};
    int stored = 0;
    // Since each step is reduced modulo 256, "300" yields 44, the same as 300 mod 256.
    unsigned run = 0; // kept modulo 256, so long runs cannot overflow
    bool inRun = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            run = (run * 10 + static_cast<unsigned>(c - '0')) & 0xFF;
            inRun = true;
        } else {
            // A number is stored only when a non-digit ends it, and only the first three count.
            if (inRun && stored < 3)
                numbers[stored++] = run;
            run = 0;
            inRun = false;
        }
    }
    // Only the third number may end the text.
    if (inRun && stored == 2)
        numbers[stored++] = run;
    return MakeColour(numbers[0], numbers[1], numbers[2]);
}

Colour Blend(Colour a, Colour b, int p) {
    // s selects the scale. p = 50 means 50% of a, and p = 150 means 15% of a. Rounding comes from
    // adding s/2, and the clamp keeps p outside 0..s in byte range.
    const int s = p < 100 ? 100 : 1000;
    auto mix = [&](unsigned ca, unsigned cb) {
        // Example: p = 150, a channel 128, b channel 255 gives (255*850 + 128*150 + 500) / 1000 =
        // 236.
        const int v = (static_cast<int>(cb) * (s - p) + static_cast<int>(ca) * p + s / 2) / s;
        return static_cast<unsigned>(std::clamp(v, 0, 255));
    };
    return MakeColour(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)),
                      mix(BlueOf(a), BlueOf(b)));
}

int Saturation(Colour c) {
    const int r = static_cast<int>(RedOf(c)), g = static_cast<int>(GreenOf(c)),
              b = static_cast<int>(BlueOf(c));
    // This branch also shields the division below from mx = 0, since any colour reaching it has a
    // channel of at least 160.
    if (r < 160 && g < 160 && b < 160)
        return 200;
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    // Example: (200, 100, 100) gives 100 / 200 * 255 = 127.5, which rounds to 128.
    return static_cast<int>(std::lround(static_cast<double>(mx - mn) / mx * 255.0));
}

namespace {

// The tool-bar picture is rebuilt on every skin load and the painters ask
// for the same gradients over and over.
class GradientCache {
public:
    // A hit returns a copy of the stored vector. A miss overwrites the slot at next_ in
    // round-robin order, so the 17th distinct request replaces the first one written. The lock is
    // held while computing, so concurrent callers cannot both fill slots.
    std::vector<Colour> Get(int n, Colour from, Colour to) {
        std::lock_guard lock(mutex_);
        for (int i = kSlots - 1; i >= 0; --i) {
            const Slot& s = slots_[i];
            if (s.used && s.n == n && s.from == from && s.to == to)
                return s.colours;
        }
        Slot& s = slots_[next_];
        next_ = (next_ + 1) % kSlots;
        s = {true, n, from, to, Compute(n, from, to)};
        return s.colours;
    }

private:
    static std::vector<Colour> Compute(int n, Colour from, Colour to) {
        // An n of zero or below gives an empty vector and an empty cache entry.
        std::vector<Colour> out(static_cast<size_t>(std::max(n, 0)));
        auto channel = [&](unsigned f, unsigned t, int k) {
            const int d = static_cast<int>(t) - static_cast<int>(f);
            if (n == 1)
                return static_cast<unsigned>(static_cast<int>(f) + d / 2);
            // Division rounds toward zero, as the integer arithmetic it mirrors.
            return static_cast<unsigned>(static_cast<int>(f) + (d * k + (n - 1) / 2) / (n - 1));
        };
        for (int k = 0; k < n; ++k)
            out[k] = MakeColour(channel(RedOf(from), RedOf(to), k),
                                channel(GreenOf(from), GreenOf(to), k),
                                channel(BlueOf(from), BlueOf(to), k));
        return out;
    }

    static constexpr int kSlots = 16;
    struct Slot {
        // used separates an unfilled slot from a genuine entry with n = 0 and black ends.
        bool used = false;
        int n = 0;
        Colour from = 0, to = 0;
        std::vector<Colour> colours;
    };
    Slot slots_[kSlots];
    int next_ = 0;
    std::mutex mutex_;
};

} // namespace

std::vector<Colour> GradientArray(int n, Colour from, Colour to) {
    static GradientCache cache;
    // The top byte is dropped before lookup, so system-colour references must already be resolved
    // here, as FillGradient does.
    return cache.Get(n, from & 0xFFFFFF, to & 0xFFFFFF);
}

std::vector<GradientLine> GradientLines(Rect rect, bool vertical, Colour from, Colour to,
                                        Rect clip) {
    // The rectangle's height counts rows when vertical; otherwise its width counts columns.
    const int n = vertical ? rect.Height() : rect.Width();
    if (n <= 0)
        return {};
    const std::vector<Colour> colours = GradientArray(n, from, to);
    std::vector<GradientLine> lines;
    lines.reserve(static_cast<size_t>(n));
    // Colour k stays tied to line k, so clipping does not shift the gradient. Example: rect top
    // 10, height 5, clip top 12 gives rows 12–14 with colours 2–4. The other axis is not clipped
    // here.
    for (int k = 0; k < n; ++k) {
        Rect line = rect;
        if (vertical) {
            line.top = rect.top + k;
            line.bottom = line.top + 1;
            if (line.top < clip.top || line.top >= clip.bottom)
                continue;
        } else {
            line.left = rect.left + k;
            line.right = line.left + 1;
            if (line.left < clip.left || line.left >= clip.right)
                continue;
        }
        lines.push_back({line, colours[static_cast<size_t>(k)]});
    }
    return lines;
}

void FillGradient(Bitmap& target, Rect rect, Colour from, bool vertical, Colour to,
                  const TSystemInfo& system) {
    if (rect.Empty())
        return;
    // The arithmetic works on red, green and blue, so a system colour's index
    // must not be taken for channels.
    const Rect clip{0, 0, target.Width(), target.Height()};
    for (const GradientLine& l : GradientLines(rect, vertical, ResolveColour(from, system),
                                               ResolveColour(to, system), clip))
        target.FillRect(l.line, l.colour);
}

} // namespace skin
