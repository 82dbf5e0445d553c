#include "ui/escape/view_undo.h"

#include <bit>
#include <cstdint>

namespace vorlith {

ViewChange::ViewChange(const QString& text, const WindowProperty& before,
                       const WindowProperty& after, Show show)
    : QUndoCommand(text), before_(before), after_(after), show_(std::move(show)) {}

void ViewChange::undo() {
    show_(before_);
}

void ViewChange::redo() {
    show_(after_);
}

bool SameView(const WindowProperty& a, const WindowProperty& b) {
    const auto bits = [](float edge) { return std::bit_cast<std::uint32_t>(edge); };
    return a.FractalType == b.FractalType && bits(a.Left) == bits(b.Left) &&
           bits(a.Right) == bits(b.Right) && bits(a.Top) == bits(b.Top) &&
           bits(a.Bottom) == bits(b.Bottom);
}

} // namespace vorlith
