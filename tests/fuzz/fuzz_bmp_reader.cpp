// Any bytes as a bitmap file.
#include "skin/data/BmpFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const skin::Bitmap b = skin::ReadBmp({data, size});
    if (!b.Empty() && b.Pixels().size() != static_cast<size_t>(b.Width()) * b.Height())
        std::abort();
    return 0;
}
