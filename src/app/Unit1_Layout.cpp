// The main window's controls, pages and menu, in tab order.
#include "app/Constants.h"
#include "app/Unit1.h"

namespace {

// The colour of "Hash is equal." (red 37, green 95, blue 38).
constexpr TColor VerdictGreen = 2514725;

// Creates a T owned by the form and shown inside parent, then names it and places it in the
// parent's coordinates. Text is applied only when non-empty, so an empty default leaves the
// control's starting text alone. The parent is set last, after the name, bounds and text.
template <typename T>
T* Place(TForm1* form, TWinControl* parent, const wchar_t* name, int left, int top, int width,
         int height, const std::wstring& text = {}) {
    auto control = new T(form);
    control->SetName(name);
    control->SetBounds(left, top, width, height);
    if (!text.empty())
        control->SetText(text);
    control->SetParent(parent);
    return control;
}

// An auto-sized label; bold ones are the Settings page's headings.
TLabel* PlaceLabel(TForm1* form, TWinControl* parent, const wchar_t* name, int left, int top,
                   const std::wstring& text, bool bold = false) {
    // Width and height are passed as 0 because the label is auto-sized, so the same call serves
    // any caption length.
    auto label = new TLabel(form);
    label->SetName(name);
    label->Font().SetBold(bold);
    label->SetBounds(left, top, 0, 0);
    label->SetText(text);
    label->SetParent(parent);
    return label;
}

// The verdict text under the result icons: Tahoma 21 pixels, green, hidden.
TLabel* PlaceVerdict(TForm1* form, TWinControl* parent, const wchar_t* name) {
    auto label = new TLabel(form);
    label->SetName(name);
    // With AutoSize off, the 131 by 25 box keeps its size whatever verdict text is later put in
    // it.
    label->AutoSize = false;
    // A negative font height gives the character height in pixels, here 21.
    label->Font().SetHeight(-21);
    label->Font().SetColor(VerdictGreen);
    label->SetVisible(false);
    // Both compare pages use this spot. Their images sit at 32,152 and are 49 square, so they end
    // at x 81 and y 201. This label, from 104,164 to 235,189, lies to the right of the icon and
    // within its height.
    label->SetBounds(104, 164, 131, 25);
    label->SetText(L"Hash is equal.");
    label->SetParent(parent);
    return label;
}

TBitBtn* PlaceBoldButton(TForm1* form, TWinControl* parent, const wchar_t* name, int left, int top,
                         int width, int height, const std::wstring& text) {
    // These are the same steps as Place<TBitBtn>, but with a bold font and the text always set.
    // Only the two Compare! buttons are built this way.
    auto button = new TBitBtn(form);
    button->SetName(name);
    button->Font().SetBold(true);
    button->SetBounds(left, top, width, height);
    button->SetText(text);
    button->SetParent(parent);
    return button;
}

TTabSheet* PlacePage(TForm1* form, TPageControl* pages, const wchar_t* name,
                     const std::wstring& caption) {
    auto page = new TTabSheet(form);
    page->SetName(name);
    page->SetText(caption);
    // Attaching a sheet to the page control makes creation order its index order. The page numbers
    // in CreatePages rely on that order, and so do index 0 in FormCreate and indices 0 and 1 in
    // AppMessage.
    page->SetPageControl(pages);
    return page;
}

} // namespace

void TForm1::CreateMenu() {
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(L"MainMenu1");
    // Adds a new item under parent, or on the menu bar itself when parent is null; items appear in
    // the order of the calls below.
    auto item = [this](TMenuItem* parent, const wchar_t* name, const std::wstring& caption) {
        auto m = new TMenuItem(this);
        m->SetName(name);
        m->SetCaption(caption);
        (parent ? parent : &MainMenu1->Items())->Add(m);
        return m;
    };
    // The trailing space makes the three Resources captions read as MakerName followed by
    // Homepage, Products or Services.
    const std::wstring maker = std::wstring(MakerName) + L" ";
    File1 = item(nullptr, L"File1", L"File");
    Radme1 = item(File1, L"Radme1", L"Readme");
    Eula1 = item(File1, L"Eula1", L"Eula");
    N3 = item(File1, L"N3", L"-");
    Exit1 = item(File1, L"Exit1", L"Exit");
    Resources1 = item(nullptr, L"Resources1", L"Resources");
    HomePage1 = item(Resources1, L"HomePage1", maker + L"Homepage");
    Products1 = item(Resources1, L"Products1", maker + L"Products");
    Services1 = item(Resources1, L"Services1", maker + L"Services");
    Help1 = item(nullptr, L"Help1", L"Help");
    FAQs1 = item(Help1, L"FAQs1", L"Help File");
    N1 = item(Help1, L"N1", L"-");
    Info1 = item(Help1, L"Info1", L"Info...");
    CheckforUpdates1 = item(nullptr, L"CheckforUpdates1", L"Check for Updates");
    // The menu is attached only after every item exists.
    SetMenu(MainMenu1);
}

