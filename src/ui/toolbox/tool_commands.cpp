#include "ui/toolbox/tool_commands.h"

#include <array>

namespace vorlith {

namespace {

constexpr std::array<ToolButton, 2> NoWindowLayout{{
    {NewFractalCommand},
    {LoadFramesFileCommand},
}};

constexpr std::array<ToolButton, 6> EscapeLayout{{
    {{"Window Properties", "WinProp"}},
    {{"Refresh Window", "Refresh"}},
    {{"Zoom Out", "ZoomOut"}},
    {{"Save Picture", "SavePic"}},
    {{"Save Properties", "SaveProp"}},
    {{"Load Properties", "LoadProp"}},
}};

constexpr std::array<ToolButton, 9> IfsLayout{{
    {{"New Frame", "NewFrame"}},
    {{"Refresh Window", "Refresh"}},
    {{"Run Fractal", "RunFractal"}, {"Stop", "Stop"}, RunningText, true},
    {{"Converge #1", "Converge1"}},
    {{"Converge #2", "Converge2"}},
    {{"Show Frame", "SFrame"}, {"Hide Frame", "HFrame"}, "Show Frame"},
    {{"Same Color", "SameColor"}, {"Different Color", "DifColor"}, "Same Color"},
    {{"Save Frames", "SaveFrames"}, {nullptr, nullptr}, nullptr, true},
    {{"Load Frames", "LoadFrames"}},
}};

constexpr std::size_t RunButtonIndex = 2;

} // namespace

std::span<const ToolButton> ToolLayout(int kind) {
    if (IsEscapeKind(kind)) {
        return EscapeLayout;
    }
    if (IsIfsKind(kind)) {
        return IfsLayout;
    }
    return NoWindowLayout;
}

const ToolCommand& OfferedCommand(const ToolButton& button, const QString& windowCaption) {
    const bool alternate =
        button.StateText && windowCaption.contains(QLatin1String(button.StateText));
    return alternate ? button.Alternate : button.Command;
}

const ToolButton& RunOrStopButton() {
    return IfsLayout[RunButtonIndex];
}

QString CommandWordFor(int kind, const QString& caption) {
    for (const ToolButton& button : ToolLayout(kind)) {
        for (const ToolCommand* command : {&button.Command, &button.Alternate}) {
            if (command->Caption && caption == QLatin1String(command->Caption)) {
                return QString::fromLatin1(command->Word);
            }
        }
    }
    return {};
}

} // namespace vorlith
