/*
 * Holds a font's description and builds its GDI font lazily. Each setter stores a value only when
 * it differs. A change that affects the GDI font goes through Changed, which drops the cached
 * handle and calls OnChange, so the next Handle() builds a new font from the fields. A colour
 * change only calls OnChange, because the colour is not part of the GDI font and the handle can
 * stay.
 */
#include "ui/Font.h"

#include "ui/Properties.h"

TFont::TFont() = default;

void TFont::GetProperties(TPropList& props) {
    props.Text(L"Name", [this] { return name_; }, [this](const std::wstring& v) { SetName(v); });
    props.Ordinal(L"Height", [this] { return static_cast<long>(height_); },
                  [this](long v) { SetHeight(static_cast<int>(v)); });
    props.Ordinal(L"Color", [this] { return static_cast<long>(color_); },
                  [this](long v) { SetColor(static_cast<TColor>(v)); });
}

void TFont::SetName(const std::wstring& name) {
    if (name_ != name) {
        name_ = name;
        Changed();
    }
}

void TFont::SetHeight(int height) {
    if (height_ != height) {
        height_ = height;
        Changed();
    }
}

void TFont::SetBold(bool bold) {
    if (bold_ != bold) {
        bold_ = bold;
        Changed();
    }
}

void TFont::SetUnderline(bool underline) {
    if (underline_ != underline) {
        underline_ = underline;
        Changed();
    }
}

void TFont::SetColor(TColor color) {
    if (color_ != color) {
        color_ = color;
        if (OnChange)
            OnChange();
    }
}

void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    bold_ = other.bold_;
    underline_ = other.underline_;
    color_ = other.color_;
    // Always notifies the owner, even when every field was already equal.
    Changed();
}

HFONT TFont::Handle() const {
    if (!handle_) {
        LOGFONTW lf{};
        lf.lfHeight = height_;
        lf.lfWeight = bold_ ? FW_BOLD : FW_NORMAL;
        lf.lfUnderline = underline_ ? TRUE : FALSE;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        // A face name longer than LF_FACESIZE - 1 characters is truncated; lstrcpynW always writes
        // a terminator.
        lstrcpynW(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
        // If CreateFontIndirectW fails, handle_ stays null and the next call tries again.
        handle_.reset(CreateFontIndirectW(&lf));
    }
    return handle_.get();
}

void TFont::Changed() {
    // The control re-sends WM_SETFONT before the old font goes.
    ui::FontHandle old = std::move(handle_);
    if (OnChange)
        OnChange();
}
