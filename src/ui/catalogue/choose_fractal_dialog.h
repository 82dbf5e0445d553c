#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace vorlith {

// ChooseFractal: the list of the twenty catalogue entries. View leaves the chosen index in
// ChosenFractal; every other way of closing leaves -1.
class ChooseFractalDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChooseFractalDialog(QWidget* parent = nullptr);

    QListWidget* List() const { return lstChFractal_; }
    QPushButton* ViewButton() const { return cmdView_; }
    QPushButton* CancelButton() const { return cmdCancel_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectionChanged();
    void View();

    QLabel* lblChFractal_;
    QListWidget* lstChFractal_;
    QPushButton* cmdView_;
    QPushButton* cmdCancel_;
    bool viewed_ = false;
};

// Shows the Choose Fractal dialog modally; afterwards ChosenFractal holds 1 to 20 or -1.
void ShowChooseFractal();

} // namespace vorlith
