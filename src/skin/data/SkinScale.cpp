/*
 * Rescales a built skin to another DPI. ScaleSkinPicture cuts a picture into a grid of cells along
 * frame boundaries and each frame's margins. ResampleCell then resizes each cell on its own, so
 * margins keep their look while middles stretch. Resampling averages covered pixels by area and
 * treats kKeyColour as transparent. Scaler applies this per kind of object, and ScaledSkinObjects
 * assembles a new TSkinObjects from an existing one.
 */
#include "skin/data/SkinScale.h"

#include "skin/data/SkinObjectSet.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace skin {

// Rounds value × dpi / kBaseDpi half away from zero, in 64 bits: with an even kBaseDpi and a dpi
// of three halves of it, 3 gives 4.5 and becomes 5, and -3 becomes -5.
int ScaleLength(int value, int dpi) {
    const int64_t product = int64_t{value} * dpi;
    const int64_t half = kBaseDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kBaseDpi
                                         : -((-product + half) / kBaseDpi));
}

namespace {

// One piece of an axis: `from` source pixels become `to` target pixels.
struct Span {
    int from = 0, to = 0;
};

// For each target pixel of a span, the source pixels it covers and by how
// much, in units where one source pixel weighs `to` and one target pixel `from`.
struct Cover {
    int source = 0;
    int weight = 0;
};

// The weights of each target pixel add up to from. With from 3 and to 2, pixel 0 takes source 0
// with weight 2 and source 1 with weight 1, and pixel 1 takes source 1 with weight 1 and source 2
// with weight 2.
std::vector<std::vector<Cover>> Coverage(int from, int to) {
    std::vector<std::vector<Cover>> out(static_cast<size_t>(to));
    for (int t = 0; t < to; ++t) {
        // Target pixel t spans [t*from, (t+1)*from) in units of 1/to source pixels.
        const int64_t begin = int64_t{t} * from, end = begin + from;
        // Starts at the source pixel holding begin and stops once a source pixel starts at or past
        // end.
        for (int64_t s = begin / to; s * to < end; ++s) {
            const int64_t lo = std::max(begin, s * to), hi = std::min(end, (s + 1) * to);
            if (hi > lo)
                out[static_cast<size_t>(t)].push_back(
                    {static_cast<int>(s), static_cast<int>(hi - lo)});
        }
    }
    return out;
}

// Resamples the source cell at (sx, sy) sized xs.from x ys.from into the
// target cell at (tx, ty) sized xs.to x ys.to.
void ResampleCell(const Bitmap& source, int sx, int sy, Span xs, Span ys, Bitmap& target, int tx,
                  int ty) {
    // An empty cell draws nothing and leaves the target's pixels as they were.
    if (xs.from <= 0 || ys.from <= 0 || xs.to <= 0 || ys.to <= 0)
        return;
    // Taken only when both axes grow by whole factors or keep their size, since a smaller non-zero
    // to is never a multiple of from; key pixels are repeated like any other.
    if (xs.to % xs.from == 0 && ys.to % ys.from == 0) {
        // Whole multiples: each pixel repeated, nothing mixed.
        const int fx = xs.to / xs.from, fy = ys.to / ys.from;
        for (int y = 0; y < ys.to; ++y) {
            // Rows are indexed without bounds checks, so callers must keep both cells inside their
            // bitmaps.
            const Colour* in = source.Row(sy + y / fy) + sx;
            Colour* out = target.Row(ty + y) + tx;
            for (int x = 0; x < xs.to; ++x)
                out[x] = in[x / fx];
        }
        return;
    }
    const auto across = Coverage(xs.from, xs.to), down = Coverage(ys.from, ys.to);
    // The cover weights of each target pixel sum to whole, since the x weights add to xs.from and
    // the y weights to ys.from.
    const int64_t whole = int64_t{xs.from} * ys.from;
    for (int y = 0; y < ys.to; ++y) {
        Colour* out = target.Row(ty + y) + tx;
        for (int x = 0; x < xs.to; ++x) {
            int64_t key = 0, weight = 0, r = 0, g = 0, b = 0;
            for (const Cover& cy : down[static_cast<size_t>(y)]) {
                const Colour* in = source.Row(sy + cy.source) + sx;
                for (const Cover& cx : across[static_cast<size_t>(x)]) {
                    const int64_t w = int64_t{cx.weight} * cy.weight;
                    const Colour c = in[cx.source];
                    if (c == kKeyColour) {
                        key += w;
                    } else {
                        weight += w;
                        r += w * RedOf(c);
                        g += w * GreenOf(c);
                        b += w * BlueOf(c);
                    }
                }
            }
            // Key pixels covering more than half the area, or all of it, make the pixel key
            // colour; at exactly half the opaque average wins.
            if (key * 2 > whole || weight == 0) {
                out[x] = kKeyColour;
                continue;
            }
            // Each channel is the weighted mean of the opaque pixels, rounded to nearest.
            Colour c = MakeColour(static_cast<unsigned>((r + weight / 2) / weight),
                                  static_cast<unsigned>((g + weight / 2) / weight),
                                  static_cast<unsigned>((b + weight / 2) / weight));
            // A mix of opaque colours stays opaque.
            out[x] = c == kKeyColour ? MakeColour(0xFE, 0, 0xFF) : c;
        }
    }
}

// The spans of one axis: `frames` equal frames (the rest dropped), each cut
// at its two margins when they fit.
std::vector<Span> AxisSpans(int length, int frames, int lead, int trail, int dpi) {
    std::vector<Span> spans;
    // A frame count below 1 counts as one. Pixels past frames × frame are dropped: 31 columns in 3
    // frames give frames of 10 and leave one out.
    frames = std::max(frames, 1);
    const int frame = length / frames;
    // A picture shorter than its frame count has no spans; ScaleSkinPicture then resizes it whole.
    if (frame <= 0)
        return spans;
    const int scaledFrame = std::max(ScaleLength(frame, dpi), 1);
    // Margins stay apart only when both are non-negative, at least one is positive and together
    // they fit in a frame. With length 30, 3 frames, lead 2, trail 3 and twice kBaseDpi, each
    // frame gives 2→4, 5→10 and 3→6.
    const bool cut = lead >= 0 && trail >= 0 && lead + trail <= frame && lead + trail > 0;
    int scaledLead = cut ? ScaleLength(lead, dpi) : 0;
    int scaledTrail = cut ? ScaleLength(trail, dpi) : 0;
    // For example, a frame of 2 with lead 1 and trail 1 at 1.5 times kBaseDpi scales to 3, 2 and
    // 2, so the trail drops to 1 and the middle to 0.
    if (scaledLead + scaledTrail > scaledFrame) // rounding at a tiny frame
        scaledTrail = scaledFrame - scaledLead;
    for (int i = 0; i < frames; ++i) {
        if (!cut) {
            spans.push_back({frame, scaledFrame});
            continue;
        }
        spans.push_back({lead, scaledLead});
        spans.push_back({frame - lead - trail, scaledFrame - scaledLead - scaledTrail});
        spans.push_back({trail, scaledTrail});
    }
    return spans;
}

// Sums the target sizes when target is true, else the source sizes.
int Total(const std::vector<Span>& spans, bool target) {
    int n = 0;
    for (const Span& s : spans)
        n += target ? s.to : s.from;
    return n;
}

} // namespace

