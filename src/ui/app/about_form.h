#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vorlith {

// frmAbout: the splash while the program starts (QuietMode 1) and the About box otherwise. It
// shows the application icon, the name, the version, the author line and the disclaimer above
// an etched separator.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(QWidget* parent = nullptr);

    // The load handling: fills the texts and, as the splash, shows itself topmost and centred
    // without caption bar or OK button.
    void Load();
    bool IsSplash() const { return splash_; }

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* picAppIcon_;
    QPushButton* cmdOK_;
    QLabel* lblAppName_;
    QLabel* lblVersion_;
    QLabel* lblAuthor_;
    QLabel* lblDisclaimer_;
    bool splash_ = false;
    int border_ = 0; // pixels of the border the form draws around its client area
};

// Help > About...: a fresh About box, shown modally until OK.
void ShowAboutBox();

} // namespace vorlith
