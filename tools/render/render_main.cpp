// vorlith-render: draws an escape-time fractal into a picture file, exactly as a window of that
// client size shows it.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "core/escape/bitmap_file.h"
#include "core/escape/palette.h"
#include "core/escape/property_file.h"
#include "core/escape/render_job.h"
#include "core/storage/app_information.h"
#include "core/storage/headless_storage_ui.h"
#include "core/storage/replacement_file.h"

namespace vorlith {
namespace {

constexpr const char* Usage =
    "usage: vorlith-render --fractal mandelbrot|cosine --size WIDTHxHEIGHT\n"
    "                      [--edges LEFT,RIGHT,TOP,BOTTOM | --fpr FILE] [--threads N]\n"
    "                      -o OUT.bmp|OUT.png\n"
    "Draws the fractal as a window with a client area of WIDTH x HEIGHT pixels shows it, over\n"
    "the given edges, the edges of a window-properties file, or the fractal's default view.\n"
    "The picture is saved as a 24-bit Windows bitmap, or as PNG when OUT ends in .png.\n"
    "  --threads N   compute on N threads (default: one per core)\n";

constexpr int MaxSide = 32767;
constexpr long long MaxPixels = 1LL << 27;

// The program's identity, which a window-properties file must carry.
struct Options {
    WindowProperty property;
    bool edgesGiven = false;
    std::optional<std::string> propertyFile;
    int width = 0;
    int height = 0;
    int threads = 0;
    std::string output;
    bool png = false;
};

// A bad command line: the message, shown as one line, and exit status 2.
struct UsageError {
    std::string message;
};
// A file that cannot be read or written: exit status 1.
struct FileError {
    std::string message;
};

int ParseSide(std::string_view text) {
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > MaxSide) {
        throw UsageError{"a size is two whole numbers from 1 to " + std::to_string(MaxSide) +
                         " joined by 'x', such as 640x480"};
    }
    return value;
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

bool EndsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           std::equal(text.end() - ending.size(), text.end(), ending.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Returns no options when --help asked for the usage.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    bool fractalGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            return std::nullopt;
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
            fractalGiven = true;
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
        } else if (argument == "--threads") {
            const auto [end, status] =
                std::from_chars(value.data(), value.data() + value.size(), options.threads);
            if (status != std::errc() || end != value.data() + value.size() ||
                options.threads < 1 || options.threads > 1024) {
                throw UsageError{"--threads wants a whole number from 1 to 1024"};
            }
        } else if (argument == "-o") {
            options.output = value;
        } else {
            throw UsageError{"unknown option: " + std::string(argument)};
        }
    }
    if (!fractalGiven) {
        throw UsageError{"--fractal is missing"};
    }
    if (options.width == 0) {
        throw UsageError{"--size is missing"};
    }
    if (static_cast<long long>(options.width) * options.height > MaxPixels) {
        throw UsageError{"the picture may have at most " + std::to_string(MaxPixels) + " pixels"};
    }
    if (options.edgesGiven && options.propertyFile) {
        throw UsageError{"give either --edges or --fpr, not both"};
    }
    if (options.output.empty()) {
        throw UsageError{"-o is missing"};
    }
    options.png = EndsWith(options.output, ".png");
    if (!options.png && !EndsWith(options.output, ".bmp")) {
        throw UsageError{"the output file's name must end in .bmp or .png"};
    }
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

// The picture's colours, row after row from the top, with a progress line on a terminal.
std::vector<Colour> Render(const Options& options) {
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

    const Palette palette = BuildPalette();
    const auto columns = static_cast<std::size_t>(width);
    std::vector<Colour> pixels(columns * static_cast<std::size_t>(options.height));
    for (std::size_t x = 0; x < columns; ++x) {
        const std::uint8_t* counts = job.Counts(static_cast<int>(x));
        for (std::size_t y = 0; y < static_cast<std::size_t>(options.height); ++y) {
            pixels[y * columns + x] = EscapeCountColour(palette, counts[y]);
        }
    }
    return pixels;
}

std::string WriteError(const std::string& file, int error) {
    return "cannot write " + file + ": " +
           std::generic_category().message(error != 0 ? error : EIO);
}

// The PNG is made in memory and written like the bitmap: into a temporary file beside the
// destination that replaces it only once all of it is on disk.
void SavePng(const Options& options, const std::vector<Colour>& pixels) {
    QImage image(options.width, options.height, QImage::Format_RGB32);
    for (int y = 0; y < options.height; ++y) {
        for (int x = 0; x < options.width; ++x) {
            const Colour colour =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(options.width) +
                       static_cast<std::size_t>(x)];
            image.setPixel(x, y, ToArgb32(colour));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        throw FileError{"cannot encode the picture as PNG"};
    }
    std::lock_guard<std::mutex> lock(filesMutex);
    errno = 0;
    ReplacementFile file(options.output);
    if (!file.Write(reinterpret_cast<const unsigned char*>(bytes.constData()),
                    static_cast<std::size_t>(bytes.size())) ||
        !file.Commit()) {
        throw FileError{WriteError(options.output, errno)};
    }
}

void Save(const Options& options, const std::vector<Colour>& pixels) {
    if (options.png) {
        SavePng(options, pixels);
        return;
    }
    std::lock_guard<std::mutex> lock(filesMutex);
    std::error_code error;
    if (!WriteBitmapFile(options.output, options.width, options.height, pixels, error)) {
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
        if (options.propertyFile) {
            LoadEdges(*options.propertyFile, options.property);
        }
        Save(options, Render(options));
        return 0;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "vorlith-render: %s (see --help)\n", error.message.c_str());
        return 2;
    } catch (const FileError& error) {
        std::fprintf(stderr, "vorlith-render: %s\n", error.message.c_str());
        return 1;
    }
}

} // namespace
} // namespace vorlith

int main(int argc, char** argv) {
    vorlith::TakeInterrupts();
    return vorlith::Run(argc, argv);
}
