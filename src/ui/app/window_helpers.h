#pragma once

#include <functional>

#include <QMargins>
#include <QPoint>
#include <QSize>

class QLabel;
class QRect;
class QWidget;

namespace vorlith {

// The caption bar and borders that the window manager puts around a top-level window: its own
// once it has them; before it is framed, those of another framed window of the program.
QMargins ExpectedFrameMargins(const QWidget* window);
// Moves a top-level window so that its outer top-left corner is where place says for its outer
// size, caption bar and borders included. A window that is not framed yet is placed with the
// frame it is expected to get, and placed again if the frame it gets differs.
void PlaceWindowFrame(QWidget* window, const std::function<QPoint(QSize)>& place);
// Moves a top-level window to the middle of its screen, keeping its size.
void CenterForm(QWidget* form);
// Enables and shows a control, or disables and hides it.
void ShowControl(QWidget* control);
void HideControl(QWidget* control);
// Keeps a window above every window that is not itself kept on top.
void MakeTopmost(QWidget* window);
// A label of a form with a transparent background, its text at the top left, in the form's
// bold 7.8-point font when asked, wrapping when asked.
QLabel* MakeFormLabel(QWidget* form, const char* name, const QRect& place, bool bold, bool wrap);
// Fits the client height of a window to heightTwips, leaving it alone when it is already within
// two pixels of it.
void SetClientHeight(QWidget* form, int heightTwips);

} // namespace vorlith
