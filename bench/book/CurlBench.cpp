// One curl step of a page on the landscape grid (64 x 56 cells, 65 x 57
// vertices), the corner dragged so that about half the vertices are lifted.
#include <benchmark/benchmark.h>

#include "Classes/misc/TurnablePage.h"
#include "engine/render/Grid3D.h"
#include "engine/scene/Node.h"
#include "tests/support/AppDriver.h"

namespace {

int liftedVertices(const vesu::Grid3D& grid) {
    int lifted = 0;
    for (int i = 0; i <= grid.getColumns(); ++i)
        for (int j = 0; j <= grid.getRows(); ++j) {
            const vesu::Point gp{float(i), float(j)};
            if (grid.vertex(gp) != grid.originalVertex(gp)) ++lifted;
        }
    return lifted;
}

void BM_CurlPageStep(benchmark::State& state) {
    vesu::testkit::AppDriver driver;  // 1366 x 768, nothing drawn
    vesu::Node* page = vesu::Node::create();
    page->retain();
    TurnablePage curl;
    curl.setupPage(page, nullptr);
    curl.curlArea = 4;
    // A finger moving by a point or two per step, as a drag does.
    const vesu::Point touches[] = {vesu::Point(550, 200), vesu::Point(552, 201)};
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curl.curlPage(touches[step++ & 1], false));
    }
    state.counters["vertices"] = double((page->getGrid()->getColumns() + 1) * (page->getGrid()->getRows() + 1));
    state.counters["lifted"] = double(liftedVertices(*page->getGrid()));
    page->release();
}
BENCHMARK(BM_CurlPageStep)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
