// Any text as the skin description, built against a small archive of
// pictures whose names the corpus uses.
#include "skin/data/BmpFile.h"
#include "skin/data/NineSlice.h"
#include "skin/data/QuickIni.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/data/SkinReader.h"

namespace {

const skin::TSkinReader& Pictures() {
    static const skin::TSkinReader reader = [] {
        using skin::Bitmap;
        std::vector<skin::ArchiveMember> members;
        const struct {
            const char* name;
            int w, h;
        } sizes[] = {{"a.bmp", 60, 21}, {"b.bmp", 210, 21}, {"c.bmp", 1, 1}, {"d.bmp", 40, 52},
                     {"e.bmp", 120, 9}, {"f.bmp", 13, 200}};
        for (const auto& s : sizes) {
            Bitmap b(s.w, s.h, 0x808080);
            b.SetPixel(0, 0, skin::kKeyColour);
            members.push_back({s.name, skin::WriteBmp24(b)});
        }
        members.push_back({"g.bmp", {'B', 'M', 1, 2, 3}});
        skin::TSkinReader r;
        r.OpenArchive(skin::BuildSkinArchive(members));
        return r;
    }();
    return reader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    skin::TQuickIni ini;
    ini.LoadFromStream({data, size});
    skin::TSkinObjects objects;
    skin::TFixedSystemInfo system;
    std::string error;
    objects.Build(ini, Pictures(), system, error);
    // Every object must also be drawable at a few sizes.
    for (const skin::TDataSkinObject* o : objects.AllObjects())
        for (int frame : {1, 2, 5})
            skin::RenderSkinObject(*o, 23, 7, frame);
    return 0;
}
