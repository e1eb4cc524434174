/*
 * Implements the skin-archive commands, each returning a process exit status. Pack builds an image
 * from a folder's bitmaps and its one description. Unpack, List and Check first open the image
 * through OpenSkin, which prints the reader's refusal. Check goes on to build every skin object
 * from the .ini and report on them. File input and output go through ReadFile and WriteFile, which
 * throw std::runtime_error on failure and leave the report to the caller.
 */
#include "Tool.h"

#include "skin/data/LZH.h"
#include "skin/data/QuickIni.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/data/SkinReader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace skintool {

using namespace skin;

// Reads the whole file into memory as raw bytes; an empty file gives an empty vector.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The stream is checked only after the write: a stream that failed to open stays failed
    // through write, so one check covers both open and write errors.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

int Pack(const fs::path& dir, const fs::path& out) {
    std::vector<ArchiveMember> members;
    int descriptions = 0;
    std::vector<fs::path> files;
    // Takes only regular files at the top level of dir, with no recursion into subfolders.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Sorting by path makes the member order the same whatever order the directory listing
    // returns.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        // Lowercased, so "SKIN.INI" and "a.BMP" count too. Example: a.bmp, skin.ini and notes.txt
        // give the members a.bmp and skin.ini, with descriptions = 1.
        const std::string ext = LowerAscii(f.extension().string());
        if (ext == ".ini")
            ++descriptions;
        else if (ext != ".bmp")
            continue;
        members.push_back({f.filename().string(), ReadFile(f)});
    }
    // Both zero and several descriptions are refused, and no output file is written.
    if (descriptions != 1) {
        std::fprintf(stderr, "skintool: %s must hold exactly one .ini description (found %d)\n",
                     dir.string().c_str(), descriptions);
        return 1;
    }
    const std::vector<uint8_t> image = PackSkin(members, 70000);
    WriteFile(out, image);
    std::printf("%zu files, %zu bytes packed\n", members.size(), image.size());
    return 0;
}

namespace {

// Opens a skin image and says why when it is refused.
bool OpenSkin(const fs::path& in, TSkinReader& reader) {
    if (!reader.Open(ReadFile(in))) {
        std::string why = reader.Error();
        // Carriage returns become spaces so the reader's message prints as one unbroken line.
        std::replace(why.begin(), why.end(), '\r', ' ');
        std::fprintf(stderr, "skintool: %s refused: %s\n", in.string().c_str(), why.c_str());
        return false;
    }
    return true;
}

// Archive names become file names only when they cannot leave the folder.
bool SafeMemberName(const std::string& name) {
    // Rejects names that would mean the folder itself or its parent.
    if (name.empty() || name == "." || name == "..")
        return false;
    // A separator or drive colon could place the file outside the folder, and control characters
    // below 32 are refused too. For example, "sub/a.bmp" fails while "a.bmp" passes.
    return name.find_first_of("/\\:") == std::string::npos &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32; });
}

} // namespace

int Unpack(const fs::path& in, const fs::path& dir) {
    TSkinReader reader;
    if (!OpenSkin(in, reader))
        return 1;
    fs::create_directories(dir);
    int skipped = 0;
    // One buffer is reused for every member; ExtractFile refills it each time.
    std::vector<uint8_t> bytes;
    for (const std::string& name : reader.Names()) {
        // An unsafe name skips only that member. The rest are still written, but the exit status
        // becomes 1.
        if (!SafeMemberName(name)) {
            std::fprintf(stderr, "skintool: skipped unsafe name \"%s\"\n", name.c_str());
            ++skipped;
            continue;
        }
        reader.ExtractFile(name, bytes);
        // WriteFile truncates, so a file of the same name already in dir is overwritten.
        WriteFile(dir / name, bytes);
    }
    return skipped ? 1 : 0;
}