void TForm1::CreateControls() {
    // A 2-pixel line across the top of the 579-wide client area, above the link at y 10.
    Bevel1 = Place<TBevel>(this, this, L"Bevel1", 0, 0, 577, 2);

    // The link keeps its right edge where it was designed, whatever the
    // length of the address.
    Label17 = new TLabel(this);
    Label17->SetName(L"Label17");
    Label17->Font().SetColor(clNavy);
    Label17->Font().SetUnderline(true);
    Label17->SetCursor(crHandPoint);
    Label17->SetBounds(448, 10, 118, 13);
    Label17->SetText(std::wstring(L" ") + HomePageUrl);
    Label17->SetParent(this);
    // Width() is read after the text and parent are set, and the left edge becomes 448 + 118 minus
    // that width. This keeps the right edge at 566: a 150-pixel link starts at 416, and a
    // 118-pixel one stays at 448.
    Label17->SetBounds(448 + 118 - Label17->Width(), 10, Label17->Width(), Label17->Height());

    // The pages run from y 32 to 297, below the link.
    PageControl1 = Place<TPageControl>(this, this, L"PageControl1", 8, 32, 561, 265);
    PageControl1->SetTabHeight(21);

    // The bar ends at 306 + 19 = 325, the client height set in the constructor, and its width of
    // 579 matches the client width.
    StatusBar1 = Place<TStatusBar>(this, this, L"StatusBar1", 0, 306, 579, 19);
    StatusBar1->AddPanel(200, MakerNotice);

    // The dialogs get no bounds and no parent; they are only created and named here.
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName(L"OpenDialog1");
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName(L"SaveDialog1");
}

