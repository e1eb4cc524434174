// A test program copied beside planted libraries runs one child test; the
// mode tells it which ("" in the ordinary run).
#pragma once

#include <string>

std::wstring PlantedChildMode();
