// Choosing and creating the control skins of a form's controls, or of the
// child windows of a foreign dialog.
#include <algorithm>
#include <cwctype>

#include "skin/data/SkinObjects.h"
#include "skin/data/TextCase.h"
#include "skin/paint/WinScrollbar.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClassKinds.h"
#include "ui/ComCtrls.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Properties.h"
#include "ui/SpeedButton.h"
#include "ui/StdCtrls.h"

namespace skin {

// Any other kind, including None and Container, gives null, and every caller checks for that.
std::unique_ptr<TSkinControl> CreateSkinControl(SkinKind kind) {
    switch (kind) {
    case SkinKind::Button:
        return std::make_unique<TSkinButton>();
    case SkinKind::BitButton:
        return std::make_unique<TSkinBitButton>();
    case SkinKind::MenuButton:
        return std::make_unique<TSkinMenuButton>();
    case SkinKind::CheckBox:
        return std::make_unique<TSkinCheckBox>();
    case SkinKind::RadioButton:
        return std::make_unique<TSkinRadioButton>();
    case SkinKind::Box:
        return std::make_unique<TSkinBox>();
    case SkinKind::BoxH:
        return std::make_unique<TSkinBoxH>();
    case SkinKind::StatusBar:
        return std::make_unique<TSkinStatusBar>();
    case SkinKind::GroupBox:
        return std::make_unique<TSkinGroupBox>();
    case SkinKind::Edit:
        return std::make_unique<TSkinEdit>();
    case SkinKind::ComBox:
        return std::make_unique<TSkinComBox>();
    case SkinKind::Tab:
        return std::make_unique<TSkinTab>();
    case SkinKind::TabSheet:
        return std::make_unique<TSkinTabSheet>();
    case SkinKind::Scrollbar:
        return std::make_unique<TSkinScrollbar>();
    case SkinKind::ListView:
        return std::make_unique<TSkinListView>();
    case SkinKind::UpDown:
        return std::make_unique<TSkinUpDown>();
    case SkinKind::Progress:
        return std::make_unique<TSkinProgress>();
    case SkinKind::Header:
        return std::make_unique<TSkinHeader>();
    case SkinKind::Sizer:
        return std::make_unique<TSkinSizer>();
    case SkinKind::SpeedButton:
        return std::make_unique<TSkinSpeedButton>();
    default:
        return nullptr;
    }
}

namespace {

// Each character is upper-cased on its own with towupper, under the current C locale.
std::wstring Upper(std::wstring s) {
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towupper(c));
    return s;
}

// A skin marked destroyed does not count, so its window can be given a fresh skin.
bool AlreadySkinned(const std::vector<std::unique_ptr<TSkinControl>>& skins, HWND window) {
    return std::any_of(skins.begin(), skins.end(), [&](const auto& s) {
        return s->Window() == window && s->Life() != csDestroyed;
    });
}

// The walker appends to the caller's skins vector, which owns every skin it makes. Each skin is
// stored before it is initialised.
class Walker {
  public:
    Walker(TSkinData* data, TWinSkinForm* formSkin,
           std::vector<std::unique_ptr<TSkinControl>>& skins)
        : data_(data), formSkin_(formSkin), skins_(skins) {}

    void WalkForm(TWinControl* form) {
        // A control can be listed both as a component and in the tab order. Once the first visit
        // has skinned it, AlreadySkinned stops the second.
        std::vector<TWinControl*> order;
        for (TComponent* c : form->Components())
            if (auto* w = dynamic_cast<TWinControl*>(c))
                order.push_back(w);
        std::vector<TWinControl*> tabs;
        form->GetTabOrderList(tabs);
        for (TWinControl* w : tabs)
            if (w->HandleAllocated())
                order.push_back(w);
        for (TWinControl* w : order)
            Control(form, w);
        // Controls without a window: the form's own, then those on each
        // windowed control.
        std::vector<TGraphicControl*> graphics;
        // Nulls from a failed cast are ignored and duplicates are dropped, so each graphic control
        // is visited once.
        auto add = [&](TControl* c) {
            if (auto* g = dynamic_cast<TGraphicControl*>(c);
                g && std::find(graphics.begin(), graphics.end(), g) == graphics.end())
                graphics.push_back(g);
        };
        for (TComponent* c : form->Components())
            add(dynamic_cast<TControl*>(c));
        for (TControl* c : form->Controls())
            add(c);
        // Only controls in the tab order list contribute the graphic controls they hold.
        for (TWinControl* w : tabs)
            for (TControl* c : w->Controls())
                add(c);
        for (TGraphicControl* g : graphics)
            Graphic(form, g);
    }

    void WalkWindow(HWND parent) {
        std::vector<HWND> children;
        // All children are listed first and then visited in that order.
        for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            children.push_back(c);
        for (HWND c : children)
            Window(c);
    }

