// vorlith-render: draws an escape-time fractal, or the attractor or a convergence picture of a
// frames file, into a picture file, exactly as a window of that client size shows it.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <pthread.h>
#include <signal.h>
#include <span>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/escape/escape_picture.h"
#include "core/escape/palette.h"
#include "core/escape/picture_file.h"
#include "core/escape/property_file.h"
#include "core/escape/render_job.h"
#include "core/ifs/attractor_render.h"
#include "core/ifs/convergence_render.h"
#include "core/ifs/frames_file.h"
#include "core/ifs/run_table.h"
#include "core/storage/app_information.h"
#include "core/storage/headless_storage_ui.h"
#include "core/work/worker_pool.h"
#include "ui/escape/picture_encoding.h"

namespace vorlith {
namespace {

constexpr std::uint64_t DefaultPoints = 10'000'000;
constexpr std::uint64_t DefaultSeed = 1;
// The colour of every point with --same-color: the program's same colour, yellow.
constexpr Colour SameColour = Yellow;

constexpr const char* Usage =
    "usage: vorlith-render --fractal mandelbrot|cosine --size WIDTHxHEIGHT\n"
    "                      [--edges LEFT,RIGHT,TOP,BOTTOM | --fpr FILE] [--threads N]\n"
    "                      -o OUT.bmp|OUT.png\n"
    "       vorlith-render --fsv FILE --size WIDTHxHEIGHT [--points N] [--seed S]\n"
    "                      [--same-color] [--threads N] -o OUT.bmp|OUT.png\n"
    "       vorlith-render --fsv FILE --size WIDTHxHEIGHT --converge 1|2 [--generations G]\n"
    "                      -o OUT.bmp|OUT.png\n"
    "Draws a picture as a window with a client area of WIDTH x HEIGHT pixels shows it, and saves\n"
    "it as a 24-bit Windows bitmap, or as PNG when OUT ends in .png.\n"
    "--fractal draws an escape-time fractal over the given edges, the edges of a\n"
    "window-properties file, or the fractal's default view.\n"
    "--fsv runs the frames of a frames file as the IFS window runs them, on black: the chaos\n"
    "game plots N points after its warm-up, each in the colour of the frame that moved it.\n"
    "A picture taller than wide shows the frames turned by a half turn, as the window does.\n"
    "  --points N       plot N points (default: 10000000)\n"
    "  --seed S         seed the random numbers with S, a whole number (default: 1); one seed\n"
    "                   gives the same picture, byte for byte, on any number of threads, so\n"
    "                   two runs of one command give the same file\n"
    "  --same-color     plot every point in yellow, the program's same colour\n"
    "  --converge 1|2   draw instead generation G of Converge #1 or Converge #2: the unit\n"
    "                   square under every composition of G + 1 of the frames' maps, as\n"
    "                   outlines in the frames' colours\n"
    "  --generations G  from 1 to the number of generations the frames allow (10 for 2\n"
    "                   frames, 6 for 3, ... 1 for 33 to 1024 frames); default: the last\n"
    "  --threads N      compute on N threads (default: one per core); the picture does not\n"
    "                   depend on it, and a convergence picture is drawn on one thread\n"
    "Exit status: 0 when the picture was saved, 1 when a file could not be read or written,\n"
    "2 for a bad command line.\n";

struct Options {
    // An escape-time fractal.
    WindowProperty property;
    bool fractalGiven = false;
    bool edgesGiven = false;
    std::optional<std::string> propertyFile; // whose edges are drawn
    // A frames file's attractor, or with `converge` its convergence picture.
    std::optional<std::string> framesFile;
    std::optional<std::uint64_t> points;
    std::optional<std::uint64_t> seed;
    bool sameColour = false;
    std::optional<ConvergeMethod> converge;
    std::optional<int> generations; // the last one the frames allow when not given
    // Every picture.
    int width = 0;
    int height = 0;
    int threads = 0;
    std::string output;
    PictureFormat format = PictureFormat::Bitmap;
};

// A bad command line: the message, shown as one line, and exit status 2.
struct UsageError {
    std::string message;
};
// A file that cannot be read or written: exit status 1.
struct FileError {
    std::string message;
};

// A whole number in decimal digits alone, from minimum to maximum.
template <typename Number>
std::optional<Number> ParseWhole(std::string_view text, Number minimum, Number maximum) {
    Number value{};
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() ||
        value < minimum || value > maximum) {
        return std::nullopt;
    }
    return value;
}

int ParseSide(std::string_view text) {
    const std::optional<int> value = ParseWhole(text, 1, MaxPictureSide);
    if (!value) {
        throw UsageError{"a size is two whole numbers from 1 to " + std::to_string(MaxPictureSide) +
                         " joined by 'x', such as 640x480"};
    }
    return *value;
}

// Four numbers in the C locale's notation, whatever the user's locale, held as singles.
void ParseEdges(std::string_view text, WindowProperty& property) {
    float* edges[] = {&property.Left, &property.Right, &property.Top, &property.Bottom};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < std::size(edges); ++i) {
        if (at != end && *at == '+' && end - at > 1 && at[1] != '-') {
            ++at;
        }
        double value = 0.0;
        const auto [next, status] = std::from_chars(at, end, value);
        const bool separated = i + 1 < std::size(edges) ? next != end && *next == ',' : next == end;
        if (status != std::errc() || !separated || !std::isfinite(static_cast<float>(value))) {
            throw UsageError{"--edges wants four numbers LEFT,RIGHT,TOP,BOTTOM, such as "
                             "-2,1,1.2,-1.2"};
        }
        *edges[i] = static_cast<float>(value);
        at = next + 1;
    }
}

