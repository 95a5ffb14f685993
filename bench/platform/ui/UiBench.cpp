// Layout and paint of a main-window-sized host (357 x 500) holding about 60
// image buttons in rows of two, offscreen, like the sound board.
#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SSkinImgFrame.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// A 258 x 50 three-state button image and a 347 x 490 background, drawn
// here so the benchmark needs no files.
SImagePtr MakeImage(int w, int h, int states)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Splits the width into equal strips, one per state, each inset by 2 pixels. For 258 x 50 with
    // 3 states they start at x 2, 88 and 174, 82 wide and 46 high, with alpha rising 60, 120, 180.
    for (int s = 0; s < states; ++s)
        p.fillRect(s * w / states + 2, 2, w / states - 4, h - 4, QColor(40 * s, 120, 200, 60 + 60 * s));
    p.end();
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + std::size_t(y) * w, img.constScanLine(y), std::size_t(w) * 4);
    return std::make_shared<const SImage>(w, h, std::move(px));
}

std::string BoardLayout()
{
    std::string xml = R"(<SOUI width="357" height="500"><root size="357,500" skin="bench_bg">
      <window pos="5,3,-5,-7" skin="bench_bg">
        <caption pos="0,0,-0,54" layout="hbox" gravity="center"><text weight="1"/><imgbtn skin="bench_btn" size="30,30" extend_right="5"/></caption>
        <window name="board" pos="6,[9,-6,-45">)";
    // Even i opens a row and odd i sits beside it. For i = 13 this gives id 3613, the text Sound
    // 13 and the label Ctrl+F2, as 13 % 12 + 1 is 2.
    for (int i = 0; i < 60; ++i) {
        bool rowStart = i % 2 == 0;
        xml += std::string(R"(<window pos=")") + (rowStart ? " 0,[0" : "[-15,{0")
               + R"(" layout="vbox" gravity="center"><imgbtn id=")" + std::to_string(3600 + i)
               + R"(" size="170,47" inset="10,5,10,5" skin="bench_btn">Sound )" + std::to_string(i)
               + R"(</imgbtn><text extend_top="-6" align="center" size="-2,-1">Ctrl+F)" + std::to_string(i % 12 + 1)
               + "</text></window>";
    }
    xml += "</window></window></root></SOUI>";
    return xml;
}

struct Fixture {
    Fixture()
    {
        // The 0 keeps a platform that is already set. This comes before SApplication so that Qt,
        // which reads the variable when its application object starts, finds it.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = std::make_unique<SApplication>("jt6-bench-host");
        auto btn = std::make_unique<SSkinImgFrame>();
        btn->SetAttribute("name", "bench_btn");
        btn->SetImage(MakeImage(258, 50, 3));
        btn->SetStates(3);
        btn->SetMargin({21, 0, 21, 0});
        app->UiDef().AddSkin(std::move(btn));
        auto bg = std::make_unique<SSkinImgFrame>();
        bg->SetAttribute("name", "bench_bg");
        bg->SetImage(MakeImage(347, 490, 1));
        app->UiDef().AddSkin(std::move(bg));
        doc.load_string(BoardLayout().c_str());
        host = std::make_unique<SHostWnd>();
        host->CreateFromXml(doc.child("SOUI"));
    }
    // Members are destroyed in reverse order: the host first, then the document it was built from,
    // then the application.
    std::unique_ptr<SApplication> app;
    pugi::xml_document doc;
    std::unique_ptr<SHostWnd> host;
};

Fixture& Shared()
{
    // Built on the first call, which both benchmarks make before their timed loop, so the setup is
    // not measured.
    static Fixture f;
    return f;
}

void BM_LayoutAndPaintBoard(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        // Asked for in every pass; without it the loop would time the same work as BM_PaintBoard.
        f.host->RequestRelayout();
        SImage img = f.host->RenderToImage();
        benchmark::DoNotOptimize(img.Pixels().data());
    }
}
BENCHMARK(BM_LayoutAndPaintBoard)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PaintBoard(benchmark::State& state)
{
    Fixture& f = Shared();
    // An untimed render first, so that work left over from building the host does not fall into
    // the first timed pass, even when this benchmark runs alone.
    f.host->RenderToImage();
    for (auto _ : state) {
        SImage img = f.host->RenderToImage();
        benchmark::DoNotOptimize(img.Pixels().data());
    }
}
BENCHMARK(BM_PaintBoard)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
