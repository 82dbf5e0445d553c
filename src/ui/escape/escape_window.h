#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QTimer>

#include "core/escape/escape_pixel.h"
#include "core/escape/window_property.h"
#include "ui/toolbox/command_window.h"

class QMdiSubWindow;

namespace vorlith {

class EscapeRenderJob;

// frmGMandel: a child window showing one escape-time fractal. It draws the picture column by
// column, lets the user zoom in by dragging a rectangle, and carries out the commands the tool
// box hands it.
//
// A drawing pass is computed ahead, column by column, on worker threads; the window takes the
// finished columns in order from left to right, puts them into its picture and goes back to the
// event loop between slices, so it answers the user while the picture grows. DrawState 1 ends a
// pass at its next check; the pass's unfinished work is dropped with it.
class EscapeWindow : public CommandWindow {
    Q_OBJECT
public:
    enum State : std::int16_t { Idle = 0, StopRequested = 1, Drawing = 2 };

    EscapeWindow();
    ~EscapeWindow() override;

    // The set-up: reads ChosenFractal, takes the default view, shows the window in the frame's
    // workspace and starts the first pass.
    void Load();

    const WindowProperty& Property() const { return property_; }
    std::int16_t DrawState() const { return drawState_; }
    QTimer* Timer1() { return &timer1_; }
    QMdiSubWindow* SubWindow() const;

    // The commands the window runs for its command words.
    void WindowProperties();
    void Refresh();
    void ZoomOut();
    void SavePicture();
    void SaveProp();
    void LoadProp();

    void Activated() override;

    // How many worker threads compute a pass; all cores unless a test or bench says otherwise.
    static void SetWorkerThreads(int threads);

signals:
    // A pass begins on a tick of Timer1, and has drawn its last column.
    void PassStarted();
    void PassFinished();

protected:
    void CommandTick() override;
    void Unload() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RequestStop();
    void StartPass();
    void StartJob();
    void DrawSlice();
    void TakeColumns();
    void EndPass(bool completed);
    void ShowNewColumns();
    void RequestSlice();
    void StartNewPass();
    void ReplaceProperty(const WindowProperty& property);
    void XorZoomRectangle();
    void AskAboutResize();
    QSize OuterSize() const;

    WindowProperty property_;
    std::int16_t drawState_ = Idle;
    QSize savedSize_; // the outer size the window last accepted
    QPoint anchor_{-1, -1};
    QPoint corner_{-1, -1};
    bool ignoreResize_ = false;
    bool firstResizeSeen_ = false;
    bool resizeQuestionPending_ = false;
    bool askingAboutResize_ = false;
    bool unloaded_ = false; // the window has closed

    QTimer timer1_;
    std::shared_ptr<EscapeRenderJob> job_;
    std::shared_ptr<std::uint32_t> jobPicture_; // the job's picture, while the pass runs
    QImage passImage_;                          // over jobPicture_, without a copy
    int drawColumn_ = 0;                        // the first column not yet drawn
    // The first column of the job; the pass has put the ones before into the picture.
    int jobFirstColumn_ = 0;
    EscapeColourWords colours_{}; // of the escape counts
    int passWidth_ = 0;
    std::atomic<bool> slicePending_{false};
    QElapsedTimer sinceRepaint_;
    int firstUnpaintedColumn_ = 0;
    bool clearShown_ = false;
};

} // namespace vorlith