void TForm1::CreatePages() {
    // Creation order here is index order: File Hash 0, Folder Scan 1, String Hash 2, Compare Hash
    // 3, Compare File 4, Settings 5.
    TabSheet1 = PlacePage(this, PageControl1, L"TabSheet1", L"  File Hash  ");
    TabSheet4 = PlacePage(this, PageControl1, L"TabSheet4", L"  Folder Scan  ");
    TabSheet2 = PlacePage(this, PageControl1, L"TabSheet2", L"  String Hash  ");
    TabSheet3 = PlacePage(this, PageControl1, L"TabSheet3", L"  Compare  Hash   ");
    TabSheet6 = PlacePage(this, PageControl1, L"TabSheet6", L"  Compare File  ");
    TabSheet5 = PlacePage(this, PageControl1, L"TabSheet5", L"  Settings  ");

    // Page 0, File Hash.
    auto page = TabSheet1;
    Label1 = PlaceLabel(this, page, L"Label1", 8, 24, L"Select a file:");
    Edit1 = Place<TEdit>(this, page, L"Edit1", 8, 40, 393, 25);
    BitBtn2 = Place<TBitBtn>(this, page, L"BitBtn2", 408, 40, 25, 25, L"...");
    Memo1 = Place<TMemo>(this, page, L"Memo1", 8, 72, 537, 153);
    BitBtn1 = Place<TBitBtn>(this, page, L"BitBtn1", 440, 8, 105, 25, L"Save Report");
    BitBtn12 = Place<TBitBtn>(this, page, L"BitBtn12", 440, 40, 105, 25, L"Checksum");
    // This bold label sits at y 6, above the Select a file label at 24. It starts empty and
    // hidden.
    ClipboardLabel = PlaceLabel(this, page, L"ClipboardLabel", 8, 6, L"", true);
    ClipboardLabel->SetVisible(false);

    // Page 1, Folder Scan.
    page = TabSheet4;
    Label4 = PlaceLabel(this, page, L"Label4", 8, 24, L"Select folder to scan:");
    Label5 = PlaceLabel(this, page, L"Label5", 240, 24, L"Wildcard:");
    // The status line sits at y 216, just below Memo2, which ends at 72 + 137 = 209.
    Label15 = PlaceLabel(this, page, L"Label15", 8, 216, L"Status:  Idle...");
    Edit5 = Place<TEdit>(this, page, L"Edit5", 8, 40, 193, 25);
    BitBtn5 = Place<TBitBtn>(this, page, L"BitBtn5", 208, 40, 25, 25, L"...");
    BitBtn6 = Place<TBitBtn>(this, page, L"BitBtn6", 440, 8, 105, 25, L"Save Report");
    Memo2 = Place<TMemo>(this, page, L"Memo2", 8, 72, 537, 137);
    Edit6 = Place<TEdit>(this, page, L"Edit6", 240, 40, 81, 25, L"*.*");
    BitBtn11 = Place<TBitBtn>(this, page, L"BitBtn11", 328, 40, 105, 25, L"Scan");
    // Stop sits beside Scan; FormCreate disables it at start.
    BitBtn13 = Place<TBitBtn>(this, page, L"BitBtn13", 440, 40, 105, 25, L"Stop");

    // Page 2, String Hash.
    page = TabSheet2;
    Label2 = PlaceLabel(this, page, L"Label2", 8, 24, L"String:");
    Label3 = PlaceLabel(this, page, L"Label3", 8, 80, L"MD5 Hash:");
    Edit3 = Place<TEdit>(this, page, L"Edit3", 8, 40, 289, 25, L"hello world");
    Edit2 = Place<TEdit>(this, page, L"Edit2", 8, 96, 289, 25);
    // Eight digits fit beside the MD5 box, under the button, labelled as
    // the MD5 box is.
    Crc32Label = PlaceLabel(this, page, L"Crc32Label", 304, 80, L"CRC32:");
    Crc32Label->SetVisible(false);
    // Edit2 spans x 8 to 297. The CRC32 box starts at 304 with width 129, the same left and width
    // as the Calculate MD5 button above it.
    Crc32Edit = Place<TEdit>(this, page, L"Crc32Edit", 304, 96, 129, 25);
    Crc32Edit->SetVisible(false);
    BitBtn4 = Place<TBitBtn>(this, page, L"BitBtn4", 304, 40, 129, 25, L"Calculate MD5");
    // Label beside the box rather than above it: four rows fit under the
    // MD5 box, and a SHA-512 digest needs the page's whole width.
    auto digestRow = [&](const wchar_t* labelName, const wchar_t* editName, int top,
                         const wchar_t* caption, TLabel*& label, TEdit*& edit) {
        // Each label sits 6 pixels below its box's top. The box runs from x 72 to 545, the same
        // right edge as Memo1 (8 + 537).
        label = PlaceLabel(this, page, labelName, 8, top + 6, caption);
        label->SetVisible(false);
        edit = Place<TEdit>(this, page, editName, 72, top, 473, 25);
        edit->SetVisible(false);
    };
    // Two pixels between the rows: the fourth then ends above the page's foot.
    digestRow(L"Sha1Label", L"Sha1Edit", 128, L"SHA-1:", Sha1Label, Sha1Edit);
    digestRow(L"Sha256Label", L"Sha256Edit", 155, L"SHA-256:", Sha256Label, Sha256Edit);
    digestRow(L"Sha512Label", L"Sha512Edit", 182, L"SHA-512:", Sha512Label, Sha512Edit);
    // CRC32 gets no row here, since its box sits beside the MD5 box.
    digestRow(L"Blake3Label", L"Blake3Edit", 209, L"BLAKE3:", Blake3Label, Blake3Edit);
}