// Resizes the whole picture as one cell; an empty source or a non-positive size gives an empty
// bitmap.
Bitmap ResampleBitmap(const Bitmap& source, int width, int height) {
    if (source.Empty() || width <= 0 || height <= 0)
        return {};
    Bitmap out(width, height, kKeyColour);
    ResampleCell(source, 0, 0, {source.Width(), width}, {source.Height(), height}, out, 0, 0);
    return out;
}

Bitmap ScaleSkinPicture(const Bitmap& source, const PictureLayout& layout, int dpi) {
    // At the base DPI the picture comes back as it is.
    if (source.Empty() || dpi == kBaseDpi)
        return source;
    // Stacked frames run down the vertical axis and side-by-side ones across; left and right
    // margins always cut columns, top and bottom rows.
    const int framesAcross = layout.stacked ? 1 : layout.frames;
    const int framesDown = layout.stacked ? layout.frames : 1;
    const auto xs = AxisSpans(source.Width(), framesAcross, layout.left, layout.right, dpi);
    const auto ys = AxisSpans(source.Height(), framesDown, layout.top, layout.bottom, dpi);
    // Resizes the whole picture, at least 1×1, when an axis has no spans.
    if (xs.empty() || ys.empty())
        return ResampleBitmap(source, std::max(ScaleLength(source.Width(), dpi), 1),
                              std::max(ScaleLength(source.Height(), dpi), 1));
    // Prefilled with key colour. Each axis is frames × scaled frame size, so remainder pixels
    // dropped by AxisSpans do not appear.
    Bitmap out(Total(xs, true), Total(ys, true), kKeyColour);
    int sy = 0, ty = 0;
    // Source and target offsets advance separately by each span's own sizes.
    for (const Span& y : ys) {
        int sx = 0, tx = 0;
        for (const Span& x : xs) {
            ResampleCell(source, sx, sy, x, y, out, tx, ty);
            sx += x.from;
            tx += x.to;
        }
        sy += y.from;
        ty += y.to;
    }
    return out;
}

