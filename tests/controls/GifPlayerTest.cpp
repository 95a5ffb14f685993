// Animated GIF skins and the player: frames and delays as stored in the
// stream, resource addresses of "src", the frame-delay rule and when the
// player takes animation frames.

#include "ControlsTestApp.h"
#include "GifBytes.h"
#include "RecordingRenderTarget.h"
#include "controls/SGifPlayer.h"
#include "controls/SSkinGif.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace SOUI;
using jt6test::DrawCall;
using jt6test::GifFrameDesc;
using jt6test::kGifPalette;

// Builds small GIFs in memory, serves them as resources and named skins of the shared application,
// and checks decoding and playback against the same frame tables the bytes were made from. The
// skin tests load bytes directly and read pixels and delays back through a recording target. The
// player tests build a host from markup and drive time by calling the player's frame callback by
// hand, painting in between because the next interval depends on what was drawn. Whether the
// timeline runs is asked of the application, so those checks need no other player to be running.
constexpr GifFrameDesc kThree[] = {{0, 10}, {1, 20}, {2, 30}};
constexpr GifFrameDesc kZeroDelays[] = {{0, 0}, {1, 0}};
constexpr GifFrameDesc kNoControl[] = {{0, 0, false}, {3, 0, false}};
constexpr GifFrameDesc kSingle[] = {{2, 50}};

// The bytes are static because the resource table in AppWithGifs keeps pointers into them for the
// rest of the process.
const std::vector<unsigned char>& ThreeFrames()
{
    static const std::vector<unsigned char> bytes = jt6test::MakeGif(4, 3, kThree);
    return bytes;
}

