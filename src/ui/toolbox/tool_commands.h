#pragma once

#include <span>

#include <QString>

namespace vorlith {

// The kinds of window the tool box serves (ActiveWindowKind): 1 and 2 an escape-time window of
// that fractal type, 3 to 20 an IFS window showing that catalogue entry, anything else (0 or
// less) no window.
constexpr bool IsEscapeKind(int kind) {
    return kind == 1 || kind == 2;
}
constexpr bool IsIfsKind(int kind) {
    return kind >= 3;
}
constexpr bool IsNoWindowKind(int kind) {
    return !IsEscapeKind(kind) && !IsIfsKind(kind);
}

// A tool-box command: its button caption and the word it posts to the served window. The two
// commands of the no-window layout post nothing (their word is empty): the routing runs them.
struct ToolCommand {
    const char* Caption;
    const char* Word;
};

inline constexpr ToolCommand NewFractalCommand{"New Fractal", ""};
inline constexpr ToolCommand LoadFramesFileCommand{"Load Frames File", ""};

// One button of a layout. A button with a StateText offers Alternate while the served window's
// caption contains that text (case-sensitive), and Command otherwise: every such caption offers
// the opposite of the window's state. While an IFS window runs, only the buttons enabled while
// running can be clicked.
struct ToolButton {
    ToolCommand Command;
    ToolCommand Alternate{nullptr, nullptr};
    const char* StateText = nullptr;
    bool EnabledWhileRunning = false;
};

// The text of an IFS window's caption that tells that it runs.
inline constexpr const char* RunningText = "RUN";

// The buttons of the layout for a window of the kind, top to bottom.
std::span<const ToolButton> ToolLayout(int kind);

// The command a button offers for a window with this caption.
const ToolCommand& OfferedCommand(const ToolButton& button, const QString& windowCaption);

// The IFS layout's run button: "Run Fractal", or "Stop" while the window runs.
const ToolButton& RunOrStopButton();

// The word that a caption of the layout for the kind posts, or the empty text when the layout
// has no such caption (or it posts none).
QString CommandWordFor(int kind, const QString& caption);

} // namespace vorlith