namespace {

class Scaler {
public:
    explicit Scaler(int dpi) : dpi_(dpi) {}

    int Length(int value) const { return ScaleLength(value, dpi_); }

    // The fields every object has; pictures and margins are scaled by the
    // caller, which knows what the margins mean for the object.
    void CopyBase(TDataSkinObject& to, const TDataSkinObject& from) const {
        to.LeftWidth = from.LeftWidth;
        to.TopHeight = from.TopHeight;
        to.RightWidth = from.RightWidth;
        to.BottomHeight = from.BottomHeight;
        to.Image = from.Image;
        to.Trans = from.Trans;
        to.Tile = from.Tile;
        to.Frame = from.Frame;
        to.Style = from.Style;
        to.NormalColour = from.NormalColour;
        to.MouseOverColour = from.MouseOverColour;
        to.PressedColour = from.PressedColour;
        to.NormalColour2 = from.NormalColour2;
        to.MouseOverColour2 = from.MouseOverColour2;
        to.PressedColour2 = from.PressedColour2;
    }

    // A picture object: frames side by side (or stacked) with pixel margins.
    void ScaleFramed(TDataSkinObject& o, bool stacked) const {
        const PictureLayout layout{o.FrameCount(), stacked,      o.LeftWidth,
                                   o.TopHeight,    o.RightWidth, o.BottomHeight};
        o.Image = ScaleSkinPicture(o.Image, layout, dpi_);
        ScaleMargins(o);
    }

    void ScaleMargins(TDataSkinObject& o) const {
        o.LeftWidth = Length(o.LeftWidth);
        o.TopHeight = Length(o.TopHeight);
        o.RightWidth = Length(o.RightWidth);
        o.BottomHeight = Length(o.BottomHeight);
    }

    // Whole frames side by side with no margins; a frame count below 1 counts as one.
    Bitmap Frames(const Bitmap& picture, int frames) const {
        return ScaleSkinPicture(picture, {std::max(frames, 1), false, 0, 0, 0, 0}, dpi_);
    }

    // A null source gives a null result, so absent objects stay absent.
    template <typename T> std::unique_ptr<T> Plain(const std::unique_ptr<T>& from) const {
        if (!from)
            return nullptr;
        auto to = std::make_unique<T>(from->IDName);
        CopyBase(*to, *from);
        ScaleFramed(*to, false);
        return to;
    }

