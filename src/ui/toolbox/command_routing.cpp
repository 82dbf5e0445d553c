#include "ui/toolbox/command_routing.h"

#include <utility>

#include "ui/app/shared_state.h"
#include "ui/catalogue/choose_fractal_dialog.h"
#include "ui/catalogue/open_fractal.h"
#include "ui/ifs/ifs_window.h"
#include "ui/toolbox/command_window.h"

namespace vorlith {

namespace {

struct Route {
    const char* caption;
    const char* word;
};

constexpr Route EscapeRoutes[] = {
    {"Window Properties", "WinProp"}, {"Refresh Window", "Refresh"},
    {"Zoom Out", "ZoomOut"},          {"Save Picture", "SavePic"},
    {"Save Properties", "SaveProp"},  {"Load Properties", "LoadProp"},
};

constexpr Route IfsRoutes[] = {
    {"New Frame", "NewFrame"},     {"Refresh Window", "Refresh"},
    {"Run Fractal", "RunFractal"}, {"Stop", "Stop"},
    {"Converge #1", "Converge1"},  {"Converge #2", "Converge2"},
    {"Hide Frame", "HFrame"},      {"Show Frame", "SFrame"},
    {"Same Color", "SameColor"},   {"Different Color", "DifColor"},
    {"Save Frames", "SaveFrames"}, {"Load Frames", "LoadFrames"},
};

template <std::size_t N>
QString Lookup(const Route (&routes)[N], const QString& caption) {
    for (const Route& route : routes) {
        if (caption == QLatin1String(route.caption)) {
            return QString::fromLatin1(route.word);
        }
    }
    return {};
}

constexpr int GeneralIfsEntry = 3;

} // namespace

QString CommandWordFor(int kind, const QString& caption) {
    if (kind == 1 || kind == 2) {
        return Lookup(EscapeRoutes, caption);
    }
    if (kind >= 3) {
        return Lookup(IfsRoutes, caption);
    }
    return {};
}

void RouteToolBoxCommand(const QString& caption) {
    if (ActiveWindowKind < 3 && ActiveWindowKind != 1 && ActiveWindowKind != 2) {
        if (caption == "New Fractal") {
            ChooseAndOpenFractal();
        } else if (caption == "Load Frames File") {
            OpenFramesFileWindow();
        }
        return;
    }
    auto* target = qobject_cast<CommandWindow*>(ActiveChildForm.data());
    if (!target) {
        return;
    }
    // A caption the table lacks leaves the tag as it is, and the timer still starts.
    const QString word = CommandWordFor(ActiveWindowKind, caption);
    target->Post(word.isEmpty() ? target->Tag() : word);
}

void ChooseAndOpenFractal() {
    ShowChooseFractal();
    if (const int* index = ChosenIndex(); index && *index >= 1 && *index <= 20) {
        OpenFractal(*index);
    }
}

void OpenFramesFileWindow() {
    OpenFractal(GeneralIfsEntry);
    if (IfsWindowCount > 0) {
        PostCommand(IfsWindows[static_cast<std::size_t>(IfsWindowCount - 1)], "LoadFrames");
    }
}

} // namespace vorlith
