// Image files are judged before they are decoded: a header that claims a huge picture, a file of
// too many bytes or a header that cannot be read is refused at once, without the memory the
// picture would need; pictures within the limits load as before.
#include "EngineTestSupport.h"

#include "platform/engine/ImageHeader.h"
#include "tests/support/PngTestSupport.h"

#include <sys/resource.h>

#include <fstream>

using namespace eng;
using namespace enginetest;

namespace {

using testsupport::ClaimingPng;

// A JPEG's start: an APP0 segment, then a frame header claiming width x height.
std::string ClaimingJpeg(uint16_t width, uint16_t height) {
    std::string j("\xFF\xD8", 2);
    j += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    j += std::string("\xFF\xC0\x00\x11\x08", 5);
    j += static_cast<char>(height >> 8);
    j += static_cast<char>(height & 0xFF);
    j += static_cast<char>(width >> 8);
    j += static_cast<char>(width & 0xFF);
    j += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 12);
    return j;
}

std::string ClaimingGif(uint16_t width, uint16_t height) {
    std::string g = "GIF89a";
    g += static_cast<char>(width & 0xFF);
    g += static_cast<char>(width >> 8);
    g += static_cast<char>(height & 0xFF);
    g += static_cast<char>(height >> 8);
    g += std::string("\x00\x00\x00\x3B", 4);
    return g;
}

long PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class ImageLimitsTest : public EngineTest {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = m_dir + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void TearDown() override {
        Texture::setImageLimits(Texture::ImageLimits{});
        EngineTest::TearDown();
    }
};

TEST_F(ImageLimitsTest, HeadersAreReadForEachFormat) {
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
        ImageFormat format;
        int width, height;
    } cases[] = {
        {"claim.png", ClaimingPng(30000, 20000), true, ImageFormat::Png, 30000, 20000},
        {"claim.jpg", ClaimingJpeg(30000, 20000), true, ImageFormat::Jpeg, 30000, 20000},
        {"claim.gif", ClaimingGif(640, 480), true, ImageFormat::Gif, 640, 480},
        {"zero.png", ClaimingPng(0, 10), false, ImageFormat::Unknown, 0, 0},
        {"huge.png", ClaimingPng(0x80000000u, 1), false, ImageFormat::Unknown, 0, 0},
        {"cut.jpg", ClaimingJpeg(100, 100).substr(0, 24), false, ImageFormat::Unknown, 0, 0},
        {"text.txt", "just some text, not a picture", false, ImageFormat::Unknown, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHeader header;
        EXPECT_EQ(ReadImageHeader(Write(c.name, c.bytes), &header), c.readable);
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
    }
    // The project's own PNG writer agrees.
    ASSERT_TRUE(writeSolidPng(m_dir + "real.png", 7, 3, Color4B(1, 2, 3, 255)));
    ImageHeader real;
    ASSERT_TRUE(ReadImageHeader(m_dir + "real.png", &real));
    EXPECT_EQ(real.width, 7);
    EXPECT_EQ(real.height, 3);
}

TEST_F(ImageLimitsTest, PicturesPastTheLimitsAreRefusedUndecodedAndOthersLoad) {
    const long peakBefore = PeakRssMb();
    // A few dozen bytes each, claiming billions of bytes of pixels.
    for (const std::string& path :
         {Write("claim.png", ClaimingPng(30000, 30000)), Write("claim.jpg", ClaimingJpeg(30000, 30000)),
          Write("claim.gif", ClaimingGif(30000, 30000))}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Texture::createWithFile(path), nullptr);
    }
    const long grew = PeakRssMb() - peakBefore;
    std::printf("three pictures claiming 30000 x 30000: the peak memory grew by %ld MiB\n", grew);
    EXPECT_LT(grew, 64);

    // The side limit holds at its edge.
    ASSERT_TRUE(writeSolidPng(m_dir + "edge.png", 4096, 1, Color4B(9, 9, 9, 255)));
    ASSERT_TRUE(writeSolidPng(m_dir + "past.png", 4097, 1, Color4B(9, 9, 9, 255)));
    Texture* edge = Texture::createWithFile(m_dir + "edge.png");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->getPixelsWide(), 4096);
    EXPECT_EQ(Texture::createWithFile(m_dir + "past.png"), nullptr);

    // The byte limit, and a file whose size cannot be read first.
    Texture::ImageLimits small;
    small.maxFileBytes = 64;
    Texture::setImageLimits(small);
    EXPECT_EQ(Texture::createWithFile(m_dir + "edge.png"), nullptr);
    Texture::setImageLimits(Texture::ImageLimits{});
    EXPECT_NE(Texture::createWithFile(m_dir + "edge.png"), nullptr);
    EXPECT_EQ(Texture::createWithFile(Write("text.png", "no picture at all")), nullptr);
}

TEST_F(ImageLimitsTest, WithoutARendererAClaimIsRefusedToo) {
    Director::instance().shutdown();
    Director::instance().initWithoutRenderer(1024, 768);
    EXPECT_EQ(Texture::createWithFile(Write("claim.png", ClaimingPng(30000, 30000))), nullptr);
    ASSERT_TRUE(writeSolidPng(m_dir + "ok.png", 40, 30, Color4B(9, 9, 9, 255)));
    Texture* ok = Texture::createWithFile(m_dir + "ok.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPixelsHigh(), 30);
}

}  // namespace
