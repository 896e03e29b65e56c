// The engine's parsers fed what a corrupt install or a modder could give them: property lists
// nested without end, reals no integer can hold, and bitmap fonts with metrics at the ends of int.
#include "EngineTestSupport.h"

#include <climits>
#include <cmath>
#include <fstream>

using namespace eng;
using namespace enginetest;

namespace {

// Each array holds exactly one element, so a test can walk down with at(0). A depth of 2 gives an
// array within an array within which stands the integer 7.
std::string nestedArrays(int depth) {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i) xml += "<array>";
    xml += "<integer>7</integer>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    return xml + "</plist>";
}

class ParserTest : public EngineTest {};

TEST_F(ParserTest, PropertyListNestingIsBounded) {
    struct Case {
        int depth;
        bool loads;
    } cases[] = {{1, true}, {63, true}, {64, false}, {30000, false}};  // the integer sits one deeper
    // The integer counts as a level of its own: 63 arrays put it at level 64, which still loads,
    // and 64 arrays put it at level 65, which is refused. The depth of 30000 stands for input on
    // which a parser that recurses once per level, without a bound, could run out of stack.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        PlistValue v;
        EXPECT_EQ(PlistValue::loadString(nestedArrays(c.depth), v), c.loads);
        if (!c.loads) {
            // The value is fresh for each case, so None here means a refused load leaves no
            // half-built tree behind.
            EXPECT_EQ(v.type(), PlistValue::Type::None);
            continue;
        }
        const PlistValue* p = &v;
        // Starts at 1 because v already is the outermost array. For depth 63 the loop takes 62
        // steps to the innermost array, and at(0) below then gives the integer.
        for (int i = 1; i < c.depth; ++i) p = &p->array().at(0);
        EXPECT_EQ(p->array().at(0).asInteger(), 7);
    }
}

TEST_F(ParserTest, RealsBeyondAnIntegerClampAndNaNIsZero) {
    struct Case {
        const char* text;
        long long integer;
        bool flag;
    } cases[] = {
        {"2.9", 2, true},           {"-2.9", -2, true},          {"0.4", 0, false},
        {"1e300", LLONG_MAX, true}, {"-1e300", LLONG_MIN, true}, {"inf", LLONG_MAX, true},
        {"nan", 0, false},          {"-nan", 0, false},          {"9.3e18", LLONG_MAX, true},
    };
    // Fractions are cut towards zero, and the flag follows the cut integer, so 0.4 is false while
    // -2.9 is true. Casting a double outside the range of long long is undefined in C++, so the
    // limits have to be applied before any cast. 9.3e18 lies just past LLONG_MAX, which is about
    // 9.22e18.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlistValue v;
        ASSERT_TRUE(PlistValue::loadString(std::string("<plist><real>") + c.text + "</real></plist>", v));
        EXPECT_EQ(v.asInteger(), c.integer);
        EXPECT_EQ(v.asBool(), c.flag);
    }
}

TEST_F(ParserTest, SpriteFrameRotatedByAHugeOrNaNReal) {
    ASSERT_TRUE(writeSolidPng(m_dir + "odd.png", 8, 8, Color4B(0, 0, 255, 255)));
    // The temporary stream closes at the end of this statement, so the whole list is on disk
    // before the cache reads it.
    std::ofstream(m_dir + "odd.plist") << R"(<?xml version="1.0"?>
<plist version="1.0"><dict><key>frames</key><dict>
  <key>nan.png</key><dict><key>frame</key><string>{{0,0},{4,2}}</string>
    <key>rotated</key><real>nan</real></dict>
  <key>huge.png</key><dict><key>frame</key><string>{{4,0},{4,2}}</string>
    <key>rotated</key><real>1e300</real></dict>
  <key>half.png</key><dict><key>frame</key><string>{{0,4},{4,2}}</string>
    <key>rotated</key><real>0.5</real></dict>
</dict></dict></plist>)";
    auto names = SpriteFrameCache::instance().addSpriteFramesWithFile(m_dir + "odd.plist");
    ASSERT_EQ(names.size(), 3u);
    // Same reading as asBool in the test above: nan counts as 0, 1e300 as non-zero, and 0.5 is cut
    // to 0. An odd value still yields a frame, as the count of three shows.
    EXPECT_FALSE(SpriteFrameCache::instance().spriteFrameByName("nan.png")->isRotated());
    EXPECT_TRUE(SpriteFrameCache::instance().spriteFrameByName("huge.png")->isRotated());
    EXPECT_FALSE(SpriteFrameCache::instance().spriteFrameByName("half.png")->isRotated());
}

