/*
 * Decodes BMP files with Windows or OS/2 headers into Bitmaps, and writes Bitmaps out as plain
 * 24-bit BMP files. ReadBmp checks the headers against the size limits and the file length, picks
 * channel masks and a palette, then hands run-length data to DecodeRle or unpacks uncompressed
 * rows itself. A failed check gives an empty Bitmap.
 */
#include "skin/data/BmpFile.h"

#include <bit>

namespace skin {

namespace {

// Little-endian reads with no bounds check of their own; each caller first makes sure the bytes
// exist.
uint32_t U16(std::span<const uint8_t> b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// One channel from a bit-field mask, widened to 8 bits by repeating its bits
// from the top, as GDI does (5 bits 10000 give 10000100).
struct Channel {
    uint32_t mask = 0;
    int shift = 0, bits = 0;
    explicit Channel(uint32_t m) : mask(m) {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m);
        }
    }
    // Wide channels keep their top 8 bits: a 10-bit channel reading 1023 gives 255.
    unsigned Get(uint32_t v) const {
        if (!mask)
            return 0;
        const uint32_t x = (v & mask) >> shift;
        if (bits >= 8)
            return (x >> (bits - 8)) & 0xFF;
        uint32_t wide = x << (8 - bits);
        // Repeating the bits fills the low end, so full scale is 255 at any width; a 1-bit channel
        // set to 1 becomes 11111111.
        for (int filled = bits; filled < 8; filled += bits)
            wide |= wide >> bits;
        return wide & 0xFF;
    }
};

// Run-length encoded 4- and 8-bit pixels. Rows run bottom-up; pixels the
// codes never reach (skipped by a delta or a short line) stay black, and
// runs past the right edge are cut. Data that ends early ends the picture.
void DecodeRle(std::span<const uint8_t> data, int bpp, const std::vector<Colour>& palette,
               Bitmap& bmp) {
    const int width = bmp.Width(), height = bmp.Height();
    // Indices past the palette draw black.
    auto colourOf = [&](unsigned index) { return index < palette.size() ? palette[index] : 0; };
    int x = 0, row = 0; // row 0 is the bottom one
    // Only pixels inside the picture are stored, but x always advances, so later codes stay
    // aligned.
    auto put = [&](unsigned index) {
        if (x < width && row < height)
            bmp.Row(height - 1 - row)[x] = colourOf(index);
        ++x;
    };
    size_t at = 0;
    while (at + 2 <= data.size() && row < height) {
        const unsigned count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) { // encoded: one index repeated, or two alternating
            for (unsigned i = 0; i < count && x < width; ++i)
                put(bpp == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // delta
            if (at + 2 > data.size())
                break;
            // A delta moves right and up, since rows count from the bottom; the pixels jumped over
            // keep the black they were created with.
            x += data[at];
            row += data[at + 1];
            at += 2;
        } else { // absolute: `value` indices, padded to a 16-bit boundary
            // Four-bit indices pack two per byte: 5 indices take 3 bytes, and padding to an even
            // count makes 4.
            const size_t bytes = bpp == 8 ? value : (value + 1) / 2;
            if (at + bytes > data.size())
                break;
            for (unsigned i = 0; i < value; ++i) {
                const unsigned byte = data[at + (bpp == 8 ? i : i / 2)];
                put(bpp == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 0x0F));
            }
            at += bytes + (bytes & 1);
        }
    }
}

} // namespace

