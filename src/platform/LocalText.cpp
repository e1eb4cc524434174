/*
 * Keeps one process-wide provider that any thread may set or read; LocalText uses its answer
 * unless it is empty, else the English text.
 */
#include "platform/LocalText.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<TextProvider> provider{nullptr};
}

void SetTextProvider(TextProvider p) {
    provider.store(p);
}

std::wstring LocalText(int slot, std::wstring_view english) {
    if (const TextProvider p = provider.load()) {
        std::wstring text = p(slot, english);
        if (!text.empty())
            return text;
    }
    return std::wstring(english);
}

} // namespace platform
