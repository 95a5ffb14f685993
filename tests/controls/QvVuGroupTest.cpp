// The meter group: which children it drives, and the polling rule driven by
// animation frames handed to it one by one.

#include "controls/QvVuGroup.h"
#include "ControlsTestApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace SOUI;

// Plays back the values in next and counts the reads. GetLevels copies the smaller of capacity and
// next.size() values and returns that number, so a short next models a source with fewer levels
// than there are meters.
class FakeSource : public LevelSource {
public:
    bool IsRunning() const override { return running; }
    int GetLevels(int* levels, int capacity) override
    {
        ++calls;
        lastCapacity = capacity;
        int n = 0;
        for (; n < capacity && n < int(next.size()); ++n)
            levels[n] = next[std::size_t(n)];
        return n;
    }
    bool running = true;
    std::vector<int> next;
    int calls = 0;
    // Starts at -1 so that a source never asked differs from one asked for zero levels.
    int lastCapacity = -1;
};

// The label and the box stand between the two direct meters, and the nested meter lies one level
// deeper, so a search through all descendants would find three meters instead of two.
constexpr const char* kGroup = R"(
  <qvvugroup name="g" pos="0,0" size="100,100">
    <qvvumeter name="m1" pos="0,0" size="10,100" vertical="1"/>
    <text name="label" pos="20,0">L</text>
    <window name="box" pos="40,0" size="20,100"><qvvumeter name="nested" pos="0,0" size="10,100"/></window>
    <qvvumeter name="m2" pos="70,0" size="10,100" vertical="1"/>
  </qvvugroup>)";

struct Group {
    // Must stay the first member: the lookups below run in declaration order and need the finished
    // host. The raw pointers are only borrowed from it.
    std::unique_ptr<SHostWnd> host = jt6test::MakeHost(kGroup, 120, 120);
    QvVuGroup* group = host->FindChildByName<QvVuGroup>("g");
    QvVumeter* m1 = host->FindChildByName<QvVumeter>("m1");
    QvVumeter* m2 = host->FindChildByName<QvVumeter>("m2");
    // Calls the group directly, so no real time passes. The tests count ten frames as 100 ms,
    // which is 10 ms a frame.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            group->OnNextFrame();
    }
};

TEST(QvVuGroup, CollectsItsDirectMetersInMarkupOrder)
{
    Group g;
    ASSERT_NE(g.group, nullptr);
    ASSERT_EQ(g.group->GetMeterCount(), 2);
    EXPECT_EQ(g.group->GetMeter(0), g.m1);
    EXPECT_EQ(g.group->GetMeter(1), g.m2);
    EXPECT_EQ(g.group->GetMeter(2), nullptr);
    EXPECT_TRUE(g.m1->IsClass("qvprogress"));
}

TEST(QvVuGroup, PollsARunningSourceEvery100ms)
{
    Group g;
    FakeSource src;
    src.next = {40, 70};
    g.group->SetLevelSource(&src);
    ASSERT_TRUE(g.group->StartPolling());
    g.Frames(9);
    EXPECT_EQ(src.calls, 0);
    g.Frames(1);
    EXPECT_EQ(src.calls, 1);
    // The capacity passed is the number of direct meters.
    EXPECT_EQ(src.lastCapacity, 2);
    EXPECT_EQ(g.m1->GetValue(), 40);
    EXPECT_EQ(g.m2->GetValue(), 70);

    // A source that fills fewer leaves the rest at their last value.
    src.next = {15};
    // GetLevels returns 1 here, so only m1 is written and m2 keeps its 70.
    g.Frames(10);
    EXPECT_EQ(src.calls, 2);
    EXPECT_EQ(g.m1->GetValue(), 15);
    EXPECT_EQ(g.m2->GetValue(), 70);
    // Levels beyond the range are clamped by the meters.
    src.next = {500, -3};
    g.Frames(10);
    EXPECT_EQ(g.m1->GetValue(), 100);
    EXPECT_EQ(g.m2->GetValue(), 0);
}

TEST(QvVuGroup, WithoutARunningSourceZeroesEveryTwoSeconds)
{
    Group g;
    g.m1->SetValue(30);
    ASSERT_TRUE(g.group->StartPolling());
    g.Frames(10);
    EXPECT_EQ(g.m1->GetValue(), 0) << "first look after 100 ms";
    g.m1->SetValue(30);
    // The wait after a look without a running source is 200 frames: 199 leave the 30 in place and
    // the next one clears it.
    g.Frames(199);
    EXPECT_EQ(g.m1->GetValue(), 30);
    g.Frames(1);
    EXPECT_EQ(g.m1->GetValue(), 0);

    // A source that stops counts as none.
    FakeSource src;
    src.running = false;
    g.group->SetLevelSource(&src);
    g.m2->SetValue(50);
    g.Frames(200);
    EXPECT_EQ(g.m2->GetValue(), 0);
    // IsRunning alone decides here; a stopped source is never read.
    EXPECT_EQ(src.calls, 0);
}

TEST(QvVuGroup, StopAndDestroyLeaveTheMetersAtZero)
{
    Group g;
    FakeSource src;
    src.next = {60, 80};
    g.group->SetLevelSource(&src);
    ASSERT_TRUE(g.group->StartPolling());
    EXPECT_TRUE(jt6test::ControlsApp().IsTimelineRunning());
    g.Frames(10);
    g.group->StopPolling();
    EXPECT_FALSE(g.group->IsPolling());
    EXPECT_FALSE(jt6test::ControlsApp().IsTimelineRunning());
    EXPECT_EQ(g.m1->GetValue(), 0);
    EXPECT_EQ(g.m2->GetValue(), 0);

    ASSERT_TRUE(g.group->StartPolling());
    // Polling starts its count afresh after a stop, so ten frames again suffice for a first look.
    g.Frames(10);
    ASSERT_EQ(g.m2->GetValue(), 80);
    // Polling is still on at this point, so destroying the window has to release the timeline
    // without a StopPolling call.
    g.host->DestroyWindow();
    EXPECT_FALSE(jt6test::ControlsApp().IsTimelineRunning());
}

TEST(QvVuGroup, AGroupWithoutMetersPollsHarmlessly)
{
    auto host = jt6test::MakeHost(R"(<qvvugroup name="g" pos="0,0" size="10,10"/>)", 20, 20);
    auto* group = host->FindChildByName<QvVuGroup>("g");
    FakeSource src;
    src.next = {1, 2, 3};
    group->SetLevelSource(&src);
    ASSERT_TRUE(group->StartPolling());
    for (int i = 0; i < 50; ++i)
        group->OnNextFrame();
    EXPECT_EQ(group->GetMeterCount(), 0);
    // Fifty frames cover five polls of 100 ms, yet with no meters to fill the running source is
    // not read.
    EXPECT_EQ(src.calls, 0);
}

} // namespace
