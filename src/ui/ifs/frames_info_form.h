#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace vorlith {

// The description and author of the frames file being loaded, for the information window.
extern QString FramesFileDescription;
extern QString FramesFileAuthor;

// How long the information window stays up at least, in milliseconds: 1600. Tests shorten it.
extern qint64 FramesInfoMinimumTime;

// FraFNInfo: the small window that shows the description and author of a frames file while it
// is read. It has a fixed dialog border but no caption bar, stays above the other windows and
// is not listed in the task bar; its client area is 4908 x 1212 twips.
class FramesInfoForm : public QFrame {
    Q_OBJECT
public:
    FramesInfoForm();

    // Its load: the icon, centred on the screen, kept on top, the labels showing
    // FramesFileDescription and FramesFileAuthor; then shown, and painted before it returns, so
    // that it is on the screen while the frames are read.
    void Load();

    QLabel* DescriptionLabel() const { return lblDescripV_; }
    QLabel* AuthorLabel() const { return lblAuthorV_; }

private:
    QLabel* lblLoading_;
    QLabel* lblDescription_;
    QLabel* lblDescripV_;
    QLabel* lblAuthor_;
    QLabel* lblAuthorV_;
};

} // namespace vorlith
