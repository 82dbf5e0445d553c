#pragma once

#include <optional>

#include <QDialog>
#include <QSize>

class QSpinBox;

namespace vorlith {

// The size of a picture to draw and save, width and height in pixels: each side from 1 to
// MaxPictureSide, and OK refuses more than MaxPicturePixels in all with a message, staying open.
class PictureSizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PictureSizeDialog(QSize initial, QWidget* parent = nullptr);

    QSize PictureSize() const;
    QSpinBox* WidthBox() const { return spnWidth_; }
    QSpinBox* HeightBox() const { return spnHeight_; }

    void accept() override;

private:
    QSpinBox* spnWidth_;
    QSpinBox* spnHeight_;
};

// Asks for the size, starting from initial; none when the user cancels.
std::optional<QSize> AskPictureSize(QSize initial);

} // namespace vorlith
