// Standard controls over the system's STATIC, EDIT, BUTTON and COMBOBOX classes,
// and the multi-line text box of our own.
#pragma once

#include <string>
#include <vector>

#include "ui/Control.h"

// Text label (STATIC); its background is the parent's colour.
class TLabel : public TWinControl {
public:
    explicit TLabel(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TLabel"; }
    void GetProperties(TPropList& props) override;
    // Sizes the label to its text (on by default, as for a designed label).
    bool AutoSize = true;
    void SetText(const std::wstring& text) override;
    // An auto-sized label measures its text in the scaled font.
    void ChangeScale(int m, int d) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle() override;
    void WndProc(TMessage& msg) override;
    LRESULT ColorMessage(HDC dc) override;
    void FontChanged() override;

private:
    void AdjustSize();
};

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    void GetProperties(TPropList& props) override;
    TNotifyEvent OnChange;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    void SelectAll();

protected:
    void CreateWindowHandle() override;
    void WndProc(TMessage& msg) override;
    bool readOnly_ = false;
};

// One-line text box.
class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TEdit"; }

protected:
    void CreateParams(TCreateParams& params) override;
};

class TMemo;

// Line access of a memo; each added line ends with a line break.
class TMemoLines {
public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}
    void Clear();
    // Appends at the end without rewriting the text: costs the same for the
    // 50,000th line as for the first.
    void Add(const std::wstring& line);
    // Adds like Add but leaves the box's picture, scroll bars included, as
    // it was until Repaint: a long run of additions costs one repaint
    // instead of one each. A box with the focus or the mouse captured is
    // updated as by Add.
    void AddQuietly(const std::wstring& line);
    // Repaints the box, frame and scroll bars included; now = at once rather
    // than with the next paint messages.
    void Repaint(bool now = false);
    int Count() const;
    std::wstring operator[](int index) const;
    std::wstring Text() const;
    void SetText(const std::wstring& text);

private:
    TMemo& memo_;
};

// Multi-line text box with both scroll bars: our own box (ui/MemoBox.h),
// which answers the platform edit control's messages.
class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TMemo"; }
    TMemoLines& Lines() { return lines_; }
    // Adds text at the end; the user's selection stays, and the view follows
    // the end only when it showed the end (ui::MM_APPEND).
    void Append(const std::wstring& text);
    // The room left and right of the text grows with the display scale.
    void ChangeScale(int m, int d) override;
    int TextMargin() const { return margin_; }

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle() override;

private:
    void ApplyMargin();
    TMemoLines lines_{*this};
    int margin_ = 2;
};

// Push button; OnClick on BN_CLICKED.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TButton"; }
    void GetProperties(TPropList& props) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& msg) override;
};

// Button of the glyph-button family; no glyphs are used by this program.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TBitBtn"; }
    void GetProperties(TPropList& props) override;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TCheckBox"; }
    void GetProperties(TPropList& props) override;
    bool Checked() const { return checked_; }
    // Runs OnClick when the state changes, whether the user or the program set it.
    void SetChecked(bool checked);

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle() override;
    void WndProc(TMessage& msg) override;
    LRESULT ColorMessage(HDC dc) override;

private:
    bool checked_ = false;
};

// Editable combo box with a drop-down list. OnChange runs on every change of
// the typed text and when an item is picked.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TComboBox"; }
    void GetProperties(TPropList& props) override;
    TNotifyEvent OnChange;
    // The drop-down list closed (picked from or not).
    TNotifyEvent OnCloseUp;
    // Set before the window is made: a list to pick from, no text to type.
    bool DropDownList = false;
    // True while the drop-down list is open: arrow keys then run OnChange
    // for every item passed on the way to the one picked.
    bool DroppedDown();

    const std::vector<std::wstring>& Items() const { return items_; }
    void ClearItems();
    void AddItem(const std::wstring& item);
    int IndexOfItem(const std::wstring& item) const; // case-insensitive, -1 when absent
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Setting the text from code does not run OnChange.
    void SetText(const std::wstring& text) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle() override;
    void WndProc(TMessage& msg) override;
    int WindowHeight(int height) const override;

private:
    Route OnPartColour(HDC dc, HWND part, LRESULT& result);
    Route OnNotification(WORD code);
    void OnSelectionChange();
    std::vector<std::wstring> items_;
    int itemIndex_ = -1;
    bool settingText_ = false;
};
