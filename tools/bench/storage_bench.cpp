/*
 * Builds one random list of frames, then saves it to a temporary file and loads it back in each
 * repetition, timing the two halves apart. A load reads what the save just before it wrote, so
 * their order matters. The directory is removed before the medians are printed, and a failed round
 * is reported on the error stream without holding back the figures.
 */
#include "storage_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/ifs/frames_file.h"
#include "core/storage/headless_storage_ui.h"

namespace vorlith {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sorts its own copy. Needs at least one value: 3, 1, 2 gives 2, and 4, 1 gives the mean 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The largest list a window holds, with coordinates of full length in their files.
FrameList ManyFrames() {
    // The fixed seed repeats the same list from run to run, so that figures can be compared.
    std::mt19937 random(3630);
    std::uniform_real_distribution<float> coordinate(-1.0f, 2.0f);
    FrameList frames;
    while (frames.Count() < FrameList::MaxCount) {
        frames.AppendFrame({{coordinate(random), coordinate(random)},
                            {coordinate(random), coordinate(random)},
                            {coordinate(random), coordinate(random)},
                            static_cast<Colour>(random() & 0xFFFFFF)});
    }
    return frames;
}

} // namespace

void RunStorageBench(int repetitions) {
    std::string name = (std::filesystem::temp_directory_path() / "vorlith-bench-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) {
        std::fprintf(stderr, "vorlith-bench: no temporary directory\n");
        return;
    }
    const std::filesystem::path directory = name;
    HeadlessStorageUi ui(directory);
    const AppInformation info = ProgramInformation();
    const FrameList frames = ManyFrames();
    const std::filesystem::path file = directory / "many.fsv";

    std::vector<double> saveSeconds;
    std::vector<double> loadSeconds;
    bool complete = true;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        Clock::time_point start = Clock::now();
        // The save stands left of the && so that it still runs, and is timed, after an earlier
        // failure.
        complete =
            SaveFramesFile(file, "Frames for the bench", "vorlith-bench", frames, ui, info) &&
            complete;
        saveSeconds.push_back(SecondsSince(start));
        start = Clock::now();
        const std::optional<FramesFileBody> body = LoadFramesFile(file, Yellow, ui, info);
        loadSeconds.push_back(SecondsSince(start));
        // Only the number of frames is compared, not their contents. One bad round keeps complete
        // false to the end.
        complete = body && body->Frames.Count() == frames.Count() && complete;
    }
    std::error_code error;
    std::filesystem::remove_all(directory, error);
    if (!complete) {
        std::fprintf(stderr, "vorlith-bench: the frames file did not save and load whole\n");
    }
    std::printf("frames-save-32767 %.3f s\n", Median(saveSeconds));
    std::printf("frames-load-32767 %.3f s\n", Median(loadSeconds));
}

} // namespace vorlith