  private:
    void Attach(std::unique_ptr<TSkinControl> skin, TWinControl* control, bool useSkinColour) {
        TSkinControl* raw = skin.get();
        // The vector owns the skin from here on. raw stays valid because moving a unique_ptr does
        // not move its target.
        skins_.push_back(std::move(skin));
        raw->InitControl(control, formSkin_, data_, useSkinColour);
    }

    void Control(TWinControl* form, TWinControl* control) {
        // A control with the disable tag gets no skin and its children are not walked. A radio or
        // check group passes the tag on, so its child controls are skipped too.
        if (control->Tag == data_->DisableTag) {
            const std::wstring lower = Lower(control->ClassName());
            if (lower.find(L"radiogroup") != std::wstring::npos ||
                lower.find(L"checkgroup") != std::wstring::npos)
                for (TControl* c : control->Controls())
                    c->Tag = data_->DisableTag;
            return;
        }
        // Already-skinned controls are only looked up when a window exists.
        if (control->HandleAllocated() && AlreadySkinned(skins_, control->Handle()))
            return;
        // A window made on demand gets its skin when it is made (the form
        // hears of it); making it here would undo the point of waiting.
        if (control->WindowWaiting())
            return;
        HWND window = control->Handle();
        // A window that answers 1 to the query already carries a skin.
        if (!window || SendMessageW(window, WM_SKIN_CTLQUERY, 0, 0) == 1)
            return;
        bool bySkin3rd = false;
        const SkinChoice choice = Choose(
            form, control, [&] { return Facts(control); }, bySkin3rd);
        if (bySkin3rd && choice.setTransparent)
            SetPropValue(control, L"Transparent", L"True");
        if (choice.kind == SkinKind::None || choice.kind == SkinKind::Container) {
            if (choice.walkChildren)
                for (TControl* c : control->Controls())
                    if (auto* w = dynamic_cast<TWinControl*>(c))
                        Control(form, w);
            return;
        }
        // A kind tied to a control type that the data has turned off leaves the control unskinned,
        // and its children are not walked.
        if (choice.member != cmNone &&
            !data_->SkinControls.Has(static_cast<TSkinControlType>(choice.member)))
            return;
        std::unique_ptr<TSkinControl> skin = CreateSkinControl(choice.kind);
        if (!skin)
            return;
        Attach(std::move(skin), control, choice.useSkinColour);
        // With a button kind, each windowed child is given that skin directly, without Choose, the
        // disable tag or the skinned check. Otherwise the children are walked as ordinary
        // controls.
        if (choice.buttonKind != SkinKind::None) {
            for (TControl* c : control->Controls())
                if (auto* w = dynamic_cast<TWinControl*>(c))
                    if (auto button = CreateSkinControl(choice.buttonKind))
                        Attach(std::move(button), w, false);
        } else if (choice.walkChildren) {
            for (TControl* c : control->Controls())
                if (auto* w = dynamic_cast<TWinControl*>(c))
                    Control(form, w);
        }
    }

    // Only the speed button skin can hook a control without a window.
    void Graphic(TWinControl* form, TGraphicControl* control) {
        if (control->Tag == data_->DisableTag)
            return;
        // Graphic controls have no window, so a skin is matched by the control it hooks.
        const bool skinned = std::any_of(skins_.begin(), skins_.end(), [&](const auto& s) {
            return s->Hooked() == control && !s->Gone();
        });
        if (skinned || control->Perform(WM_SKIN_CTLQUERY) == 1)
            return;
        bool bySkin3rd = false;
        const SkinChoice choice = Choose(
            form, control,
            [&] {
                ControlFacts f;
                f.upperClass = Upper(control->ClassName());
                f.skinHasTabs = Skin().Tabs != nullptr;
                f.isSpeedButton = dynamic_cast<TSpeedButton*>(control) != nullptr;
                return f;
            },
            bySkin3rd);
        // Every choice other than the speed button leaves the control alone.
        if (choice.kind != SkinKind::SpeedButton ||
            (choice.member != cmNone &&
             !data_->SkinControls.Has(static_cast<TSkinControlType>(choice.member))))
            return;
        auto skin = std::make_unique<TSkinSpeedButton>();
        if (choice.pngGlyph)
            skin->glyphProperty = L"PngImage";
        TSkinSpeedButton* raw = skin.get();
        skins_.push_back(std::move(skin));
        raw->InitSpeedButton(control, formSkin_, data_);
    }

