#include "RenderFixture.h"
#include "TestFiles.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/ImagePrefetch.h"
#include "TorvaFramework/render/PngImage.h"
#include "TorvaFramework/render/Sprite.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>

namespace {

// Top row red, bottom row blue: any flip shows at once.
Image redOverBlue() {
    Image image(2, 2, rgba(0xFF0000FF));
    image.at(0, 1) = image.at(1, 1) = rgba(0x0000FFFF);
    return image;
}

using TextureTest = RenderTest;

TEST_F(TextureTest, FreshTextureMeasuresInPixels) {
    const Texture texture;
    EXPECT_EQ(texture.uvWidth, 1u);
    EXPECT_EQ(texture.uvHeight, 1u);
    EXPECT_EQ(texture.imageWidth, 1);
    EXPECT_EQ(texture.imageHeight, 1);
    EXPECT_FALSE(texture.loaded);
    EXPECT_TRUE(texture.path.empty());
}

TEST_F(TextureTest, PngComesOutTheRightWayUp) {
    TempDir dir;
    const std::string png = dir.file("two.png");
    ASSERT_TRUE(writePng(png, redOverBlue()));

    Texture texture;
    ASSERT_TRUE(texture.load(png));
    EXPECT_TRUE(texture.loaded);
    EXPECT_EQ(texture.path, png);
    EXPECT_EQ(texture.imageWidth, 2);
    EXPECT_EQ(texture.imageHeight, 2);
    EXPECT_EQ(texture.uvWidth, 2u);
    EXPECT_EQ(texture.uvHeight, 2u);
    ASSERT_TRUE(glIsTexture(texture.textureName));

    // GL keeps the bottom row first: t near 0 is blue, t near 1 red.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture.textureName);
    std::vector<std::uint8_t> texels(16);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels, (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255,
                                                 255, 0, 0, 255}));
    GLint minFilter = 0;
    GLint magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);

    // Drawn magnified eight times, the top is red and the bottom blue, with hard edges.
    Sprite sprite(&renderer());
    sprite.texture = &texture;
    sprite.width = sprite.height = 2;
    sprite.geometryDirty = true;
    sprite.setFrameRect(0, 0, 0, 2, 2);
    clearTarget(renderer(), rgba(0x000000FF));
    renderer().setView(0, 0, 960, 640, 120, 80);
    sprite.draw();
    Image expected(16, 16, rgba(0xFF0000FF));
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            expected.at(x, y) = rgba(0x0000FFFF);
    EXPECT_EQ(compareImages(expected, readTopDown(640, 0, 0, 16, 16)), "");
}

TEST_F(TextureTest, SecondLoadIsIgnored) {
    TempDir dir;
    const std::string first = dir.file("first.png");
    const std::string second = dir.file("second.png");
    ASSERT_TRUE(writePng(first, redOverBlue()));
    ASSERT_TRUE(writePng(second, Image(4, 8, rgba(0x00FF00FF))));

    Texture texture;
    ASSERT_TRUE(texture.load(first));
    const std::uint32_t name = texture.textureName;
    EXPECT_TRUE(texture.load(second));
    EXPECT_EQ(texture.path, first);
    EXPECT_EQ(texture.textureName, name);
    EXPECT_EQ(texture.imageWidth, 2);
    EXPECT_EQ(texture.uvHeight, 2u);
}

struct BadImage {
    const char* name;
    const char* file;     // created in a temp folder, or none
    std::string contents; // what it holds
};

void PrintTo(const BadImage& c, std::ostream* out) {
    *out << c.name;
}

class TextureLoadFailureTest : public RenderTest, public testing::WithParamInterface<BadImage> {};

TEST_P(TextureLoadFailureTest, ReportsAndStaysUnloaded) {
    const BadImage& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.file);
    if (!c.contents.empty())
        writeFile(path, c.contents);

    Texture texture;
    StdoutCapture capture;
    EXPECT_FALSE(texture.load(path));
    EXPECT_EQ(capture.text(), "Error loading file: " + path + "\n");
    EXPECT_FALSE(texture.loaded);
    EXPECT_EQ(texture.textureName, 0u);
    EXPECT_EQ(texture.uvWidth, 1u);
    EXPECT_EQ(texture.uvHeight, 1u);

    // A failed load leaves the texture open to another attempt.
    const std::string good = dir.file("good.png");
    ASSERT_TRUE(writePng(good, redOverBlue()));
    EXPECT_TRUE(texture.load(good));
    EXPECT_TRUE(texture.loaded);
    EXPECT_EQ(texture.path, good);
}

