#pragma once

#include <array>
#include <cstdint>

#include <QDialog>

#include "core/colour.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace vorlith {

// FrameProp: the coordinates of one frame's Vertex, Point1 and Point2 for typing, and its colour.
// It works on EditedFrame only: OK stores every box, rounded to two decimals, and the colour
// there; every other way of closing leaves it alone. The colour being chosen is kept only as
// the background of the preview.
class FramePropDialog : public QDialog {
    Q_OBJECT
public:
    explicit FramePropDialog(QWidget* parent = nullptr);

    // The boxes in the order Vertex x, Vertex y, Point1 x, Point1 y, Point2 x, Point2 y.
    QLineEdit* Box(int index) const { return boxes_.at(static_cast<std::size_t>(index)); }
    QPushButton* OkButton() const { return cmdOK_; }
    QPushButton* CancelButton() const { return cmdCancel_; }
    QPushButton* ChooseColorButton() const { return cmdChooseColor_; }
    // The colour the preview shows.
    Colour PreviewColour() const;

private:
    void SetPreviewColour(Colour colour);
    void ChooseColor();
    void Ok();

    std::array<QLineEdit*, 6> boxes_{};
    QFrame* picColor_ = nullptr;
    QPushButton* cmdChooseColor_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

// Shows the Frame Properties dialog modally for EditedFrame.
void ShowFrameProp();

// What ShowColorDialog returns when no colour was chosen.
constexpr std::int32_t NoColourChosen = -1;

// The colour dialog, starting from the colour: the colour chosen, or NoColourChosen when the
// dialog was cancelled or closed.
std::int32_t ShowColorDialog(QWidget* parent, Colour colour);

} // namespace vorlith
