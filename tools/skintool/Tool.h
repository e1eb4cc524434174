// skintool's commands; each returns the process exit status.
#pragma once

#include "skin/data/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace skintool {

namespace fs = std::filesystem;

// Shared by all commands; both throw std::runtime_error when the file cannot be opened or written.
std::vector<uint8_t> ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes);

// Commands report refusals on stderr and return 1; exceptions from file access are left for main
// to report.
int Pack(const fs::path& dir, const fs::path& out);
int Unpack(const fs::path& in, const fs::path& dir);
int List(const fs::path& in);
int Check(const fs::path& in);
int LzhEncodeFile(const fs::path& in, const fs::path& out);
int LzhDecodeFile(const fs::path& in, const fs::path& out);
int Preview(const fs::path& in, const fs::path& out);

} // namespace skintool