// A font of one glyph, 'A', 4 x 4 pixels, with the given advance and line height.
BMFont* fontWith(const std::string& xadvance, const std::string& lineHeight) {
    // The metrics come in as text so that a test can write numbers no int could carry.
    return BMFont::createWithText("common lineHeight=" + lineHeight +
                                      " base=4 scaleW=8 scaleH=8 pages=1\npage id=0 file=\"p.png\"\n"
                                      "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=" +
                                      xadvance + " page=0\n",
                                  "", false);
}

TEST_F(ParserTest, FontMetricsBeyondIntClampToItsEnds) {
    BMFont* f = fontWith("99999999999", "99999999999");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->glyph('A')->xAdvance, INT_MAX);
    EXPECT_EQ(f->getLineHeight(), INT_MAX);
    // The line height is ordinary here, so only the negative advance is out of range.
    f = fontWith("-99999999999", "10");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->glyph('A')->xAdvance, INT_MIN);
}

TEST_F(ParserTest, LabelLayoutOfHugeAdvancesAndLineHeightsDoesNotWrap) {
    const double big = 2000000000.0;  // fits an int; two of them do not
    LabelBMFont* l =
        LabelBMFont::createWithFont("AAA\nA", fontWith("2000000000", "2000000000"), TextAlignment::Right);
    ASSERT_NE(l, nullptr);
    // The longer line has three advances of 2000000000, so 6000000000 wide, and two lines make
    // 4000000000 high. Both are past INT_MAX, so sums kept in a 32-bit int would wrap.
    EXPECT_FLOAT_EQ(l->getContentSize().width, static_cast<float>(3 * big));
    EXPECT_FLOAT_EQ(l->getContentSize().height, static_cast<float>(2 * big));
    const auto& glyphs = l->glyphs();
    // The line break takes no entry: five characters, four glyphs.
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(glyphs[2].origin.x, static_cast<float>(2 * big));
    // The second line is 2000000000 wide in a label of 6000000000, so right alignment shifts it by
    // 4000000000.
    EXPECT_FLOAT_EQ(glyphs[3].origin.x, static_cast<float>(2 * big));  // right-aligned under the third
    // Origins are bottom-left corners with y pointing up, hence the glyph height of 4 taken from
    // the top of each row. Neighbouring floats are 256 apart at this size, so the 4 is lost in
    // rounding; the check is about the row's place, not the glyph's height.
    EXPECT_FLOAT_EQ(glyphs[0].origin.y, static_cast<float>(2 * big - 4));
    EXPECT_FLOAT_EQ(glyphs[3].origin.y, static_cast<float>(big - 4));

    // Advances at the ends of int, forwards and backwards.
    l = LabelBMFont::createWithFont("AAAA", fontWith("2147483647", "10"));
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->getContentSize().width, static_cast<float>(4.0 * INT_MAX));
    l = LabelBMFont::createWithFont("AAAA", fontWith("-2147483648", "10"));
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->getContentSize().width, 4.0f);  // only the first glyph reaches right of 0
    // Three full steps back from 0, about -6.4 billion, which again fits no 32-bit int.
    EXPECT_FLOAT_EQ(l->glyphs()[3].origin.x, static_cast<float>(3.0 * INT_MIN));
}

}  // namespace
