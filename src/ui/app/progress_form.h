#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace vorlith {

class StatusBox;

// frmStatus: reports how far a file copy has got. It shows the application's name, version,
// author line and disclaimer, a status text and a bar with a centred percentage. The frame owns
// it, so it stays above the frame and hides with it. The copies run without the event loop, so
// everything it shows is painted at once instead of waiting for a paint event.
class ProgressForm : public QWidget {
    Q_OBJECT
public:
    explicit ProgressForm(QWidget* owner = nullptr);

    // The load handling: icon, centring, the texts from AppInfo, showing, and the one repaint
    // shortly after showing.
    void Load();

    void SetStatus(const QString& status);
    // Draws value out of maximum into the bar: navy on white, the percentage centred, white on
    // navy where the bar covers it. A maximum of 0 or less has nothing left to copy and draws
    // 100 percent. The drawing shows at once when now is true or a frame's time has passed since
    // the last one showed; otherwise it shows with the next one or when the event loop runs.
    void DrawProgress(qint32 value, qint32 maximum, bool now);
    // Shows at once a drawing that is still waiting to show.
    void ShowPendingProgress();
    // The percentage text of the last drawing.
    QString PercentText() const { return shownText_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowBar(bool now);

    QLabel* picAppIcon_;
    QLabel* lblAppName_;
    QLabel* lblVersion_;
    QLabel* lblAuthor_;
    QLabel* lblDisclaimer_;
    QLabel* lblStatus_;
    StatusBox* picStatus_;
    QTimer* timer1_;
    QString shownText_;
    int shownBarWidth_ = -1;
    bool pending_ = false;
    QElapsedTimer lastShown_;
};

// Opens the progress window, or keeps it when it is open, with the status text and the value
// that counts as 100 percent, and draws 0 percent.
void StartProgress(const QString& status, qint32 maximum);
// Draws value out of ProgressMax; does nothing while the window is closed.
void UpdateProgress(qint32 value);
// Draws 100 percent, closes the window and sets ProgressMax to 0.
void EndProgress();
// The progress window while it is open, else none.
ProgressForm* LoadedProgressForm();

} // namespace vorlith