// The application with a resource pack of test GIFs and skin-table entries
// made from them, so markup can name them.
SApplication& AppWithGifs()
{
    // These are static for the same reason as ThreeFrames: the entries below hold their addresses,
    // not copies.
    static const std::vector<unsigned char> zero = jt6test::MakeGif(4, 3, kZeroDelays);
    static const std::vector<unsigned char> single = jt6test::MakeGif(5, 2, kSingle);
    // The types differ in letter case and kind on purpose. The source test relies on "GIF" being
    // found as "gif", and on "other" being found only when it is named.
    static const ResourceEntry entries[] = {
        {"gif", "anim3", ThreeFrames().data(), ThreeFrames().size()},
        {"GIF", "zero", zero.data(), zero.size()},
        {"other", "single", single.data(), single.size()},
    };
    // The initializer of a static runs once, so however many tests call this, the pack and the
    // skins are added a single time.
    static SApplication& app = [&]() -> SApplication& {
        SApplication& a = jt6test::ControlsApp();
        a.AddResourcePack(ResourcePack{entries, std::size(entries)});
        pugi::xml_document doc;
        // test_strip reads the same GIF bytes as test_anim3 but as a plain image list, which gives
        // a valid skin that is not animated.
        EXPECT_TRUE(doc.load_string(R"(<skin>
            <gif name="test_anim3" src="anim3"/>
            <gif name="test_zero" src="gif:zero"/>
            <GIF name="test_single" src="other:single"/>
            <imglist name="test_strip" src="gif:anim3" states="1"/>
          </skin>)"));
        EXPECT_TRUE(a.UiDef().LoadSkinTable(doc.child("skin"), a.Factories()));
        return a;
    }();
    return app;
}

std::unique_ptr<SHostWnd> PlayerHost(std::string_view attrs)
{
    // This has to come before the host is made, since the markup looks its skin up by name while
    // it is being built.
    AppWithGifs();
    return jt6test::MakeHost("<gifplayer name=\"p\" pos=\"0,0\" " + std::string(attrs) + "/>", 40, 30);
}

SGifPlayer& Player(SHostWnd& host)
{
    SGifPlayer* p = host.FindChildByName<SGifPlayer>("p");
    EXPECT_NE(p, nullptr);
    return *p;
}

// Runs animation frames until the player moves on and returns how many
// milliseconds that took, painting the host first as the screen would.
int MillisecondsToNextFrame(SHostWnd& host, SGifPlayer& player)
{
    // The interval follows the frame drawn last, so without this paint the player would go on
    // using the delay of an older frame.
    host.RenderToImage();
    const int frame = player.GetFrame();
    // One call counts as 10 ms, so results are multiples of ten: a 200 ms frame moves on at the
    // twentieth call. After 10 seconds the player is taken to be standing still.
    for (int ms = 10; ms <= 10000; ms += 10) {
        player.OnNextFrame();
        if (player.GetFrame() != frame)
            return ms;
    }
    return -1;
}

TEST(GifPlayer, ProgramRegistersThePlayerAndTheSkin)
{
    SObjectFactoryMgr& f = jt6test::ControlsApp().Factories();
    const SObjectFactory* player = f.Find("gifplayer", SObjectType::Window);
    const SObjectFactory* skin = f.Find("gif", SObjectType::Skin);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(player->BaseClassName(), "window");
    EXPECT_EQ(skin->BaseClassName(), "skinani");
    EXPECT_TRUE(skin->NewObject()->IsClass("skinObjBase"));
}

// Drawing by index also makes that frame the current one, which is why the delay is read after the
// draw and not before. The recorder keeps its calls, so their number grows by one per frame.
TEST(SkinGif, DecodesEveryFrameWithItsPixelsAndStoredDelay)
{
    SSkinGif skin;
    ASSERT_EQ(skin.LoadFromMemory(ThreeFrames()), 3);
    EXPECT_EQ(skin.GetSkinSize(), CSize(4, 3));
    EXPECT_EQ(skin.GetStates(), 3);
    jt6test::RecordingRenderTarget rt;
    for (int i = 0; i < 3; ++i) {
        skin.DrawByIndex(rt, CRect(0, 0, 8, 6), i);
        ASSERT_EQ(rt.calls.size(), std::size_t(i + 1));
        const DrawCall& c = rt.calls.back();
        EXPECT_EQ(c.dst, CRect(0, 0, 8, 6));
        EXPECT_EQ(c.src, CRect(0, 0, 4, 3));
        // (3, 2) is the last pixel of a 4 x 3 image, so the right colour there shows the data was
        // decoded to its end.
        EXPECT_EQ(c.image->PixelAt(3, 2), kGifPalette[kThree[i].colour]) << "frame " << i;
        EXPECT_EQ(skin.GetCurrentFrame(), i);
        EXPECT_EQ(skin.GetFrameDelay(), kThree[i].delay);
    }
    // A state beyond the frames, and -1, draw the current frame again.
    skin.DrawByIndex(rt, CRect(0, 0, 8, 6), 7);
    skin.DrawByIndex(rt, CRect(0, 0, 8, 6), -1);
    EXPECT_EQ(skin.GetCurrentFrame(), 2);
    // Comparing with the third draw shows that neither 7 nor -1 changed the frame: both gave the
    // image of frame 2 again.
    EXPECT_EQ(rt.calls.back().image, rt.calls[2].image);
}

TEST(SkinGif, DelaysAreReadAsStoredAndOddInputGivesNoFrames)
{
    SSkinGif skin;
    jt6test::RecordingRenderTarget rt;
    // A stored delay of 0 and a missing control block both read as 0. That differs from the -1 of
    // a still image further down.
    for (auto frames : {std::span<const GifFrameDesc>(kZeroDelays), std::span<const GifFrameDesc>(kNoControl)}) {
        ASSERT_EQ(skin.LoadFromMemory(jt6test::MakeGif(2, 2, frames)), 2);
        skin.DrawByIndex(rt, CRect(0, 0, 2, 2), 1);
        EXPECT_EQ(skin.GetFrameDelay(), 0);
    }

    ASSERT_EQ(skin.LoadFromMemory(jt6test::MakeGif(2, 2, kThree, true)), 3);
    for (int i = 0; i < 3; ++i) {
        skin.DrawByIndex(rt, CRect(0, 0, 2, 2), i);
        EXPECT_EQ(skin.GetFrameDelay(), kThree[i].delay) << "other blocks are skipped, frame " << i;
    }

    ASSERT_EQ(skin.LoadFromMemory(jt6test::MakeGif(5, 2, kSingle)), 1);
    EXPECT_EQ(skin.GetFrameDelay(), -1) << "a still image has no frame delay";

    // The signature is right but what follows is no image. The failed load also drops the frame
    // the skin held before, so its size becomes empty.
    const std::vector<unsigned char> notAnImage = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3};
    EXPECT_EQ(skin.LoadFromMemory(notAnImage), 0);
    EXPECT_EQ(skin.GetSkinSize(), CSize());
    skin.DrawByIndex(rt, CRect(0, 0, 2, 2), 0);
    // Two draws in the first loop and three in the second make five, so the draw just before added
    // none.
    EXPECT_EQ(rt.calls.size(), 5u) << "an empty skin draws nothing";
    EXPECT_EQ(SSkinAni().LoadFromMemory(ThreeFrames()), 0) << "the base skin has no decoder";
}

