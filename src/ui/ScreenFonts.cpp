// The menu and caption fonts of TScreen.
#include "ui/Application.h"

#include <cstddef>

namespace {

// Takes only face, height, weight and underline. Bold means a weight of at least FW_BOLD (700), so
// a semibold 600 counts as not bold, and italic is not copied.
void AssignLogFont(TFont& font, const LOGFONTW& lf) {
    font.SetName(lf.lfFaceName);
    font.SetHeight(lf.lfHeight);
    font.SetBold(lf.lfWeight >= FW_BOLD);
    font.SetUnderline(lf.lfUnderline != 0);
}

} // namespace

TScreen::TScreen() = default;
TScreen::~TScreen() = default;

// Both fonts are created and filled by the first request for either one.
TFont& TScreen::MenuFont() {
    if (!menuFont_)
        RefreshFonts();
    return *menuFont_;
}

TFont& TScreen::CaptionFont() {
    if (!captionFont_)
        RefreshFonts();
    return *captionFont_;
}

void TScreen::RefreshFonts() {
    if (!menuFont_)
        menuFont_ = std::make_unique<TFont>();
    if (!captionFont_)
        captionFont_ = std::make_unique<TFont>();
    // The size without the padded border width, which older systems refuse.
    NONCLIENTMETRICSW metrics{};
    // The size stops before iPaddedBorderWidth, so that field is neither sent nor filled. If the
    // call fails, the fonts keep whatever values they already had.
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        AssignLogFont(*menuFont_, metrics.lfMenuFont);
        AssignLogFont(*captionFont_, metrics.lfCaptionFont);
    }
}
