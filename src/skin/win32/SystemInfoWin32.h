// The system's own colours and metrics for the skin build.
#pragma once

#include "skin/data/Colour.h"

namespace skin {

class TWin32SystemInfo : public TSystemInfo {
public:
    Colour SysColour(int index) const override;
    int VScrollWidth() const override;
};

} // namespace skin