    // The form's handler has its look first (control skins are not
    // components here: it can look, not hand back a skin of its own); then
    // the control's Skin3rd kind decides, else its class facts.
    template <typename MakeFacts>
    SkinChoice Choose(TWinControl* form, TControl* control, MakeFacts facts, bool& bySkin3rd) {
        if (data_->OnSkinControl) {
            // Whatever the handler puts into made is not used.
            TComponent* made = nullptr;
            data_->OnSkinControl(formSkin_, data_, form, control, Upper(control->ClassName()),
                                 made);
        }
        const std::wstring kind = data_->Skin3rdKind(control->ClassName());
        // An empty kind means the class is not listed, and the class facts decide instead.
        bySkin3rd = !kind.empty();
        if (!bySkin3rd)
            return ChooseByClass(facts());
        return ChooseBySkin3rdKind(kind, Lower(control->ClassName()),
                                   GetPropValue(control, L"Kind"), Skin().Tabs != nullptr);
    }

    ControlFacts Facts(TWinControl* c) const {
        ControlFacts f;
        f.upperClass = Upper(c->ClassName());
        f.skinHasTabs = Skin().Tabs != nullptr;
        f.isTabControl = dynamic_cast<TPageControl*>(c) != nullptr;
        if (f.isTabControl) {
            // The Style property is compared in lower case. An empty value, or "tstabs", counts as
            // the tabs style.
            const std::wstring style = Lower(GetPropValue(c, L"Style"));
            f.pageStyleIsTabs = style.empty() || style == L"tstabs";
        }
        f.isTabSheet = dynamic_cast<TTabSheet*>(c) != nullptr;
        f.isCheckBox = dynamic_cast<TCheckBox*>(c) != nullptr;
        f.isStatusBar = dynamic_cast<TStatusBar*>(c) != nullptr;
        f.isComboBox = dynamic_cast<TComboBox*>(c) != nullptr;
        f.isBitButton = dynamic_cast<TBitBtn*>(c) != nullptr;
        f.isPanel = dynamic_cast<TPanel*>(c) != nullptr;
        f.isMemo = dynamic_cast<TMemo*>(c) != nullptr;
        f.isButton = dynamic_cast<TButton*>(c) != nullptr;
        f.isEdit = dynamic_cast<TCustomEdit*>(c) != nullptr;
        f.isEmbeddedForm = dynamic_cast<TForm*>(c) != nullptr;
        f.numButtons = GetOrdProp(c, L"NumButtons");
        return f;
    }

    void Window(HWND window) {
        const auto style = static_cast<uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
        // Only child windows are taken, and a window that already has a live skin is skipped.
        if (!(style & WS_CHILD) || AlreadySkinned(skins_, window))
            return;
        if (SendMessageW(window, WM_SKIN_CTLQUERY, 0, 0) == 1)
            return;
        wchar_t name[256] = {};
        // The class name is read into 256 characters and lower-cased before matching. Whether the
        // window has children is passed along too.
        GetClassNameW(window, name, 256);
        HWND child = GetWindow(window, GW_CHILD);
        SkinChoice choice = ChooseForeign(Lower(name), style, child != nullptr);
        if (!choice.matched)
            return;
        if (choice.kind == SkinKind::Container) {
            // A container has no skin of its own; only its children may be walked.
            if (choice.walkChildren)
                WalkWindow(window);
            // The framework's own panels take the face colour through their control.
            return;
        }
        if (choice.kind == SkinKind::None ||
            (choice.member != cmNone &&
             !data_->SkinControls.Has(static_cast<TSkinControlType>(choice.member))))
            return;
        // The children are skinned before the window itself.
        if (choice.walkChildren)
            WalkWindow(window);
        // With byWindow set, the skin goes on the window's first child instead of the window
        // itself. A window with no children gets none.
        HWND target = choice.byWindow ? child : window;
        if (!target || AlreadySkinned(skins_, target))
            return;
        std::unique_ptr<TSkinControl> skin = CreateSkinControl(choice.kind);
        if (!skin)
            return;
        TSkinControl* raw = skin.get();
        skins_.push_back(std::move(skin));
        raw->InitWindow(target, data_, formSkin_);
    }

    const TSkinObjects& Skin() const { return data_->Skin(); }

    TSkinData* data_;
    TWinSkinForm* formSkin_;
    std::vector<std::unique_ptr<TSkinControl>>& skins_;
};

} // namespace

// Nothing happens until the skin data is loaded. Dead skins are purged before the walk.
void SkinFormControls(TWinControl* form, HWND window, TSkinData* data, TWinSkinForm* formSkin,
                      std::vector<std::unique_ptr<TSkinControl>>& skins) {
    if (!data || data->SkinNotLoaded())
        return;
    PurgeDeadSkins(skins);
    Walker walker(data, formSkin, skins);
    // With a framework form, its controls are walked. Otherwise the raw child windows of window
    // are walked.
    if (form)
        walker.WalkForm(form);
    else
        walker.WalkWindow(window);
}

} // namespace skin