// Refuses each option given that the kind of picture asked for does not use.
void RefuseUnused(const Options& options) {
    struct Given {
        bool given;
        std::string_view option;
    };
    const bool frames = options.framesFile.has_value();
    const bool converging = options.converge.has_value();
    const Given escapeOptions[] = {{options.fractalGiven, "--fractal"},
                                   {options.edgesGiven, "--edges"},
                                   {options.propertyFile.has_value(), "--fpr"}};
    const Given chaosOptions[] = {{options.points.has_value(), "--points"},
                                  {options.seed.has_value(), "--seed"},
                                  {options.sameColour, "--same-color"}};
    const Given convergeOptions[] = {{converging, "--converge"},
                                     {options.generations.has_value(), "--generations"}};
    for (const Given& escape : escapeOptions) {
        if (frames && escape.given) {
            throw UsageError{"give either --fsv or " + std::string(escape.option) + ", not both"};
        }
    }
    const auto refuseWithoutFrames = [frames](std::span<const Given> framesOptions) {
        for (const Given& framesOnly : framesOptions) {
            if (!frames && framesOnly.given) {
                throw UsageError{std::string(framesOnly.option) + " is only for --fsv"};
            }
        }
    };
    refuseWithoutFrames(chaosOptions);
    refuseWithoutFrames(convergeOptions);
    for (const Given& chaos : chaosOptions) {
        if (converging && chaos.given) {
            throw UsageError{std::string(chaos.option) + " is for the chaos game, not --converge"};
        }
    }
    if (options.generations && !converging) {
        throw UsageError{"--generations is only for --converge"};
    }
}

