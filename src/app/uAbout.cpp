#include "app/uAbout.h"

#include "app/Constants.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
    Form2 = this;
    SetName(L"Form2");
    BorderStyle = bsSingle;
    BorderIconMinimize = false;
    BorderIconMaximize = false;
    Position = poScreenCenter;
    SetClientSize(353, 297);
    SetText(L"About");
    HandleNeeded();

    Panel1 = new TPanel(this);
    Panel1->SetName(L"Panel1");
    Panel1->BevelOuter = bvLowered;
    Panel1->SetBounds(8, 8, 337, 249);
    Panel1->SetParent(this);

    Icon = new TImage(this);
    Icon->SetName(L"Icon");
    Icon->SetBounds(8, 8, 49, 49);
    Icon->SetParent(Panel1);
    Icon->SetIcon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 48, 48, 0)));

    Label6 = new TLabel(this);
    Label6->SetName(L"Label6");
    Label6->Font().SetBold(true);
    Label6->SetBounds(72, 16, 0, 0);
    Label6->SetText(std::wstring(ProductName) + L" v" + ProductVersion);
    Label6->SetParent(Panel1);

    Memo1 = new TMemo(this);
    Memo1->SetName(L"Memo1");
    Memo1->SetReadOnly(true);
    Memo1->SetBounds(8, 72, 321, 169);
    Memo1->SetParent(Panel1);
    Memo1->Lines().Add(std::wstring(ProductName) + L" " + ProductVersion);

    Button1 = new TButton(this);
    Button1->SetName(L"Button1");
    Button1->SetBounds(270, 265, 75, 25);
    Button1->SetText(L"OK");
    Button1->SetParent(this);
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
}

TForm2::~TForm2() {
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::Button1Click(TObject* /*Sender*/) { Close(); }