    std::unique_ptr<TDataSkinBorder> Border(const std::unique_ptr<TDataSkinBorder>& from,
                                            bool stacked = false) const {
        if (!from)
            return nullptr;
        auto to = std::make_unique<TDataSkinBorder>(from->IDName);
        CopyBase(*to, *from);
        // The second picture has the first one's frames (a mirrored copy,
        // a tab border) or is a glyph strip of its own.
        const PictureLayout layout{from->FrameCount(), stacked,          from->LeftWidth,
                                   from->TopHeight,    from->RightWidth, from->BottomHeight};
        // Image2 takes Image's margins and frames only when it has exactly Image's size; any other
        // shape is scaled as a plain strip of Image's frame count.
        const bool sameShape = from->Image2.Width() == from->Image.Width() &&
                               from->Image2.Height() == from->Image.Height();
        to->Image2 = sameShape ? ScaleSkinPicture(from->Image2, layout, dpi_)
                               : Frames(from->Image2, from->FrameCount());
        ScaleFramed(*to, stacked);
        return to;
    }

private:
    int dpi_;
};

} // namespace

TSkinObjects ScaledSkinObjects(const TSkinObjects& s, int dpi) {
    const Scaler scale(dpi);
    // The default borders are replaced below, becoming null if the source's are; Buttons and Title
    // keep their defaults when the source lacks them.
    TSkinObjects out;
    out.SkinName = s.SkinName;
    out.Colours = s.Colours;
    out.ColourGiven = s.ColourGiven;
    out.ExtraColours = s.ExtraColours;
    out.CustomColours = s.CustomColours;
    out.Problems = s.Problems;
    out.DecodedPixels = s.DecodedPixels;
    // Setting the private loaded_ relies on this function being a friend of TSkinObjects.
    out.loaded_ = s.loaded_;

    // The caption spans the top part's rows; the sides run top to bottom.
    out.Left = scale.Border(s.Left);
    out.Right = scale.Border(s.Right);
    out.Top = scale.Border(s.Top, true);
    out.Bottom = scale.Border(s.Bottom, true);

    if (s.Buttons) {
        out.Buttons = std::make_unique<TDataSkinButton>(s.Buttons->IDName);
        TDataSkinButton& b = *out.Buttons;
        scale.CopyBase(b, *s.Buttons);
        scale.ScaleFramed(b, false);
        // The check and radio strips keep their frame counts, which set how their pictures are cut
        // when scaled.
        b.CheckButtonFrame = s.Buttons->CheckButtonFrame;
        b.RadioButtonFrame = s.Buttons->RadioButtonFrame;
        b.CheckImage = scale.Frames(s.Buttons->CheckImage, b.CheckButtonFrame);
        b.RadioImage = scale.Frames(s.Buttons->RadioImage, b.RadioButtonFrame);
        b.NormalColour2Given = s.Buttons->NormalColour2Given;
        b.MouseOverColour2Given = s.Buttons->MouseOverColour2Given;
        b.PressedColour2Given = s.Buttons->PressedColour2Given;
    }
    if (s.Title) {
        // Its margins are the title text's shifts and clip, in pixels.
        out.Title = std::make_unique<TDataSkinTitle>(s.Title->IDName);
        TDataSkinTitle& t = *out.Title;
        scale.CopyBase(t, *s.Title);
        // The text background: frames stacked, its ends kept apart.
        t.Image = ScaleSkinPicture(
            s.Title->Image,
            {s.Title->FrameCount(), true, s.Title->TXTBackleft, 0, s.Title->TXTBackRight, 0}, dpi);
        // Scaled after the picture, whose layout uses TXTBackleft and TXTBackRight instead of
        // these margins.
        scale.ScaleMargins(t);
        t.TextAlignment = s.Title->TextAlignment;
        t.Textbackground = s.Title->Textbackground;
        t.FontHeight = scale.Length(s.Title->FontHeight);
        t.TXTBackleft = scale.Length(s.Title->TXTBackleft);
        t.TXTBackRight = scale.Length(s.Title->TXTBackRight);
        t.ActiveText = s.Title->ActiveText;
        t.InActiveText = s.Title->InActiveText;
    }
    if (s.MenuBar) {
        // Its margins are tile switches, not pixels; its frames are stacked.
        out.MenuBar = std::make_unique<TDataSkinObject>(s.MenuBar->IDName);
        // CopyBase leaves the margins unscaled, and the picture is cut only into whole stacked
        // frames.
        scale.CopyBase(*out.MenuBar, *s.MenuBar);
        out.MenuBar->Image =
            ScaleSkinPicture(s.MenuBar->Image, {s.MenuBar->FrameCount(), true, 0, 0, 0, 0}, dpi);
    }
    if (s.GroupBox) {
        out.GroupBox = std::make_unique<TDataSkinBoxLabel>(s.GroupBox->IDName);
        TDataSkinBoxLabel& g = *out.GroupBox;
        scale.CopyBase(g, *s.GroupBox);
        scale.ScaleFramed(g, false);
        g.BackgroundLeftShift = scale.Length(s.GroupBox->BackgroundLeftShift);
        g.BackgroundRightShift = scale.Length(s.GroupBox->BackgroundRightShift);
        g.BackgroundAlignment = s.GroupBox->BackgroundAlignment;
    }

    out.Progress = scale.Border(s.Progress);
    out.Tabs = scale.Border(s.Tabs);
    out.ComboButton = scale.Border(s.ComboButton);
    out.UpDownHorz = scale.Border(s.UpDownHorz);
    out.UpDownVert = scale.Border(s.UpDownVert);

    // Each listed member is a unique_ptr<TDataSkinObject>, scaled as side-by-side frames with
    // pixel margins; null sources stay null.
    for (auto member : {&TSkinObjects::Toolbar,         &TSkinObjects::ComboxArrow,
                        &TSkinObjects::Track,           &TSkinObjects::TrackVert,
                        &TSkinObjects::ProgressChunk,   &TSkinObjects::GroupBoxEdge,
                        &TSkinObjects::StatusBarEdges,  &TSkinObjects::TabPane,
                        &TSkinObjects::ToolBars,        &TSkinObjects::SunkEdge,
                        &TSkinObjects::ExtraImages,     &TSkinObjects::Headerbar,
                        &TSkinObjects::MenuItem,        &TSkinObjects::MenuBackground,
                        &TSkinObjects::Scrollbar,       &TSkinObjects::HorzScroll,
                        &TSkinObjects::VertScroll,      &TSkinObjects::HorzScrollThumb,
                        &TSkinObjects::VertScrollThumb, &TSkinObjects::ThumbHorz,
                        &TSkinObjects::ThumbVert,       &TSkinObjects::ThumbLeft,
                        &TSkinObjects::ThumbRight,      &TSkinObjects::ThumbUp,
                        &TSkinObjects::ThumbDown})
        out.*member = scale.Plain(s.*member);

    for (const auto& from : s.CaptionButtons) {
        auto to = std::make_unique<TDataSkinSysButton>(from->IDName);
        scale.CopyBase(*to, *from);
        // Only whole frames are scaled and the margins keep their unscaled values, while the
        // position offsets are scaled.
        to->Image = scale.Frames(from->Image, from->FrameCount());
        to->Action = from->Action;
        to->Align = from->Align;
        to->Xcoord = scale.Length(from->Xcoord);
        to->Ycoord = scale.Length(from->Ycoord);
        to->CombineOp = from->CombineOp;
        to->Visibility = from->Visibility;
        to->Visibility1 = from->Visibility1;
        out.CaptionButtons.push_back(std::move(to));
    }
    return out;
}

} // namespace skin