// Returns no options when --help asked for the usage.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            return std::nullopt;
        }
        if (argument == "--same-color") {
            options.sameColour = true;
            continue;
        }
        if (i + 1 >= argc) {
            throw UsageError{"unknown option or missing value: " + std::string(argument)};
        }
        const std::string_view value = argv[++i];
        if (argument == "--fractal") {
            if (value == "mandelbrot") {
                options.property.FractalType = MandelbrotSet;
            } else if (value == "cosine") {
                options.property.FractalType = CosineFractal;
            } else {
                throw UsageError{"--fractal is mandelbrot or cosine, not " + std::string(value)};
            }
            options.fractalGiven = true;
        } else if (argument == "--size") {
            const std::size_t times = value.find('x');
            options.width = ParseSide(value.substr(0, times));
            options.height = ParseSide(times == std::string_view::npos ? std::string_view()
                                                                       : value.substr(times + 1));
        } else if (argument == "--edges") {
            ParseEdges(value, options.property);
            options.edgesGiven = true;
        } else if (argument == "--fpr") {
            if (value.empty()) {
                throw UsageError{"--fpr wants the name of a window-properties file"};
            }
            options.propertyFile = value;
        } else if (argument == "--fsv") {
            if (value.empty()) {
                throw UsageError{"--fsv wants the name of a frames file"};
            }
            options.framesFile = value;
        } else if (argument == "--points") {
            options.points =
                ParseWhole<std::uint64_t>(value, 1, std::numeric_limits<std::uint64_t>::max());
            if (!options.points) {
                throw UsageError{"--points wants a whole number of at least 1"};
            }
        } else if (argument == "--seed") {
            options.seed =
                ParseWhole<std::uint64_t>(value, 0, std::numeric_limits<std::uint64_t>::max());
            if (!options.seed) {
                throw UsageError{"--seed wants a whole number from 0 to " +
                                 std::to_string(std::numeric_limits<std::uint64_t>::max())};
            }
        } else if (argument == "--converge") {
            if (value != "1" && value != "2") {
                throw UsageError{"--converge is 1 or 2, not " + std::string(value)};
            }
            options.converge = value == "1" ? ConvergeMethod::Converge1 : ConvergeMethod::Converge2;
        } else if (argument == "--generations") {
            options.generations = ParseWhole<int>(value, 1, std::numeric_limits<int>::max());
            if (!options.generations) {
                throw UsageError{"--generations wants a whole number of at least 1"};
            }
        } else if (argument == "--threads") {
            const std::optional<int> threads = ParseWhole<int>(value, 1, 1024);
            if (!threads) {
                throw UsageError{"--threads wants a whole number from 1 to 1024"};
            }
            options.threads = *threads;
        } else if (argument == "-o") {
            options.output = value;
        } else {
            throw UsageError{"unknown option: " + std::string(argument)};
        }
    }
    RefuseUnused(options);
    if (!options.fractalGiven && !options.framesFile) {
        throw UsageError{"--fractal or --fsv is missing"};
    }
    if (options.width == 0) {
        throw UsageError{"--size is missing"};
    }
    if (static_cast<long long>(options.width) * options.height > MaxPicturePixels) {
        throw UsageError{"the picture may have at most " + std::to_string(MaxPicturePixels) +
                         " pixels"};
    }
    if (options.edgesGiven && options.propertyFile) {
        throw UsageError{"give either --edges or --fpr, not both"};
    }
    if (options.output.empty()) {
        throw UsageError{"-o is missing"};
    }
    const std::optional<PictureFormat> format = PictureFormatOfName(options.output);
    if (!format) {
        throw UsageError{"the output file's name must end in .bmp or .png"};
    }
    options.format = *format;
    if (!options.edgesGiven) {
        SetDefaultEdges(options.property);
    }
    return options;
}

// SIGINT and SIGTERM end the program without leaving files behind. Every thread but one has
// them blocked; that one waits for them, removes the temporary directory of a load in progress,
// waits while an output file is being replaced, and then ends the program by the same signal.
std::mutex filesMutex;               // held while the output file is replaced
std::filesystem::path loadDirectory; // the temporary directory of a load in progress, or empty

void RemoveLoadDirectory() {
    // A file the load creates while the directory is being emptied makes one removal fail; once
    // the directory is gone the load can create nothing more in it.
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::error_code error;
        std::filesystem::remove_all(loadDirectory, error);
        if (!error) {
            return;
        }
    }
}

[[noreturn]] void EndBySignal(int number) {
    ::signal(number, SIG_DFL);
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, number);
    pthread_sigmask(SIG_UNBLOCK, &interrupts, nullptr);
    raise(number);
    std::_Exit(128 + number);
}

