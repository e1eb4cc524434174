/*
 * Shows a long digest's progress in the status bar's first panel on a 250 ms timer, and puts the
 * panel's former text back when destroyed.
 */
#include "pages/LongDigestProgress.h"

#include <windows.h>

#include "pages/DigestProgress.h"
#include "pages/LongDigestWorker.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/ExtCtrls.h"

namespace {
constexpr unsigned kProgressMs = 250;
}

LongDigestProgress::LongDigestProgress(TStatusBar& status, const LongDigestWorker& worker)
    : status_(status), worker_(worker), before_(status.PanelText(0)), startMs_(GetTickCount64()),
      timer_(std::make_unique<TTimer>(nullptr)) {
    timer_->SetInterval(kProgressMs);
    timer_->OnTimer = [this](TObject*) { Show(); };
}

LongDigestProgress::~LongDigestProgress() {
    // The timer goes first, so no tick can run Show after the old text is restored.
    timer_.reset();
    ui::Guarded([this] { status_.SetPanelText(0, before_); });
}

void LongDigestProgress::Show() {
    const uint64_t total = worker_.Total();
    if (total == 0)
        return; // still summing the sizes
    std::wstring text = DigestProgressText(worker_.Done(), total, GetTickCount64() - startMs_);
    // Setting the panel only when the text changed spares it needless repaints.
    if (text != shown_) {
        status_.SetPanelText(0, text);
        shown_ = std::move(text);
    }
}