void TForm1::CreatePages2() {
    // Page 3, Compare Hash.
    auto page = TabSheet3;
    Label9 = PlaceLabel(this, page, L"Label9", 8, 24, L"Select a file:");
    Label10 = PlaceLabel(this, page, L"Label10", 8, 80, L"Insert MD5 Hash:");
    Edit4 = Place<TEdit>(this, page, L"Edit4", 8, 40, 329, 25);
    BitBtn3 = Place<TBitBtn>(this, page, L"BitBtn3", 344, 40, 25, 25, L"...");
    Edit7 = Place<TEdit>(this, page, L"Edit7", 8, 96, 329, 25);
    BitBtn7 = PlaceBoldButton(this, page, L"BitBtn7", 344, 96, 89, 25, L"Compare!");
    // Image1 and Image3 share one 49-pixel square at 32,152, as Image2 and Image4 do on the next
    // page. FormCreate hides all four.
    Image1 = Place<TImage>(this, page, L"Image1", 32, 152, 49, 49);
    Image3 = Place<TImage>(this, page, L"Image3", 32, 152, 49, 49);
    Label11 = PlaceVerdict(this, page, L"Label11");

    // Page 4, Compare File.
    page = TabSheet6;
    Label12 = PlaceLabel(this, page, L"Label12", 8, 24, L"Select first file:");
    Label13 = PlaceLabel(this, page, L"Label13", 8, 80, L"Select second file:");
    Edit8 = Place<TEdit>(this, page, L"Edit8", 8, 40, 329, 25);
    BitBtn8 = Place<TBitBtn>(this, page, L"BitBtn8", 344, 40, 25, 25, L"...");
    Edit9 = Place<TEdit>(this, page, L"Edit9", 8, 96, 329, 25);
    BitBtn9 = Place<TBitBtn>(this, page, L"BitBtn9", 344, 96, 25, 25, L"...");
    // Compare! sits at 376 here, not 344 as on Compare Hash, because BitBtn9 takes 344 to 369 on
    // this row.
    BitBtn10 = PlaceBoldButton(this, page, L"BitBtn10", 376, 96, 89, 25, L"Compare!");
    Image2 = Place<TImage>(this, page, L"Image2", 32, 152, 49, 49);
    Image4 = Place<TImage>(this, page, L"Image4", 32, 152, 49, 49);
    Label14 = PlaceVerdict(this, page, L"Label14");

    // Page 5, Settings. Two columns: what the program does on the left, what
    // it computes and how it looks on the right; each heading a row clear of
    // the boxes above it, and the two lists side by side at the bottom.
    page = TabSheet5;
    Label6 = PlaceLabel(this, page, L"Label6", 8, 24, L"General:", true);
    Label7 = PlaceLabel(this, page, L"Label7", 8, 96, L"Folder Scan:", true);
    Label8 = PlaceLabel(this, page, L"Label8", 8, 176, L"Select Language:", true);
    // The left column's boxes are 16 pixels apart: 40, 56 and 72 under General, then 112, 128 and
    // 144 under Folder Scan.
    CheckBox1 = Place<TCheckBox>(this, page, L"CheckBox1", 8, 40, 337, 17, L"Stay always on Top");
    CheckBox2 = Place<TCheckBox>(this, page, L"CheckBox2", 8, 112, 337, 17, L"Use recursive");
    CheckBox3 = Place<TCheckBox>(this, page, L"CheckBox3", 8, 128, 337, 17,
                                 L"Save only file name without path");
    CheckBox4 = Place<TCheckBox>(this, page, L"CheckBox4", 8, 144, 337, 17, L"Save file publisher");
    cb = Place<TComboBox>(this, page, L"cb", 9, 192, 160, 21, L"English");
    // CheckBox5 and ContextMenuBox are created after cb, even though they sit near the top at 56
    // and 72.
    CheckBox5 = Place<TCheckBox>(this, page, L"CheckBox5", 8, 56, 337, 17,
                                 L"Add to the Windows \"Send To\" Menu");
    ContextMenuBox = Place<TCheckBox>(this, page, L"ContextMenuBox", 8, 72, 337, 17,
                                      L"Add to the Explorer context menu");
    // The right-hand column is free: the boxes on the left end at 345.
    HashAlgorithmsLabel =
        PlaceLabel(this, page, L"HashAlgorithmsLabel", 360, 24, L"Hash Algorithms:", true);
    // Each Also box spans x 360 to 545, the same right edge as the page's other wide controls.
    AlsoSha1Box = Place<TCheckBox>(this, page, L"AlsoSha1Box", 360, 40, 185, 17, L"Also SHA-1");
    AlsoSha256Box =
        Place<TCheckBox>(this, page, L"AlsoSha256Box", 360, 56, 185, 17, L"Also SHA-256");
    AlsoSha512Box =
        Place<TCheckBox>(this, page, L"AlsoSha512Box", 360, 72, 185, 17, L"Also SHA-512");
    AlsoCrc32Box = Place<TCheckBox>(this, page, L"AlsoCrc32Box", 360, 88, 185, 17, L"Also CRC32");
    AlsoBlake3Box =
        Place<TCheckBox>(this, page, L"AlsoBlake3Box", 360, 104, 185, 17, L"Also BLAKE3");
    LookLabel = PlaceLabel(this, page, L"LookLabel", 360, 176, L"Look:", true);
    // This box is built by hand, with DropDownList set before SetParent; Place always parents the
    // control before it returns. No text is set here.
    LookBox = new TComboBox(this);
    LookBox->SetName(L"LookBox");
    LookBox->DropDownList = true; // only the listed looks can be chosen
    LookBox->SetBounds(361, 192, 160, 21);
    LookBox->SetParent(page);
}