void EndOnInterrupt(sigset_t interrupts) {
    int number = 0;
    while (sigwait(&interrupts, &number) != 0) {
    }
    {
        std::lock_guard<std::mutex> lock(filesMutex);
        if (!loadDirectory.empty()) {
            RemoveLoadDirectory();
        }
    }
    EndBySignal(number);
}

// Run first, before any other thread exists. A signal ignored when the program started (as in a
// background job) stays ignored. A file that outgrows the file-size limit fails to be written
// instead of ending the program.
void TakeInterrupts() {
    ::signal(SIGXFSZ, SIG_IGN);
    sigset_t interrupts;
    sigemptyset(&interrupts);
    bool taken = false;
    for (int number : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        if (sigaction(number, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
            sigaddset(&interrupts, number);
            taken = true;
        }
    }
    if (taken) {
        pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);
        std::thread(EndOnInterrupt, interrupts).detach();
    }
}

// A fresh directory for the temporary files of a load, removed afterwards.
class LoadDirectory {
public:
    LoadDirectory() {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        std::string name = (temporary / "vorlith-render-XXXXXX").string();
        std::lock_guard<std::mutex> lock(filesMutex);
        if (error || ::mkdtemp(name.data()) == nullptr) {
            throw FileError{"cannot create a temporary directory in " + temporary.string()};
        }
        loadDirectory = name;
    }
    ~LoadDirectory() {
        std::lock_guard<std::mutex> lock(filesMutex);
        RemoveLoadDirectory();
        loadDirectory.clear();
    }
    LoadDirectory(const LoadDirectory&) = delete;
    LoadDirectory& operator=(const LoadDirectory&) = delete;

    std::filesystem::path Path() const {
        std::lock_guard<std::mutex> lock(filesMutex);
        return loadDirectory;
    }
};

// The storage layer's view of a terminal: the messages kept for one error line.
class TerminalStorageUi : public HeadlessStorageUi {
public:
    explicit TerminalStorageUi(const LoadDirectory& directory)
        : HeadlessStorageUi(directory.Path()) {}

    // Every message in one line.
    std::string Line() const {
        std::string line;
        for (const std::string& message : Messages()) {
            line += (line.empty() ? "" : " ") + message;
        }
        std::replace(line.begin(), line.end(), '\n', ' ');
        return line;
    }
};

void LoadEdges(const std::string& file, WindowProperty& property) {
    const LoadDirectory directory;
    TerminalStorageUi ui(directory);
    const std::optional<WindowEdges> edges = LoadWindowPropertyFile(file, ui, ProgramInformation());
    if (!edges) {
        throw FileError{ui.Messages().empty() ? "cannot read window properties from " + file
                                              : ui.Line()};
    }
    property.Left = edges->Left;
    property.Right = edges->Right;
    property.Top = edges->Top;
    property.Bottom = edges->Bottom;
}

// The frames of a frames file, read by the program's own loader; "Def" colours are yellow.
std::vector<IfsFrame> LoadFrames(const std::string& file) {
    const LoadDirectory directory;
    TerminalStorageUi ui(directory);
    const std::optional<FramesFileBody> body =
        LoadFramesFile(file, SameColour, ui, ProgramInformation());
    if (!body) {
        throw FileError{ui.Messages().empty() ? "cannot read frames from " + file : ui.Line()};
    }
    std::vector<IfsFrame> frames;
    for (int number = 1; number <= body->Frames.Count(); ++number) {
        frames.push_back(body->Frames.Frame(number));
    }
    if (frames.empty()) {
        throw FileError{file + " holds no frames"};
    }
    return frames;
}

// Each thread of the chaos game draws into a picture of its own. A large picture is drawn on so
// few threads that their pictures take at most half the memory; the picture is the same.
int AttractorThreads(int threads, const Options& options) {
    const int wanted = threads > 0 ? threads : WorkerPool::AllCores();
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return wanted;
    }
    const long long pictureBytes = static_cast<long long>(options.width) * options.height *
                                   static_cast<long long>(sizeof(std::uint32_t));
    const long long fitting = static_cast<long long>(pages) * pageSize / 2 / pictureBytes;
    return static_cast<int>(std::clamp<long long>(fitting, 1, wanted));
}