int List(const fs::path& in) {
    TSkinReader reader;
    if (!OpenSkin(in, reader))
        return 1;
    std::printf("version %u, %zu files, %zu data bytes\n", reader.Version(), reader.Names().size(),
                reader.DataSize());
    // Summed in 64 bits so that adding many member sizes cannot wrap.
    uint64_t sum = 0;
    for (size_t i = 0; i < reader.Names().size(); ++i) {
        std::printf("%10u  %s\n", reader.Sizes()[i], reader.Names()[i].c_str());
        sum += reader.Sizes()[i];
    }
    // A mismatch only prints a warning; List still returns 0.
    if (sum != reader.DataSize())
        std::printf("warning: sizes add up to %llu, not %zu\n", static_cast<unsigned long long>(sum),
                    reader.DataSize());
    return 0;
}

int Check(const fs::path& in) {
    TSkinReader reader;
    if (!OpenSkin(in, reader))
        return 1;
    std::vector<uint8_t> description;
    // An empty returned name means no member matched .ini.
    const std::string iniName = reader.ExtractFirstMatch(".ini", description);
    if (iniName.empty()) {
        std::fprintf(stderr, "skintool: %s has no .ini description\n", in.string().c_str());
        return 1;
    }
    TQuickIni ini;
    ini.LoadFromStream(description);
    TSkinObjects skin;
    TFixedSystemInfo system;
    std::string error;
    // Build decodes the pictures through the reader, and a false result refuses the whole skin.
    if (!skin.Build(ini, reader, system, error)) {
        std::fprintf(stderr, "skintool: %s refused: %s\n", in.string().c_str(), error.c_str());
        return 1;
    }

    std::printf("skin \"%s\" (version %u, description %s)\n", skin.SkinName.c_str(),
                reader.Version(), iniName.c_str());
    std::printf("%-22s %9s %5s %15s %5s %4s %5s\n", "object", "image", "frame", "margins l,t,r,b",
                "trans", "tile", "style");
    for (const TDataSkinObject* o : skin.AllObjects()) {
        char image[24], margins[40];
        std::snprintf(image, sizeof image, "%dx%d", o->Image.Width(), o->Image.Height());
        std::snprintf(margins, sizeof margins, "%d,%d,%d,%d", o->LeftWidth, o->TopHeight,
                      o->RightWidth, o->BottomHeight);
        std::printf("%-22s %9s %5d %15s %5d %4d %5d", o->IDName.c_str(), image, o->Frame, margins,
                    o->Trans, o->Tile, o->Style);
        if (const auto* b = dynamic_cast<const TDataSkinSysButton*>(o))
            std::printf("  action %d align %d at %d,%d visibility %d/%d", b->Action, b->Align,
                        b->Xcoord, b->Ycoord, b->Visibility, b->Visibility1);
        // The table notes frames of zero or less, which are drawn as frame 1.
        if (o->Frame <= 0)
            std::printf("  (frame 0 drawn as 1)");
        std::printf("\n");
    }
    std::printf("colours:");
    for (int i = 0; i < kSkinColourCount; ++i)
        if (i != 9 && i != 10)
            std::printf(" %d=#%02X%02X%02X%s", i, RedOf(skin.Colours[i]), GreenOf(skin.Colours[i]),
                        BlueOf(skin.Colours[i]), skin.ColourGiven[i] ? "" : "*");
    std::printf("\n(* = not given by the skin, system default)\n");
    std::printf("pictures: %lld pixels decoded\n", static_cast<long long>(skin.DecodedPixels));
    for (const std::string& p : skin.Problems)
        std::printf("problem: %s\n", p.c_str());
    std::printf("%zu problem(s)\n", skin.Problems.size());
    // Scripts that check skins rely on the status.
    return skin.Problems.empty() ? 0 : 1;
}

int LzhEncodeFile(const fs::path& in, const fs::path& out) {
    WriteFile(out, LzhEncode(ReadFile(in)));
    return 0;
}

int LzhDecodeFile(const fs::path& in, const fs::path& out) {
    // Like encoding, this runs the whole file through memory in one pass.
    WriteFile(out, LzhDecode(ReadFile(in)));
    return 0;
}

} // namespace skintool
