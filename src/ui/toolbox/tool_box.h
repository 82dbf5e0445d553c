#pragma once

#include <array>

#include <QStringList>
#include <QWidget>

class QPushButton;

namespace vorlith {

// The floating tool box: a column of buttons with the commands that suit the active child
// window. It is owned by the frame, so it stays above it and hides with it.
class ToolBoxWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxButtons = 9;

    explicit ToolBoxWindow(QWidget* frame);

    // The buttons that exist, in index order (button 0 always exists).
    QList<QPushButton*> Buttons() const;
    QPushButton* Button(int index) const;

    // Removes every button but button 0, which keeps existing with an empty caption, then
    // creates one button per caption in a gap-free column and fits the height to them.
    void Rebuild(const QStringList& captions);

private:
    QPushButton* CreateButton(int index);
    void PlaceAtRightEdge();

    std::array<QPushButton*, MaxButtons> cmdToolBox_{};
};

// Lays the tool box out for a window of the given kind (0 none, 1 and 2 escape-time, 3 to 20
// an IFS window, whose caption is read) and shows it, loading it first if it was closed.
void SetToolBoxLayout(QWidget* form, int kind);
// Rebuilds the buttons from the captions and records the served window.
void FillToolBoxButtons(QWidget* form, int kind, const QStringList& captions);
// Window > Tool Box: shows the tool box; one that was closed is loaded again and laid out for
// the frame's active child window.
void ShowToolBox();
// Unloads the tool box for good, as the frame does when it closes.
void UnloadToolBox();
// The tool box while it is loaded, else none.
ToolBoxWindow* LoadedToolBox();

} // namespace vorlith
