// vorlith-render: draws an escape-time fractal into a picture file, exactly as a window of that
// client size shows it.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <QImage>
#include <QString>

#include "core/escape/bitmap_file.h"
#include "core/escape/palette.h"
#include "core/escape/picture_limits.h"
#include "core/escape/property_file.h"
#include "core/escape/render_job.h"
#include "core/storage/app_information.h"
#include "core/storage/headless_storage_ui.h"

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

// The program's identity, which a window-properties file must carry.
struct Options {
    // The fractal type comes from --fractal. The edges come from --edges, from the defaults, or
    // from LoadEdges, which runs after parsing.
    WindowProperty property;
    bool edgesGiven = false;
    std::string propertyFile;
    // Zero means that --size has not been given, since ParseSide lets no side below 1 through.
    int width = 0;
    int height = 0;
    // Zero, which --threads itself refuses, stays when the option is absent and goes to the render
    // job as it is, for the default of one thread per core.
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

// Accepts text only if the number uses all of it: "640" passes, while "640px" stops at the p and
// is refused. A number too large for int fails through status, and a negative one through the
// range check.
int ParseSide(std::string_view text) {
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > MaxPictureSide) {
        throw UsageError{"a size is two whole numbers from 1 to " + std::to_string(MaxPictureSide) +
                         " joined by 'x', such as 640x480"};
    }
    return value;
}

// Four numbers in the C locale's notation, whatever the user's locale, held as singles.
void ParseEdges(std::string_view text, WindowProperty& property) {
    // The order of these pointers is the order of the numbers on the command line.
    float* edges[] = {&property.Left, &property.Right, &property.Top, &property.Bottom};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < std::size(edges); ++i) {
        // from_chars takes no leading plus, so one is skipped here. In "+-1" the plus stays, and
        // the parse then fails instead of reading -1.
        if (at != end && *at == '+' && end - at > 1 && at[1] != '-') {
            ++at;
        }
        double value = 0.0;
        const auto [next, status] = std::from_chars(at, end, value);
        // The first three numbers must be followed by a comma and the fourth by the end of the
        // text, so both "1,2,3" and "1,2,3,4,5" are refused.
        const bool separated = i + 1 < std::size(edges) ? next != end && *next == ',' : next == end;
        // The check is made on the narrowed value: 1e39 fits a double but not a float. It also
        // refuses "inf" and "nan", which from_chars reads as numbers.
        if (status != std::errc() || !separated || !std::isfinite(static_cast<float>(value))) {
            throw UsageError{"--edges wants four numbers LEFT,RIGHT,TOP,BOTTOM, such as "
                             "-2,1,1.2,-1.2"};
        }
        *edges[i] = static_cast<float>(value);
        at = next + 1;
    }
}

// Only text is lowered, so ending must be given in lower case: "A.PNG" ends with ".png". The
// length test comes first, as the subtraction would otherwise reach before the start of a short
// text.
bool EndsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           std::equal(text.end() - ending.size(), text.end(), ending.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Returns no options when --help asked for the usage.
std::optional<Options> ParseArguments(int argc, char** argv) {
    // Options are read in pairs of name and value, and a repeated option overrides the earlier
    // one. Checks that concern several options wait until the loop is over, so the options may
    // come in any order.
    Options options;
    bool fractalGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            return std::nullopt;
        }
        // Every option from here on takes a value, so a last argument without one is an error
        // whether or not its name is known.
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
            // Without an 'x' the whole text was read as the width, and the empty height makes
            // ParseSide throw. In "640x480x2" the height is "480x2", which is refused too.
            options.height = ParseSide(times == std::string_view::npos ? std::string_view()
                                                                       : value.substr(times + 1));
        } else if (argument == "--edges") {
            ParseEdges(value, options.property);
            options.edgesGiven = true;
        } else if (argument == "--fpr") {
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
    // The product is taken in long long, so that two large sides cannot overflow int before the
    // comparison.
    if (static_cast<long long>(options.width) * options.height > MaxPicturePixels) {
        throw UsageError{"the picture may have at most " + std::to_string(MaxPicturePixels) +
                         " pixels"};
    }
    if (options.edgesGiven && !options.propertyFile.empty()) {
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
        // Must follow the loop, when the fractal type is settled. With --fpr these edges are only
        // provisional, as LoadEdges replaces them.
        SetDefaultEdges(options.property);
    }
    return options;
}

