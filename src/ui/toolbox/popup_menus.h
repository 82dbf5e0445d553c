#pragma once

#include <cstdint>
#include <memory>

#include <QPoint>
#include <QWidget>

class QAction;
class QMenu;

namespace vorlith {

// The numbers that the items of the two popup menus leave in PopupChoice; 0 means that the menu
// was closed with no choice.
namespace FrameMenuChoice {
constexpr std::int16_t Properties = 1;
constexpr std::int16_t Delete = 2;
constexpr std::int16_t New = 3;
constexpr std::int16_t Copy = 4;
} // namespace FrameMenuChoice

namespace BackgroundMenuChoice {
constexpr std::int16_t New = 1;
constexpr std::int16_t RunOrStop = 2;
constexpr std::int16_t Refresh = 3;
} // namespace BackgroundMenuChoice

// PMenu: the hidden form that holds the two popup menus of the IFS windows for the program's
// whole life, shared by every IFS window. An item does not act by itself: choosing it only leaves
// its number in PopupChoice, and the window that showed the menu does the work.
//
//   frame popup mnuIterFracFra, over a frame's handle: "&Frame Properties..." (the default
//   item), "&Copy Frame", "&Delete Frame", a separator, "&New Frame";
//   background popup mnuIterFrac, elsewhere: "&New Frame" (the default item), a separator, the
//   run item ("Run Fractal" or "Stop", set by the window), "&Refresh".
//
// The form itself is never shown and stays disabled.
class PopupMenus : public QWidget {
    Q_OBJECT
public:
    PopupMenus();
    ~PopupMenus() override;

    QMenu* FrameMenu() const { return frameMenu_.get(); }
    QMenu* BackgroundMenu() const { return backgroundMenu_.get(); }
    // The background popup's "&New Frame" and run items.
    QAction* NewFrameItem() const { return newFrameItem_; }
    QAction* RunFractalItem() const { return runFractalItem_; }

private:
    // The menus are windows of their own, not children of the disabled form, which would
    // disable them too.
    std::unique_ptr<QMenu> frameMenu_;
    std::unique_ptr<QMenu> backgroundMenu_;
    QAction* newFrameItem_ = nullptr;
    QAction* runFractalItem_ = nullptr;
};

// Loads PMenu, as the start-up does; loading it again changes nothing.
void LoadPopupMenus();
// Unloads PMenu, destroying both menus, as the frame does when it closes.
void UnloadPopupMenus();
// PMenu while it is loaded, else none.
PopupMenus* LoadedPopupMenus();

// Shows the menu with its top-left corner at the screen position and returns when it has
// closed, after the chosen item has left its number in PopupChoice. Either mouse button chooses
// an item; Escape or a click outside the menu closes it with no choice.
void ShowPopupMenu(QMenu* menu, QPoint screenPosition);

} // namespace vorlith
