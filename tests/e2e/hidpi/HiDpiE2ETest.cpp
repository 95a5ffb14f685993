// The main window at a desktop scale of 2: twice its size on the screen, its
// skins drawn from the images made for that scale rather than enlarged from
// the normal ones.
#include "UiPack.h"
#include "platform/core/ResourcePack.h"
#include "platform/ui/SImage.h"
#include "tests/e2e/support/UserSession.h"
#include "tests/support/x11/XProbe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

using namespace std::chrono_literals;
using jt6test::XProbe;

namespace {

// The main window's client size at scale 1 and, inside it, the background
// image (drawn at its own size from (5, 3)) and the program's mark on it, a
// 28-pixel square at (14, 13) of the background with nothing drawn over it.
constexpr int kWidth = 357, kHeight = 500;
constexpr int kBackgroundX = 5, kBackgroundY = 3;
constexpr int kMarkX = 14, kMarkY = 13, kMarkSize = 28;

SOUI::SImagePtr Skin(const char* name)
{
    const SOUI::ResourceEntry* entry = SOUI::FindResource(jt6pack_Ui(), "IMG", name);
    return entry ? SOUI::DecodeImage(entry->bytes()) : nullptr;
}

int Channel(std::uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFFu); }

// The mean difference per colour channel between the screen's pixels and
// `expected(x, y)` (0xRRGGBB) over the area.
template <class Expected>
double MeanDifference(const std::vector<std::uint32_t>& screen, int width, int height, Expected expected)
{
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t s = screen[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            const std::uint32_t e = expected(x, y);
            for (int shift : {0, 8, 16})
                sum += std::abs(Channel(s, shift) - Channel(e, shift));
        }
    return sum / (3.0 * width * height);
}

// An opaque premultiplied pixel as 0xRRGGBB.
std::uint32_t Rgb(std::uint32_t argb) { return argb & 0xFFFFFFu; }

// The X server's resources (what xrdb loads) set to `resources` while it
// lives; the test stack's server starts without any, and is left so.
class ScreenResources {
public:
    explicit ScreenResources(const std::string& resources)
    {
        set_ = !resources.empty();
        if (set_)
            jt6test::runCommand(
                {"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", resources});
    }
    ~ScreenResources()
    {
        if (set_)
            jt6test::runCommand({"xprop", "-root", "-remove", "RESOURCE_MANAGER"});
    }
    ScreenResources(const ScreenResources&) = delete;
    ScreenResources& operator=(const ScreenResources&) = delete;

private:
    bool set_ = false;
};

// Where the desktop's scale of 2 comes from: Qt's own factor, the screen's
// font resolution (Xft.dpi), or the GTK desktop's factor, which does not
// double an Xft.dpi that already gives the scale.
struct DesktopScale {
    const char* name;
    const char* env;
    const char* resources;
};
void PrintTo(const DesktopScale& scale, std::ostream* os) { *os << scale.name; }

class HiDpiE2ETest : public testing::TestWithParam<DesktopScale> {};

TEST_P(HiDpiE2ETest, TheWindowIsTwiceItsSizeAndItsSkinsUseTheDoubleDensityImages)
{
    XProbe x;
    ASSERT_TRUE(x.Connected()) << "needs the test stack's X server";
    const SOUI::SImagePtr normal = Skin("IMAGE_BG_PNG");
    const SOUI::SImagePtr doubled = Skin("IMAGE_BG_PNG@2X");
    ASSERT_TRUE(normal && doubled);
    ASSERT_EQ(doubled->Size(), SOUI::CSize(normal->Width() * 2, normal->Height() * 2));

    ASSERT_NE(jt6test::runCommand({"xprop", "-root", "RESOURCE_MANAGER"}).find("not found"), std::string::npos)
        << "the X server has resources already";
    const ScreenResources resources(GetParam().resources);
    jt6test::UserSession session(*GetParam().env ? std::vector<std::string>{GetParam().env}
                                                 : std::vector<std::string>{});
    jt6test::ChildProcess program = session.start(JT6_PROGRAM);
    const std::uint32_t window = jt6test::WaitForShownWindow(program.pid());
    ASSERT_NE(window, 0u);
    // Past the start's half second on top, the window has painted.
    ASSERT_TRUE(x.WaitState(window, "_NET_WM_STATE_ABOVE", false, 5s));

    const XProbe::Rect area = x.ScreenRect(window);
    EXPECT_EQ(area.width, 2 * kWidth);
    EXPECT_EQ(area.height, 2 * kHeight);

    const int side = 2 * kMarkSize;
    const int left = 2 * (kBackgroundX + kMarkX), top = 2 * (kBackgroundY + kMarkY);
    std::vector<std::uint32_t> screen;
    // The first frame may still be on its way to the screen.
    const auto fromDoubled = [&](int px, int py) { return Rgb(doubled->PixelAt(2 * kMarkX + px, 2 * kMarkY + py)); };
    const bool matches = x.WaitOnScreen(
        [&] {
            screen = x.Grab({area.x + left, area.y + top, side, side});
            return screen.size() == std::size_t(side) * side && MeanDifference(screen, side, side, fromDoubled) < 1.0;
        },
        10s);
    ASSERT_EQ(screen.size(), std::size_t(side) * side);
    const double toDoubled = MeanDifference(screen, side, side, fromDoubled);
    // The normal image enlarged, each of its pixels a 2 x 2 block.
    const double toEnlarged = MeanDifference(
        screen, side, side, [&](int px, int py) { return Rgb(normal->PixelAt(kMarkX + px / 2, kMarkY + py / 2)); });
    EXPECT_TRUE(matches) << "the mark differs from the double-density image by " << toDoubled << " per channel";
    EXPECT_GT(toEnlarged, toDoubled + 2.0) << "the mark looks like the normal image enlarged";

    program.signal(SIGTERM);
    EXPECT_EQ(program.wait(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, HiDpiE2ETest,
                         testing::Values(DesktopScale{"QtScaleFactor", "QT_SCALE_FACTOR=2", ""},
                                         DesktopScale{"XftDpi", "", "Xft.dpi:\t192\n"},
                                         DesktopScale{"GdkScale", "GDK_SCALE=2", ""},
                                         DesktopScale{"GdkScaleWithXftDpi", "GDK_SCALE=2", "Xft.dpi:\t192\n"}),
                         [](const testing::TestParamInfo<DesktopScale>& info) { return info.param.name; });

} // namespace
