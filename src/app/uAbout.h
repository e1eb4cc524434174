// TForm2: the About window, created hidden at start-up; closing only hides it.
#pragma once

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* AOwner);
    ~TForm2() override;
    std::wstring ClassName() const override { return L"TForm2"; }

    TPanel* Panel1 = nullptr;
    TImage* Icon = nullptr;
    TLabel* Label6 = nullptr;
    // Credits; the main window appends the translator lines when first shown.
    TMemo* Memo1 = nullptr;
    TButton* Button1 = nullptr;

    void Button1Click(TObject* Sender);
};

extern TForm2* Form2;