// A name without a type is looked up as "gif": "anim3" is found while "single", stored under
// "other", is not. Case does not matter, and setting the attribute succeeds only if frames were
// loaded.
TEST(SkinGif, SourceNamesAResourceWithOrWithoutItsType)
{
    AppWithGifs();
    struct Case {
        const char* src;
        int frames;
    } const cases[] = {
        {"anim3", 3},        {"gif:anim3", 3}, {"GIF:ANIM3", 3},   {"anim3:x:y", 3},
        {"other:single", 1}, {"single", 0},    {"gif:nothing", 0},
    };
    for (const Case& c : cases) {
        SSkinGif skin;
        EXPECT_EQ(skin.SetAttribute("src", c.src), c.frames > 0) << c.src;
        EXPECT_EQ(skin.GetFrameCount(), c.frames) << c.src;
    }
}

// The interval is chosen when the player moves on, from the frame painted before that. Frame 0 is
// thus timed by its own 100 ms, frame 1 by frame 0's 100, frame 2 by frame 1's 200, and the second
// showing of frame 0 by frame 2's 300.
TEST(GifPlayer, IntervalsFollowTheDelayOfTheFrameDrawnLast)
{
    auto host = PlayerHost("skin=\"test_anim3\"");
    SGifPlayer& p = Player(*host);
    EXPECT_EQ(p.GetWindowRect(), CRect(0, 0, 4, 3)) << "the player sizes itself to the skin";
    EXPECT_TRUE(AppWithGifs().IsTimelineRunning());
    EXPECT_EQ(p.GetInterval(), 100);

    std::vector<int> intervals;
    std::vector<std::uint32_t> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(host->RenderToImage().PixelAt(1, 1));
        intervals.push_back(MillisecondsToNextFrame(*host, p));
    }
    EXPECT_EQ(intervals, (std::vector<int>{100, 100, 200, 300}));
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{kGifPalette[0], kGifPalette[1], kGifPalette[2], kGifPalette[0]}));
}

// A delay of 0 is replaced by 90 ms, nine calls of 10 ms, for the first interval as well as those
// set while playing.
TEST(GifPlayer, DelayZeroGivesNinetyMilliseconds)
{
    auto host = PlayerHost("skin=\"test_zero\"");
    SGifPlayer& p = Player(*host);
    EXPECT_EQ(p.GetInterval(), 90);
    EXPECT_EQ(MillisecondsToNextFrame(*host, p), 90);
    EXPECT_EQ(MillisecondsToNextFrame(*host, p), 90);
}

TEST(GifPlayer, SingleFrameShowsWithoutTimer)
{
    auto host = PlayerHost("skin=\"test_single\"");
    SGifPlayer& p = Player(*host);
    ASSERT_NE(p.GetAniSkin(), nullptr);
    EXPECT_FALSE(AppWithGifs().IsTimelineRunning());
    EXPECT_EQ(host->RenderToImage().PixelAt(4, 1), kGifPalette[2]);
    // Showing the player again is a second place where playing could start, so the single frame is
    // tested there too.
    p.SetVisible(false);
    p.SetVisible(true);
    EXPECT_FALSE(AppWithGifs().IsTimelineRunning());
}

