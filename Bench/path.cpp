// Path terrain building: ear clipping of star-shaped outlines and the ink mesh rebuild of a long path.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Graphics/Model.h"
#include "Path/InkMesh.h"
#include "Path/Path2D.h"
#include "Path/Triangulation.h"

using namespace Orvax;
using namespace Orvax::Path;

namespace {

using Clock = std::chrono::steady_clock;

// A counter-clockwise star: every other corner pulled in, so half the corners are reflex.
std::vector<glm::dvec2> Star(int n)
{
    std::vector<glm::dvec2> outline;
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * M_PI * i / n;
        const double radius = i % 2 == 0 ? 1000.0 : 800.0;
        outline.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return outline;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BenchTriangulate(int n)
{
    const std::vector<glm::dvec2> outline = Star(n);
    const int runs = n <= 100 ? 200 : 5;
    std::vector<Triangle2D> out;
    const auto start = Clock::now();
    for (int r = 0; r < runs; ++r) {
        out.clear();
        Triangulate(outline, out);
    }
    std::printf("BENCH path/triangulate %d %.3f ms\n", n, Milliseconds(Clock::now() - start) / runs);
}

void BenchInk()
{
    Path2D path;
    for (const glm::dvec2& p : Star(500))
        path.Push({static_cast<float>(p.x), static_cast<float>(p.y), 0.0f});
    path.UpdatePathLocal();
    const float length = path.GetTotalLength();
    for (int i = 0; i < 50; ++i)
        path.inkRanges.push_back({length * i / 50.0f, length * (i + 0.6f) / 50.0f, static_cast<unsigned>(i % 2)});
    const int runs = 500;
    InkTriangles ink;
    const auto start = Clock::now();
    for (int r = 0; r < runs; ++r) {
        BuildInkTriangles(path, {50.0f, 20.0f}, ink);
        Graphics::Model* model = AcquireInkModel();
        for (std::size_t t = 0; t < ink.band.triangles.size(); ++t)
            AddBandTriangle(*model, ink.band, t, 100.0f, false, ink.colors[t]);
        model->UploadToGPU();
        ReleaseInkModel(model);
    }
    std::printf("BENCH path/ink 500 %.1f us\n", Milliseconds(Clock::now() - start) * 1000.0 / runs);
}

}  // namespace

int main()
{
    BenchTriangulate(100);
    BenchTriangulate(1000);
    BenchInk();
    return 0;
}
