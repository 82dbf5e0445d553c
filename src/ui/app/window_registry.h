#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QPointer>

namespace vorlith {

// A 1-based list of every child window of one kind that the program created, with its count as
// a 16-bit number. Every opening appends a slot at the end; closing a window does not remove its
// slot (the closed window object stays in it); the only removal is that of the newest window
// when it refused to open. The newest window is always the slot numbered Count().
template <class Window>
class WindowRegistry {
public:
    std::int16_t Count() const { return static_cast<std::int16_t>(slots_.size()); }

    // Window `number`, 1 to Count(); none once its object has been destroyed.
    Window* At(int number) const { return slots_[static_cast<std::size_t>(number - 1)]; }
    Window* Newest() const { return slots_.empty() ? nullptr : slots_.back().data(); }

    void Append(Window* window) { slots_.emplace_back(window); }
    // Drops the newest slot, as when its window refused to open.
    void DropNewest() {
        if (!slots_.empty()) {
            slots_.pop_back();
        }
    }

private:
    std::vector<QPointer<Window>> slots_;
};

} // namespace vorlith
