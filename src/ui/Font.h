// TFont: a control's font; creates its GDI font on demand.
#pragma once

#include <functional>
#include <string>

#include "ui/Handles.h"
#include "ui/Types.h"

class TFont : public TObject {
public:
    TFont();
    std::wstring ClassName() const override { return L"TFont"; }
    void GetProperties(TPropList& props) override;

    const std::wstring& Name() const { return name_; }
    void SetName(const std::wstring& name);
    // Negative: character height in pixels (-11 is 8 points at 96 DPI).
    int Height() const { return height_; }
    void SetHeight(int height);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    bool Underline() const { return underline_; }
    void SetUnderline(bool underline);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    void Assign(const TFont& other);

    HFONT Handle() const; // owned by the font
    std::function<void()> OnChange;

private:
    void Changed();
    std::wstring name_ = L"Tahoma";
    int height_ = -11;
    bool bold_ = false;
    bool underline_ = false;
    TColor color_ = clWindowText;
    mutable ui::FontHandle handle_;
};