void TForm1::WireEvents() {
    // Turns a member-function pointer into a closure that captures this, so each one-argument
    // handler below runs on this form.
    auto bind = [this](void (TForm1::*handler)(TObject*)) {
        return [this, handler](TObject* sender) { (this->*handler)(sender); };
    };
    // Every control pointer used here must already be set. WireEvents therefore has to run after
    // CreateMenu, CreateControls, CreatePages and CreatePages2, as the constructor orders them.
    OnCreate = bind(&TForm1::FormCreate);
    OnShow = bind(&TForm1::FormShow);
    // OnClose also passes the close action, so it needs its own lambda; bind fits only
    // one-argument handlers.
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };

    BitBtn1->OnClick = bind(&TForm1::BitBtn1Click);
    BitBtn2->OnClick = bind(&TForm1::BitBtn2Click);
    BitBtn12->OnClick = bind(&TForm1::BitBtn12Click);
    BitBtn5->OnClick = bind(&TForm1::BitBtn5Click);
    BitBtn6->OnClick = bind(&TForm1::BitBtn6Click);
    BitBtn11->OnClick = bind(&TForm1::BitBtn11Click);
    BitBtn13->OnClick = bind(&TForm1::BitBtn13Click);
    BitBtn4->OnClick = bind(&TForm1::BitBtn4Click);
    BitBtn3->OnClick = bind(&TForm1::BitBtn3Click);
    BitBtn7->OnClick = bind(&TForm1::BitBtn7Click);
    BitBtn8->OnClick = bind(&TForm1::BitBtn8Click);
    BitBtn9->OnClick = bind(&TForm1::BitBtn9Click);
    BitBtn10->OnClick = bind(&TForm1::BitBtn10Click);
    CheckBox1->OnClick = bind(&TForm1::CheckBox1Click);
    CheckBox5->OnClick = bind(&TForm1::CheckBox5Click);
    ContextMenuBox->OnClick = bind(&TForm1::ContextMenuBoxClick);
    cb->OnChange = bind(&TForm1::cbChange);
    // Both a change and the closing of the list call LookBoxChange, so one pick can run it twice.
    LookBox->OnChange = bind(&TForm1::LookBoxChange);
    LookBox->OnCloseUp = bind(&TForm1::LookBoxChange);
    // All five Also boxes share one handler.
    for (TCheckBox* box : {AlsoSha1Box, AlsoSha256Box, AlsoSha512Box, AlsoCrc32Box, AlsoBlake3Box})
        box->OnClick = bind(&TForm1::AlsoDigestBoxClick);
    Label17->OnClick = bind(&TForm1::Label17Click);

    Radme1->OnClick = bind(&TForm1::Radme1Click);
    Eula1->OnClick = bind(&TForm1::Eula1Click);
    // Exit runs Exit1Click, which saves the settings before calling Halt.
    Exit1->OnClick = bind(&TForm1::Exit1Click);
    HomePage1->OnClick = bind(&TForm1::HomePage1Click);
    Products1->OnClick = bind(&TForm1::Products1Click);
    Services1->OnClick = bind(&TForm1::Services1Click);
    FAQs1->OnClick = bind(&TForm1::FAQs1Click);
    Info1->OnClick = bind(&TForm1::Info1Click);
    CheckforUpdates1->OnClick = bind(&TForm1::CheckforUpdates1Click);
}