std::string truncatedPng() {
    TempDir dir;
    writePng(dir.file("whole.png"), patternImage(16, 16));
    const std::string whole = readText(dir.file("whole.png"));
    return whole.substr(0, whole.size() / 2);
}

// A real PNG whose header states another size. The checksum of the header chunk is left
// as it was: the size must be refused before anything would look at it.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    TempDir dir;
    writePng(dir.file("small.png"), patternImage(4, 4));
    std::string bytes = readText(dir.file("small.png"));
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xff);
        bytes[20 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xff);
    }
    return bytes;
}

// A picture's header followed by an image-data chunk that states `length` bytes and
// holds none, then the end chunk.
std::string chunkClaiming(std::uint32_t length) {
    std::string bytes = pngClaiming(4, 4).substr(0, 33);
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((length >> (24 - 8 * i)) & 0xff);
    bytes += std::string("IDAT\0\0\0\0", 8);
    return bytes + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}

// 21 bytes that the image library reads as a greyscale picture of 3352 x 53633.
const char* const kPortableGraymap = "P5\n3352 53633\n255\n\x01\x02";

INSTANTIATE_TEST_SUITE_P(
    Files, TextureLoadFailureTest,
    testing::Values(BadImage{"Missing", "absent.png", ""},
                    BadImage{"NotAnImage", "notes.png", "These are words, not pixels.\n"},
                    BadImage{"Truncated", "cut.png", truncatedPng()},
                    BadImage{"OtherFormat", "other.png", kPortableGraymap},
                    BadImage{"Huge", "huge.png", pngClaiming(16384, 16384)},
                    BadImage{"WiderThanAllowed", "wide.png", pngClaiming(kMaxImageSide + 1, 4)},
                    BadImage{"TallerThanAllowed", "tall.png", pngClaiming(4, kMaxImageSide + 1)},
                    BadImage{"ZeroSized", "zero.png", pngClaiming(0, 4)},
                    BadImage{"BeyondInt", "neg.png", pngClaiming(0x80000000u, 4)},
                    BadImage{"ChunkLongerThanTheFile", "chunk.png", chunkClaiming(0x1d051cbbu)},
                    BadImage{"NoEndChunk", "noend.png", chunkClaiming(0).substr(0, 45)}),
    [](const testing::TestParamInfo<BadImage>& info) { return info.param.name; });

TEST_F(TextureTest, HugeFilesAreRefusedUnread) {
    TempDir dir;
    const std::string path = dir.file("sparse.png");
    ASSERT_TRUE(writePng(path, redOverBlue()));
    std::filesystem::resize_file(path, std::uintmax_t(kMaxImageFileBytes) + 1);
    Texture texture;
    StdoutCapture capture;
    EXPECT_FALSE(texture.load(path));
    EXPECT_EQ(capture.text(), "Error loading file: " + path + "\n");
}

// The widest picture allowed loads: the limit is the smaller of 8192 and what GL takes.
TEST_F(TextureTest, PicturesUpToTheLimitLoad) {
    GLint glLimit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glLimit);
    const int side = std::min<int>(glLimit, kMaxImageSide);
    TempDir dir;
    const std::string path = dir.file("wide.png");
    ASSERT_TRUE(writePng(path, Image(side, 1, rgba(0x00FF00FF))));
    Texture texture;
    ASSERT_TRUE(texture.load(path));
    EXPECT_EQ(texture.imageWidth, side);
    EXPECT_EQ(texture.imageHeight, 1);
}

std::string bigEndian(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    return out;
}

std::string chunk(const char* type, const std::string& body) {
    // The image library does not check the checksums; they are left zero.
    return bigEndian(static_cast<std::uint32_t>(body.size())) + type + body + std::string(4, '\0');
}

// A PNG of the given header with `imageData` as its one image-data chunk.
std::string pngOf(std::uint32_t width, std::uint32_t height, int depth, int colour, bool interlaced,
                  const std::string& imageData) {
    const std::string header = bigEndian(width) + bigEndian(height) + static_cast<char>(depth) +
                               static_cast<char>(colour) + std::string(2, '\0') +
                               static_cast<char>(interlaced ? 1 : 0);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", imageData) +
           chunk("IEND", "");
}

