#include "ui/catalogue/catalogue.h"

#include <array>

#include "ui/app/shared_state.h"

namespace vorlith {

namespace {

struct CatalogueEntry {
    const char* name;
    const char* framesFile; // empty for the escape-time fractals and the empty IFS
};

constexpr std::array<CatalogueEntry, CatalogueSize> Catalogue{{
    {"Mandelbrot Set", ""},
    {"Cosine Fractal", ""},
    {"General Iterated Function System", ""},
    {"Fern #1", "fern1.fsv"},
    {"Fern #2", "fern2.fsv"},
    {"Siertinski's Triangle", "striangl.fsv"},
    {"Equilateral Siertinski's Triangle", "striang1.fsv"},
    {"Tree #1", "tree1.fsv"},
    {"Arrows", "arrow.fsv"},
    {"Cross", "cross.fsv"},
    {"Dragon", "dragon.fsv"},
    {"Koch Curve", "koch.fsv"},
    {"Maple Leaf", "maple.fsv"},
    {"Snowflake", "snowflak.fsv"},
    {"Tree #2", "tree2.fsv"},
    {"Windmill", "swindmill.fsv"},
    {"Spiral #1", "spiral1.fsv"},
    {"Spiral #2", "spiral2.fsv"},
    {"Spiral #3", "spiral3.fsv"},
    {"Two Spirals", "2spirals.fsv"},
}};

} // namespace

void InitFractalNames() {
    for (int index = 1; index <= CatalogueSize; ++index) {
        FractalNames[static_cast<std::size_t>(index)] =
            QString::fromUtf8(Catalogue[static_cast<std::size_t>(index - 1)].name);
    }
}

QString FractalName(int index) {
    return IsCatalogueIndex(index) ? FractalNames[static_cast<std::size_t>(index)] : QString();
}

QString PresetFramesFile(int index) {
    if (!IsCatalogueIndex(index)) {
        return {};
    }
    return QString::fromUtf8(Catalogue[static_cast<std::size_t>(index - 1)].framesFile);
}

} // namespace vorlith