Bitmap ReadBmp(std::span<const uint8_t> file) {
    // 26 bytes are the 14-byte file header plus the smallest, 12-byte, info header.
    if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M')
        return {};
    const uint32_t pixelOffset = U32(file, 10);
    const uint32_t headerSize = U32(file, 14);
    // With the 40-byte minimum below, this keeps every fixed field read from the info header
    // inside the file.
    if (headerSize < 12 || 14 + static_cast<uint64_t>(headerSize) > file.size())
        return {};

    int64_t width, height;
    uint32_t bpp, compression = kRgb, coloursUsed = 0;
    size_t paletteEntry = 4;
    if (headerSize == 12) { // OS/2 core header
        width = U16(file, 18);
        // The height is read as signed, so a value with its top bit set counts as top-down below.
        height = static_cast<int16_t>(U16(file, 20));
        bpp = U16(file, 24);
        paletteEntry = 3;
    } else {
        if (headerSize < 40)
            return {};
        width = static_cast<int32_t>(U32(file, 18));
        height = static_cast<int32_t>(U32(file, 22));
        bpp = U16(file, 28);
        compression = U32(file, 30);
        coloursUsed = U32(file, 46);
    }
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    // The product is taken in 64 bits, so sizes within kMaxSide cannot overflow before meeting
    // kMaxPixels.
    if (width <= 0 || height <= 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide ||
        width * height > Bitmap::kMaxPixels)
        return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return {};
    const bool rle = compression == kRle8 || compression == kRle4;
    // Bit fields only at 16 or 32 bits, each run-length kind only at its own depth, and run-length
    // data only bottom-up.
    const bool valid = compression == kRgb ||
                       (compression == kBitFields && (bpp == 16 || bpp == 32)) ||
                       (compression == kRle8 && bpp == 8 && !topDown) ||
                       (compression == kRle4 && bpp == 4 && !topDown);
    if (!valid)
        return {};

    // Without bit fields 16-bit pixels are 5-5-5. Bit-field masks follow a
    // 40-byte header, or sit inside a larger one.
    Channel red(bpp == 16 ? 0x7C00 : 0xFF0000), green(bpp == 16 ? 0x03E0 : 0xFF00),
        blue(bpp == 16 ? 0x001F : 0xFF);
    size_t afterHeader = 14 + headerSize;
    if (compression == kBitFields) {
        // The masks are read right after the first 40 header bytes even when the header is larger;
        // only an exact 40-byte header moves the palette start past them.
        const size_t at = 14 + 40;
        if (at + 12 > file.size())
            return {};
        red = Channel(U32(file, at));
        green = Channel(U32(file, at + 4));
        blue = Channel(U32(file, at + 8));
        if (headerSize == 40)
            afterHeader += 12;
    }

    std::vector<Colour> palette;
    if (bpp <= 8) {
        const uint32_t maxColours = 1u << bpp;
        // A count of zero, or one larger than the depth allows, means the full 2^bpp entries.
        const uint32_t count = coloursUsed == 0 || coloursUsed > maxColours ? maxColours : coloursUsed;
        if (afterHeader + static_cast<uint64_t>(count) * paletteEntry > file.size())
            return {};
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = afterHeader + i * paletteEntry;
            // Entries are stored blue, green, red, with a fourth unused byte except in the OS/2
            // form.
            palette.push_back(MakeColour(file[at + 2], file[at + 1], file[at]));
        }
    }

    // Run-length data runs from the pixel offset to the end of the file.
    if (rle) {
        if (pixelOffset > file.size())
            return {};
        Bitmap bmp(static_cast<int>(width), static_cast<int>(height));
        DecodeRle(file.subspan(pixelOffset), static_cast<int>(bpp), palette, bmp);
        return bmp;
    }

    // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes and are stored in 12.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    // Every row must fit between the pixel offset and the end of the file before any pixel is
    // read.
    if (pixelOffset > file.size() || stride * height > file.size() - pixelOffset)
        return {};

    Bitmap bmp(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the picture's last row first.
        const int fileRow = topDown ? y : static_cast<int>(height) - 1 - y;
        const size_t row = pixelOffset + static_cast<size_t>(stride) * fileRow;
        Colour* out = bmp.Row(y);
        for (int x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const size_t bit = static_cast<size_t>(x) * bpp;
                const unsigned byte = file[row + bit / 8];
                // Pixels pack from the high bits: at 4 bits, x = 3 is bit 12, the low nibble of
                // the row's second byte.
                const unsigned index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // Indices past a short palette read as black.
                out[x] = index < palette.size() ? palette[index] : 0;
                break;
            }
            case 16: {
                const uint32_t v = U16(file, row + static_cast<size_t>(x) * 2);
                out[x] = MakeColour(red.Get(v), green.Get(v), blue.Get(v));
                break;
            }
            case 24: {
                const size_t at = row + static_cast<size_t>(x) * 3;
                out[x] = MakeColour(file[at + 2], file[at + 1], file[at]);
                break;
            }
            case 32: {
                const uint32_t v = U32(file, row + static_cast<size_t>(x) * 4);
                out[x] = MakeColour(red.Get(v), green.Get(v), blue.Get(v));
                break;
            }
            }
        }
    }
    return bmp;
}

std::vector<uint8_t> WriteBmp24(const Bitmap& bitmap) {
    const uint32_t w = static_cast<uint32_t>(bitmap.Width()), h = static_cast<uint32_t>(bitmap.Height());
    const uint32_t stride = (w * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * h;
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) { out.push_back(v & 0xFF); out.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    out.push_back('B');
    out.push_back('M');
    // File header: total size, a zero for the two reserved words, then the pixel offset just past
    // the 40-byte info header.
    u32(14 + 40 + imageSize);
    u32(0);
    u32(14 + 40);
    u32(40);
    // A positive height, so the rows are written bottom-up; no palette follows and both colour
    // counts are zero.
    u32(w);
    u32(h);
    u16(1);
    u16(24);
    u32(kRgb);
    u32(imageSize);
    u32(2835); // 72 dpi
    u32(2835);
    u32(0);
    u32(0);
    for (uint32_t y = h; y-- > 0;) {
        const Colour* row = bitmap.Row(static_cast<int>(y));
        for (uint32_t x = 0; x < w; ++x) {
            out.push_back(static_cast<uint8_t>(BlueOf(row[x])));
            out.push_back(static_cast<uint8_t>(GreenOf(row[x])));
            out.push_back(static_cast<uint8_t>(RedOf(row[x])));
        }
        out.insert(out.end(), stride - w * 3, 0);
    }
    return out;
}

} // namespace skin
