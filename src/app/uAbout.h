// TForm2: the About window, created hidden at start-up; closing only hides it.
// It is never translated.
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
    TLabel* Label6 = nullptr;  // product and version, bold
    TLabel* Label8 = nullptr;  // rights
    TBevel* Bevel2 = nullptr;  // above the legal notice
    TLabel* Label9 = nullptr;  // legal notice, first line
    TLabel* Label10 = nullptr; // legal notice, second line
    TBevel* Bevel1 = nullptr;  // below the legal notice
    // Credits; the main window appends the translator lines when first shown.
    TMemo* Memo1 = nullptr;
    TButton* Button3 = nullptr; // the maker's address: home page
    TButton* Button2 = nullptr; // "Support Forum"
    TButton* Button1 = nullptr; // "Close"

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);

  private:
    void WidenToTexts();
};

extern TForm2* Form2;

// Makes the About window, hidden, unless it exists, and hands it the
// translator credits when the main window has been shown.
void EnsureAboutWindow();

// Finishes start-up as soon as the main window's first paint is done: the
// windows of the pages not shown yet, then the About window. Nothing on that
// paint needs them, and the user sees the window sooner.
void FinishStartAfterFirstPaint();