// The timeline stops when its only player is hidden or its window is destroyed, and starts again
// when the player is shown.
TEST(GifPlayer, TakesFramesOnlyWhileShownAndAlive)
{
    auto host = PlayerHost("skin=\"test_anim3\"");
    SGifPlayer& p = Player(*host);
    EXPECT_TRUE(AppWithGifs().IsTimelineRunning());
    p.SetVisible(false);
    EXPECT_FALSE(AppWithGifs().IsTimelineRunning());
    p.SetVisible(true);
    EXPECT_TRUE(AppWithGifs().IsTimelineRunning());
    host->DestroyWindow();
    EXPECT_FALSE(AppWithGifs().IsTimelineRunning());

    // A hidden player does not start when it is built.
    auto hidden = PlayerHost("skin=\"test_anim3\" show=\"0\"");
    EXPECT_FALSE(AppWithGifs().IsTimelineRunning());
}

TEST(GifPlayer, SkinMustBeAnAnimatedSkinOfTheTable)
{
    for (const char* attrs : {"skin=\"test_strip\"", "skin=\"no_such_skin\"", ""}) {
        auto host = PlayerHost(attrs);
        SGifPlayer& p = Player(*host);
        EXPECT_EQ(p.GetAniSkin(), nullptr) << attrs;
        EXPECT_EQ(p.GetDesiredSize(-1, -1), CSize()) << attrs;
        EXPECT_FALSE(AppWithGifs().IsTimelineRunning()) << attrs;
    }

    // Set after the markup was built, a skin starts over at frame 0.
    auto host = PlayerHost("skin=\"test_anim3\"");
    SGifPlayer& p = Player(*host);
    // The player is moved to frame 1 first, as a return to frame 0 could not be seen otherwise.
    MillisecondsToNextFrame(*host, p);
    ASSERT_EQ(p.GetFrame(), 1);
    ASSERT_TRUE(p.SetAttribute("skin", "test_zero"));
    EXPECT_EQ(p.GetFrame(), 0);
    EXPECT_EQ(p.GetInterval(), 90);
    EXPECT_FALSE(p.SetAttribute("skin", "test_strip"));
    EXPECT_EQ(p.GetAniSkin(), AppWithGifs().UiDef().GetSkin("test_zero")) << "a skin that is not animated is ignored";
}

TEST(GifPlayer, PlaysAGifFileAndNeverAnAnimatedPng)
{
    // The process id in the name keeps test processes running side by side from writing the same
    // file.
    const std::string path = testing::TempDir() + "gifplayer_" + std::to_string(getpid()) + ".gif";
    {
        // The inner block closes the stream, so the bytes are on disk before the player opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(ThreeFrames().data()), std::streamsize(ThreeFrames().size()));
    }
    auto host = PlayerHost("");
    SGifPlayer& p = Player(*host);
    EXPECT_FALSE(p.ShowGifFile(path + ".missing"));
    EXPECT_EQ(p.GetAniSkin(), nullptr);
    EXPECT_FALSE(AppWithGifs().IsTimelineRunning());

    ASSERT_TRUE(p.ShowGifFile(path));
    ASSERT_NE(p.GetAniSkin(), nullptr);
    EXPECT_EQ(p.GetAniSkin()->GetFrameCount(), 3);
    EXPECT_TRUE(AppWithGifs().IsTimelineRunning());
    EXPECT_EQ(host->RenderToImage().PixelAt(3, 2), kGifPalette[0]);
    EXPECT_EQ(p.GetWindowRect(), CRect(0, 0, 4, 3)) << "the parent lays the player out again at the GIF's size";
    EXPECT_EQ(MillisecondsToNextFrame(*host, p), 100);

    // The file exists and has just played as a GIF, yet loading it as an animated PNG fails and
    // leaves the three frames in place.
    EXPECT_FALSE(p.ShowApngFile(path));
    EXPECT_EQ(p.GetAniSkin()->GetFrameCount(), 3) << "a failed load keeps what plays";
    std::remove(path.c_str());
}

} // namespace
