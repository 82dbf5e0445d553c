#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/escape/column_kernel.h"
#include "core/escape/palette.h"
#include "core/escape/render_job.h"

namespace vorlith {
namespace {

// The Cosine Fractal on the real axis never escapes: every pixel takes all 79 steps of pow, cos
// and sin, so a pass is slow enough to be stopped in the middle.
const WindowProperty SlowView{CosineFractal, -2.0f, 2.0f, 0.0f, 0.0f};

std::vector<std::uint8_t> JobCounts(const EscapeRenderJob& job) {
    std::vector<std::uint8_t> counts;
    for (int column = 0; column < job.Width(); ++column) {
        EXPECT_TRUE(job.WaitForColumn(column));
        counts.insert(counts.end(), job.Counts(column), job.Counts(column) + job.Height());
    }
    return counts;
}

TEST(EscapeRenderJob, CountsEqualThePlainKernel) {
    struct Case {
        const char* name;
        WindowProperty property;
        int width, height, threads;
    };
    const Case cases[] = {
        {"mandelbrot, one thread", DefaultView(MandelbrotSet), 97, 61, 1},
        {"mandelbrot, three threads", DefaultView(MandelbrotSet), 203, 117, 3},
        {"mandelbrot, short columns", DefaultView(MandelbrotSet), 1000, 3, 0},
        {"mandelbrot, one pixel", DefaultView(MandelbrotSet), 1, 1, 0},
        {"cosine, all cores", DefaultView(CosineFractal), 61, 37, 0},
        {"unknown fractal", {9, -1.0f, 1.0f, 1.0f, -1.0f}, 5, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EscapeRenderJob job(c.property, c.width, c.height, c.threads, {});
        ASSERT_EQ(job.Width(), c.width);
        ASSERT_EQ(job.Height(), c.height);
        EXPECT_EQ(JobCounts(job), ComputeAllColumns(ColumnKernel(c.property, c.width, c.height,
                                                                 KernelKind::Plain)));
    }
}

TEST(EscapeRenderJob, WaitForAllReturnsAfterEveryColumnAndCallback) {
    std::atomic<int> calls = 0;
    const EscapeRenderJob job(DefaultView(MandelbrotSet), 150, 40, 4, [&calls] { ++calls; });
    ASSERT_TRUE(job.WaitForAll());
    EXPECT_EQ(calls.load(), job.Width());
    for (int column = 0; column < job.Width(); ++column) {
        EXPECT_TRUE(job.IsReady(column)) << column;
    }
}

TEST(EscapeRenderJob, ColoursThePictureRowByRow) {
    EscapeColourWords colours{};
    for (std::size_t count = 0; count < colours.size(); ++count) {
        colours[count] = 0xff000000u + static_cast<std::uint32_t>(count) * 0x010307u;
    }
    // A width that ends inside a cache line of the picture, on several threads.
    const int width = 203;
    const int height = 37;
    std::shared_ptr<std::uint32_t> picture;
    std::size_t stride = 0;
    std::vector<std::uint8_t> counts;
    {
        const EscapeRenderJob job(DefaultView(MandelbrotSet), width, height, 3, {}, &colours);
        ASSERT_TRUE(job.WaitForAll());
        picture = job.Picture();
        stride = job.PictureStride();
        counts = JobCounts(job);
    }
    // The picture outlives the job.
    ASSERT_NE(picture, nullptr);
    ASSERT_GE(stride, static_cast<std::size_t>(width));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            ASSERT_EQ(picture.get()[static_cast<std::size_t>(row) * stride +
                                    static_cast<std::size_t>(column)],
                      colours[counts[static_cast<std::size_t>(column * height + row)]])
                << "column " << column << ", row " << row;
        }
    }
    const EscapeRenderJob uncoloured(DefaultView(MandelbrotSet), 10, 10, 1, {});
    EXPECT_EQ(uncoloured.Picture(), nullptr);
}

TEST(EscapeRenderJob, EmptyClientAreas) {
    const EscapeRenderJob noColumns(DefaultView(MandelbrotSet), 0, 50, 0, {});
    EXPECT_TRUE(noColumns.WaitForAll());
    const EscapeRenderJob noRows(DefaultView(MandelbrotSet), 20, 0, 0, {});
    EXPECT_TRUE(noRows.WaitForAll());
    EXPECT_TRUE(noRows.IsReady(19));
}

TEST(EscapeRenderJob, CancelStopsThePassAndTheCallbacks) {
    std::atomic<int> calls = 0;
    EscapeRenderJob job(SlowView, 400, 400, 2, [&calls] { ++calls; });
    ASSERT_TRUE(job.WaitForColumn(0));
    job.Cancel();
    const int callsAtCancel = calls.load();
    int readyAtCancel = 0;
    for (int column = 0; column < job.Width(); ++column) {
        readyAtCancel += job.IsReady(column) ? 1 : 0;
    }
    EXPECT_LT(readyAtCancel, job.Width());
    EXPECT_FALSE(job.WaitForColumn(job.Width() - 1));
    EXPECT_FALSE(job.WaitForAll());

    // Give the columns under way time to end: none of them may become ready or announced.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int readyLater = 0;
    for (int column = 0; column < job.Width(); ++column) {
        readyLater += job.IsReady(column) ? 1 : 0;
    }
    EXPECT_EQ(readyLater, readyAtCancel);
    EXPECT_EQ(calls.load(), callsAtCancel);
}

TEST(EscapeRenderJob, DestroyingDuringThePassIsSafe) {
    // Whatever a worker still does after the job is gone, it must not call back into it.
    auto destroyed = std::make_shared<std::atomic<bool>>(false);
    auto lateCalls = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 5; ++i) {
        destroyed->store(false);
        {
            const EscapeRenderJob job(SlowView, 300, 300, 0, [destroyed, lateCalls] {
                if (destroyed->load()) {
                    ++*lateCalls;
                }
            });
            job.WaitForColumn(0);
        }
        destroyed->store(true);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(lateCalls->load(), 0);
}

} // namespace
} // namespace vorlith