// The storage layer's view of a terminal: a fresh temporary directory that is removed
// afterwards, and the messages kept for one error line.
class TerminalStorageUi : public HeadlessStorageUi {
public:
    // The directory is made by a static function because the base class needs its path before this
    // object exists. If that throws, the destructor does not run, and there is no directory to
    // remove.
    TerminalStorageUi() : HeadlessStorageUi(MakeTemporaryDirectory()) {}
    ~TerminalStorageUi() override {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(TemporaryDirectory(), ignored);
    }
    // A copy would share the directory, and the first of the two to be destroyed would remove it
    // under the other.
    TerminalStorageUi(const TerminalStorageUi&) = delete;
    TerminalStorageUi& operator=(const TerminalStorageUi&) = delete;

    // Every message in one line.
    std::string Line() const {
        std::string line;
        for (const std::string& message : Messages()) {
            line += (line.empty() ? "" : " ") + message;
        }
        // Line breaks inside a message become spaces as well, so the result fits the single error
        // line that Run prints.
        std::replace(line.begin(), line.end(), '\n', ' ');
        return line;
    }

private:
    static std::filesystem::path MakeTemporaryDirectory() {
        std::string name =
            (std::filesystem::temp_directory_path() / "vorlith-render-XXXXXX").string();
        // mkdtemp replaces the six X characters in name itself, so name holds the real path
        // afterwards.
        if (::mkdtemp(name.data()) == nullptr) {
            throw FileError{"cannot create a temporary directory"};
        }
        return name;
    }
};

// Takes only the four edges from the file; the fractal type stays as --fractal set it. The
// temporary directory goes when ui leaves scope, also when this throws, by which time the message
// has been copied into the error.
void LoadEdges(const std::string& file, WindowProperty& property) {
    TerminalStorageUi ui;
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
    // The job's threads may call progress at the same time, hence the atomics. They are declared
    // before the job, so they outlive it.
    std::atomic<int> columnsDone = 0;
    std::atomic<int> percentShown = -1;
    const int width = options.width;
    auto progress = [&] {
        // One call counts as one column. At a width of 640 the first call gives 0, which still
        // exceeds the initial -1 and is shown, and the seventh gives 700 / 640, which is 1.
        const int percent = ++columnsDone * 100 / width;
        int shown = percentShown.load();
        while (percent > shown) {
            // Only the thread that raises percentShown prints, so no percentage appears twice. A
            // failed exchange loads the current value into shown, and the loop ends once another
            // thread has shown as much or more.
            if (percentShown.compare_exchange_weak(shown, percent)) {
                std::fprintf(stderr, "\rrendering: %d%%", percent);
                break;
            }
        }
    };
    const EscapeRenderJob job(options.property, width, options.height, options.threads,
                              showProgress ? std::function<void()>(progress)
                                           : std::function<void()>());
    // The counts are read only after this wait, when the columns are complete.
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
            // The job holds its counts by column, while the picture is stored by row, so the index
            // is turned round: at a width of 640, column 3 of row 2 goes to 2 * 640 + 3 = 1283.
            pixels[y * columns + x] = EscapeCountColour(palette, counts[y]);
        }
    }
    return pixels;
}

void Save(const Options& options, const std::vector<Colour>& pixels) {
    if (options.png) {
        QImage image(options.width, options.height, QImage::Format_RGB32);
        for (int y = 0; y < options.height; ++y) {
            for (int x = 0; x < options.width; ++x) {
                const Colour colour =
                    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(options.width) +
                           static_cast<std::size_t>(x)];
                image.setPixel(x, y, ToArgb32(colour));
            }
        }
        // The format is named outright, so it does not depend on how Qt reads the file name's
        // ending.
        if (!image.save(QString::fromStdString(options.output), "PNG")) {
            throw FileError{"cannot write " + options.output};
        }
        return;
    }
    std::error_code error;
    if (!WriteBitmapFile(options.output, options.width, options.height, pixels, error)) {
        throw FileError{"cannot write " + options.output + ": " + error.message()};
    }
}

// Turns the errors thrown by the steps below into an exit status. Usage errors give 2 and point to
// --help, file errors give 1, and a request for help prints to standard output and gives 0.
int Run(int argc, char** argv) {
    try {
        const std::optional<Options> parsed = ParseArguments(argc, argv);
        if (!parsed) {
            std::fputs(Usage, stdout);
            return 0;
        }
        Options options = *parsed;
        if (!options.propertyFile.empty()) {
            // Has to come before Render, which takes its view from options.property.
            LoadEdges(options.propertyFile, options.property);
        }
        // The picture is computed in full before Save is entered, so a failure up to then leaves
        // an existing output file untouched.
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
    return vorlith::Run(argc, argv);
}
