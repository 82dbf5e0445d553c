#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorlith {

// WinProp: the four edges of an escape-time window for editing, beside a diagram of the window
// with the values written at its sides. It works on EditedWindowProperty only: OK stores the
// edges there, every other way of closing leaves it alone.
class WinPropDialog : public QDialog {
    Q_OBJECT
public:
    explicit WinPropDialog(QWidget* parent = nullptr);

    QLineEdit* LeftEdge() const { return txtLEdge_; }
    QLineEdit* RightEdge() const { return txtREdge_; }
    QLineEdit* TopEdge() const { return txtTEdge_; }
    QLineEdit* BottomEdge() const { return txtBEdge_; }
    QPushButton* OkButton() const { return cmdOK_; }
    QPushButton* CancelButton() const { return cmbCancel_; }
    QPushButton* DefaultButton() const { return cmdDefault_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowDefaults();
    void Ok();

    QComboBox* cmbFracType_;
    QLineEdit* txtLEdge_;
    QLineEdit* txtREdge_;
    QLineEdit* txtTEdge_;
    QLineEdit* txtBEdge_;
    QPushButton* cmdOK_;
    QPushButton* cmbCancel_;
    QPushButton* cmdDefault_;
};

// Shows the Window Properties dialog modally for EditedWindowProperty.
void ShowWinProp();

} // namespace vorlith