// The frames file's picture, row after row from the top: its attractor or, with --converge, the
// generation asked for of its convergence.
std::vector<Colour> RenderFrames(const Options& options) {
    const std::vector<IfsFrame> frames = LoadFrames(*options.framesFile);
    std::vector<std::uint32_t> words;
    if (options.converge) {
        const int last = ConvergeGenerations(frames.size());
        if (last < 1) {
            throw UsageError{"--converge takes at most 1024 frames, and " + *options.framesFile +
                             " holds " + std::to_string(frames.size())};
        }
        const int generation = options.generations.value_or(last);
        if (generation > last) {
            throw UsageError{"--generations for the " + std::to_string(frames.size()) +
                             " frames of " + *options.framesFile + " is from 1 to " +
                             std::to_string(last)};
        }
        words =
            RenderConvergence(frames, *options.converge, generation, options.width, options.height);
    } else {
        words = RenderAttractor(RunTable(frames), options.width, options.height,
                                options.points.value_or(DefaultPoints),
                                options.seed.value_or(DefaultSeed),
                                options.sameColour ? std::optional(SameColour) : std::nullopt,
                                AttractorThreads(options.threads, options));
    }
    std::transform(words.begin(), words.end(), words.begin(), FromArgb32);
    return words;
}

// The escape-time picture's colours, row after row from the top, with a progress line on a
// terminal.
std::vector<Colour> RenderEscape(const Options& options) {
    const bool showProgress = ::isatty(STDERR_FILENO) == 1;
    std::atomic<int> columnsDone = 0;
    std::atomic<int> percentShown = -1;
    const int width = options.width;
    auto progress = [&] {
        const int percent = ++columnsDone * 100 / width;
        int shown = percentShown.load();
        while (percent > shown) {
            if (percentShown.compare_exchange_weak(shown, percent)) {
                std::fprintf(stderr, "\rrendering: %d%%", percent);
                break;
            }
        }
    };
    const EscapeRenderJob job(options.property, width, options.height, options.threads,
                              showProgress ? std::function<void()>(progress)
                                           : std::function<void()>());
    job.WaitForAll();
    if (showProgress) {
        std::fputs("\n", stderr);
    }
    return EscapePicture(job, BuildPalette());
}

std::string WriteError(const std::string& file, int error) {
    return "cannot write " + file + ": " +
           std::generic_category().message(error != 0 ? error : EIO);
}

// The file is made in memory and written into a temporary file beside the destination that
// replaces it only once all of it is on disk.
void Save(const Options& options, const std::vector<Colour>& pixels) {
    const std::vector<std::uint8_t> bytes =
        EncodePicture(options.format, options.width, options.height, pixels);
    if (bytes.empty()) {
        throw std::bad_alloc();
    }
    std::lock_guard<std::mutex> lock(filesMutex);
    std::error_code error;
    if (!WritePictureFile(options.output, bytes, error)) {
        throw FileError{WriteError(options.output, error.value())};
    }
}

int Run(int argc, char** argv) {
    try {
        const std::optional<Options> parsed = ParseArguments(argc, argv);
        if (!parsed) {
            std::fputs(Usage, stdout);
            return 0;
        }
        Options options = *parsed;
        if (options.framesFile) {
            Save(options, RenderFrames(options));
            return 0;
        }
        if (options.propertyFile) {
            LoadEdges(*options.propertyFile, options.property);
        }
        Save(options, RenderEscape(options));
        return 0;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "vorlith-render: %s (see --help)\n", error.message.c_str());
        return 2;
    } catch (const FileError& error) {
        std::fprintf(stderr, "vorlith-render: %s\n", error.message.c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fputs("vorlith-render: not enough memory for the picture\n", stderr);
        return 1;
    }
}

} // namespace
} // namespace vorlith

int main(int argc, char** argv) {
    vorlith::TakeInterrupts();
    return vorlith::Run(argc, argv);
}
