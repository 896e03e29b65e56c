// The news popup against pictures a server should not send: one larger than the screen is shown
// smaller with its buttons on screen, one whose header claims an enormous size is refused before it is
// decoded and the lobby goes on, and the back key closes the popup (and the lobby's other popups).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <string>

#include "app/flow/SceneFactory.h"
#include "moblib/MobLibGlobals.h"
#include "tests/lobby/MenuTestSupport.h"
#include "tests/support/LayoutTestSupport.h"
#include "tests/support/PngTestSupport.h"

namespace {

using namespace menutest;

// A PNG of w x h pixels (RGB, zlib's deflate): a colour gradient inside a 40-pixel yellow frame, so
// that its edges show on screen.
bool WritePicture(const fs::path& path, int w, int h) {
    std::string raw;
    raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
    for (int y = 0; y < h; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < w; ++x) {
            const bool edge = x < 40 || y < 40 || x >= w - 40 || y >= h - 40;
            raw += static_cast<char>(edge ? 255 : x * 255 / w);
            raw += static_cast<char>(edge ? 255 : y * 255 / h);
            raw += static_cast<char>(edge ? 0 : 160);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);
    const std::string png =
        testsupport::PngFile(static_cast<uint32_t>(w), static_cast<uint32_t>(h), '\x02', packed);
    nettest::WriteFile(path, png);
    return true;
}

long PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class NewsPopupTest : public MenuTest {
protected:
    // The popup button with this tag, or nullptr.
    eng::Node* PopupButton(int tag) {
        CSceneMenu* menu = Menu();
        return menu && menu->GetPopupMenu() ? menu->GetPopupMenu()->getChildByTag(tag) : nullptr;
    }
    // The button's box lies wholly on the 1024 x 768 screen.
    static bool OnScreen(const eng::Node* node) {
        const eng::Rect box = layouttest::WorldBox(node);
        return box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= 1024 && box.maxY() <= 768;
    }
    // Taps the middle of a node, in design coordinates (y down).
    void TapNode(const eng::Node* node) {
        const eng::Rect box = layouttest::WorldBox(node);
        TapAndStep({(box.minX() + box.maxX()) / 2, 768.0f - (box.minY() + box.maxY()) / 2});
    }
};

constexpr int kTagGo = 100;
constexpr int kTagClose = 101;

TEST_F(NewsPopupTest, APictureLargerThanTheScreenIsShownWithItsButtonsOnScreen) {
    ASSERT_TRUE(WritePicture(m_root.path() / "big_news.png", 2000, 2000));
    struct Case {
        const char* status;
        bool link;
    } cases[] = {
        {"online\nnews,1,big_news.png,news\n", false},
        {"online\nlink_news,2,big_news.png,news,https://example.org/n\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        WriteServerFile("and_status.txt", c.status);
        g_dwCheckForUpdateTime = 0;
        eng::Director::instance().replaceScene(SceneClassFactory(SCENE_MENU));
        ASSERT_TRUE(PlayToMenu(M::STATE_SHOW_NEWS_POPUP, 40.0f));
        eng::Node* close = PopupButton(kTagClose);
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(OnScreen(close));
        if (c.link) {
            ASSERT_NE(PopupButton(kTagGo), nullptr);
            EXPECT_TRUE(OnScreen(PopupButton(kTagGo)));
        }
        m_driver->screenshot(std::string(TORVANE_BINARY_DIR) + "/news_popup_2000" + (c.link ? "_link" : "") +
                             ".png");
        TapNode(close);
        EXPECT_EQ(Menu()->GetPopupContainer(), nullptr);
        ASSERT_TRUE(PlayToIdle());
    }
}

TEST_F(NewsPopupTest, APictureClaimingAnEnormousSizeIsRefusedAndTheLobbyGoesOn) {
    WriteServerFile("claim.png", testsupport::ClaimingPng(30000, 30000));
    WriteServerFile("and_status.txt", "online\nnews,5,claim.png,news\n");
    const long peakBefore = PeakRssMb();
    const std::vector<int> trace = TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_IDLE); }, 40.0f);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), M::STATE_IDLE);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), M::STATE_SHOW_NEWS_POPUP), 0);
    EXPECT_EQ(ServerRequests("GET /files/claim.png"), 1) << "fetched, then refused unread";
    // Not shown, so its number is not used up.
    EXPECT_EQ(g_nLastNewsNum, 0);
    const long grew = PeakRssMb() - peakBefore;
    std::printf("a news picture claiming 30000 x 30000: the peak memory grew by %ld MiB\n", grew);
    EXPECT_LT(grew, 256) << "the picture was decoded";
}

TEST_F(NewsPopupTest, TheBackKeyClosesThePopupAndOnlyThenLeavesTheLobby) {
    fs::copy_file(fs::path(TORVANE_SOURCE_DIR) / "server" / "news_welcome.png",
                  m_root.path() / "news_welcome.png");
    WriteServerFile("and_status.txt", "online\nnews,1,news_welcome.png,news\n");
    ASSERT_TRUE(PlayToMenu(M::STATE_SHOW_NEWS_POPUP, 40.0f));
    Back();
    EXPECT_EQ(Menu()->GetPopupContainer(), nullptr);
    EXPECT_FALSE(eng::Director::instance().isEndRequested());
    // The chain goes on as after the close button: the coin-sale nag is the next popup (no sale: none).
    ASSERT_TRUE(PlayToIdle());

    // The network popup too.
    SetReachable(false);
    TapAndStep(kDailyBonusButton);
    ASSERT_TRUE(PlayToMenu(M::STATE_SHOW_NETWORK_POPUP));
    Back();
    ASSERT_TRUE(PlayUntil([&] { return !IsShowing("CSceneMenu", M::STATE_SHOW_NETWORK_POPUP); }));
    EXPECT_EQ(Menu() ? Menu()->GetNetworkPopup() : nullptr, nullptr);
    EXPECT_FALSE(eng::Director::instance().isEndRequested());
}

}  // namespace