// A zlib stream of `bytes` zero bytes (rounded up to a multiple of 258) in a few bytes:
// one literal, then copies of 258 bytes from one byte back, in fixed Huffman codes.
std::string zlibZeros(std::size_t bytes) {
    std::string out("\x78\x01", 2);
    unsigned acc = 0;
    int filled = 0;
    auto put = [&](unsigned bit) {
        acc |= bit << filled;
        if (++filled == 8) {
            out += static_cast<char>(acc);
            acc = 0;
            filled = 0;
        }
    };
    auto code = [&](unsigned value, int length) { // Huffman codes go highest bit first
        for (int i = length - 1; i >= 0; --i)
            put((value >> i) & 1);
    };
    put(1); // the last block
    put(1); // fixed codes: type 1, lowest bit first
    put(0);
    code(0x30, 8); // the literal 0
    for (std::size_t done = 1; done < bytes; done += 258) {
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    code(0, 7); // end of block
    while (filled)
        put(0);
    return out + std::string(4, '\0'); // the checksum, unchecked
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What decoding takes is worked out from the header before any pixel is decoded: the
// size with the bit depth, the channels and interlacing. A picture the game could use
// (its sheet, the widest strip) is within the budget; the huge ones inside the side
// limit are refused without a byte of memory spent on them. Image data that inflates to
// more than the header needs (compressed zeros) is refused too, before the image library
// would grow its buffer for it.
TEST(PngBudget, DecodingMemoryIsBoundedFromTheHeader) {
    const std::string tiny = zlibZeros(1);
    const struct {
        const char* what;
        std::string png;
        bool withinBudget;
    } cases[] = {
        {"the sheet", pngOf(1024, 1024, 8, 6, false, tiny), true},
        {"the widest strip", pngOf(kMaxImageSide, 1, 8, 6, false, tiny), true},
        {"2048 x 2048 interlaced", pngOf(2048, 2048, 8, 6, true, tiny), true},
        {"8192 x 8192 16-bit interlaced", pngOf(8192, 8192, 16, 6, true, tiny), false},
        {"8192 x 8192 16-bit grey", pngOf(8192, 8192, 16, 0, false, tiny), false},
        {"8192 x 8192 8-bit", pngOf(8192, 8192, 8, 6, false, tiny), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.png.data());
        const std::optional<std::size_t> needs = pngDecodeBytes(bytes, c.png.size());
        ASSERT_TRUE(needs);
        EXPECT_EQ(*needs <= kMaxImageDecodeBytes, c.withinBudget) << *needs;
        const long before = peakResidentKb();
        if (!c.withinBudget) {
            EXPECT_FALSE(decodePng(bytes, c.png.size(), kMaxImageSide));
        }
        EXPECT_LT(peakResidentKb() - before, 16 * 1024);
    }

    // 1 x 1 pixel whose data inflates to 256 MB.
    const std::string bomb = pngOf(1, 1, 8, 6, false, zlibZeros(std::size_t(256) << 20));
    const long before = peakResidentKb();
    EXPECT_FALSE(
        decodePng(reinterpret_cast<const unsigned char*>(bomb.data()), bomb.size(), kMaxImageSide));
    EXPECT_LT(peakResidentKb() - before, 16 * 1024);
}

// The header alone: the signature, then the size from the IHDR chunk; nothing short of
// that, and nothing but a PNG, gives a size.
TEST(PngHeader, SizeComesFromTheHeaderOfAPngOnly) {
    const std::string png = pngClaiming(640, 480);
    const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
    const std::optional<PngSize> size = pngHeaderSize(bytes, png.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 640);
    EXPECT_EQ(size->height, 480);
    EXPECT_TRUE(pngHeaderSize(bytes, 24));
    EXPECT_FALSE(pngHeaderSize(bytes, 23));
    EXPECT_FALSE(pngHeaderSize(nullptr, 0));
    const auto* other = reinterpret_cast<const unsigned char*>(kPortableGraymap);
    EXPECT_FALSE(pngHeaderSize(other, std::strlen(kPortableGraymap)));
    std::string wrongChunk = png;
    wrongChunk[12] = 'X';
    EXPECT_FALSE(pngHeaderSize(reinterpret_cast<const unsigned char*>(wrongChunk.data()),
                               wrongChunk.size()));
}

} // namespace

namespace {

// The top-left pixel of a picture the prefetch handed out (rows come bottom first).
std::uint32_t topLeft(const PngImage& image) {
    const unsigned char* p =
        image.pixels.get() + static_cast<std::size_t>(image.height - 1) * image.width * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

TEST(ImagePrefetch, HandsOutTheDecodedPictureOnceAndOnlyForItsPath) {
    TempDir dir;
    const std::string png = dir.file("sheet.png");
    ASSERT_TRUE(writePng(png, redOverBlue()));
    prefetchImage(png);
    EXPECT_FALSE(takePrefetchedImage(dir.file("other.png"), kMaxImageSide));
    std::optional<PrefetchedImage> taken = takePrefetchedImage(png, kMaxImageSide);
    ASSERT_TRUE(taken && taken->image);
    EXPECT_EQ(taken->image->width, 2);
    EXPECT_EQ(taken->image->height, 2);
    EXPECT_EQ(topLeft(*taken->image), 0xFF0000FFu);
    EXPECT_FALSE(takePrefetchedImage(png, kMaxImageSide)) << "handed out twice";
    endImagePrefetch();
}

// What happens to the file while the worker may be decoding it. Whatever the timing, the
// texture never gets a picture the path no longer names, and a file the worker could not
// use is not read again.
struct PrefetchCase {
    const char* name;
    std::function<void(const std::string& path)> afterStart;
    std::int32_t maxSide;
    bool mayHandOutPicture; // the file's current picture, blue
};

TEST(ImagePrefetch, NeverHandsOutAPictureThePathNoLongerNames) {
    const Image blue(3, 3, rgba(0x0000FFFF));
    const PrefetchCase cases[] = {
        {"rewritten with another picture",
         [&](const std::string& p) { ASSERT_TRUE(writePng(p, blue)); }, kMaxImageSide, true},
        {"removed", [](const std::string& p) { std::filesystem::remove(p); }, kMaxImageSide, false},
        {"replaced by a file that is no PNG",
         [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "not a picture"; },
         kMaxImageSide, false},
        {"too large for the graphics card", [](const std::string&) {}, 1, false},
    };
    for (const PrefetchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string png = dir.file("sheet.png");
        ASSERT_TRUE(writePng(png, redOverBlue()));
        prefetchImage(png);
        c.afterStart(png);
        const std::optional<PrefetchedImage> taken = takePrefetchedImage(png, c.maxSide);
        if (taken && taken->image) {
            EXPECT_TRUE(c.mayHandOutPicture);
            EXPECT_EQ(taken->image->width, 3);
            EXPECT_EQ(topLeft(*taken->image), 0x0000FFFFu);
        }
        endImagePrefetch();
    }
}

// A failure the worker found is the load's failure: the texture stays unloaded.
TEST_F(TextureTest, APrefetchedFileThatIsNoPictureFailsTheLoad) {
    TempDir dir;
    const std::string path = dir.file("sheet.png");
    std::ofstream(path) << "not a picture";
    prefetchImage(path);
    Texture texture;
    EXPECT_FALSE(texture.load(path));
    EXPECT_FALSE(texture.loaded);
    endImagePrefetch();
}

TEST_F(TextureTest, APrefetchedPictureLoadsAsTheFileWouldHave) {
    TempDir dir;
    const std::string png = dir.file("sheet.png");
    const Image pattern = patternImage(5, 3);
    ASSERT_TRUE(writePng(png, pattern));
    prefetchImage(png);
    Texture texture;
    ASSERT_TRUE(texture.load(png));
    endImagePrefetch();
    EXPECT_EQ(texture.imageWidth, 5);
    EXPECT_EQ(texture.imageHeight, 3);
    std::vector<std::uint8_t> texels(5 * 3 * 4);
    glBindTexture(GL_TEXTURE_2D, texture.textureName);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // GL's first row is the file's bottom row.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t* t = &texels[(static_cast<std::size_t>(2 - y) * 5 + x) * 4];
            const Rgba& want = pattern.at(x, y);
            EXPECT_EQ((std::vector<std::uint8_t>{t[0], t[1], t[2], t[3]}),
                      (std::vector<std::uint8_t>{want.r, want.g, want.b, want.a}))
                << "pixel " << x << ", " << y;
        }
}

} // namespace
