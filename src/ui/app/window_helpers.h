#pragma once

class QLabel;
class QRect;
class QWidget;

namespace vorlith {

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
