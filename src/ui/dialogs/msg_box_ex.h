#pragma once

#include <cstdint>
#include <functional>

#include <QDialog>
#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vorlith {

// What the extended message box shows, and what the user answered.
struct MsgBoxExInfo {
    QString Prompt;         // wrapped to the width of the box
    QString Title;          // caption of the box
    bool ShowInput = false; // show and enable the input line
    QVariant InputText;     // in: the line's first text (any value, shown as text); out: its text
    std::int16_t ButtonCount = 0; // 1 to 3; below 1 one button, above 3 three
    QString Button1;
    QString Button2;
    QString Button3;
    QString PasswordChar;    // its first character stands for every typed one; empty for plain text
    std::int16_t Result = 0; // out: 1, 2 or 3, the button pressed
};

// The box's parameters while it is open: MsgBoxEx copies the caller's record in, the box reads
// it and writes Result and InputText back. Only one box is open at a time.
extern MsgBoxExInfo MsgBoxExParams;

// Shows the box modally until one of its buttons is pressed and returns that button's number;
// info.InputText then holds the input line's text. No other field of info changes.
int MsgBoxEx(MsgBoxExInfo& info);

// Tests answer the box through this: while a handler is set, MsgBoxEx hands it MsgBoxExParams,
// filled from the caller's record, in place of showing the box. The handler sets InputText as
// the user's typing would and returns the number of the button pressed.
using MsgBoxExHandler = std::function<int(MsgBoxExInfo& params)>;
void SetMsgBoxExHandler(MsgBoxExHandler handler);

// frmMsgBoxEx: a wrapped message, an optional input line and one to three buttons. The first
// button is the default one (Enter, also from the input line); Esc and closing the window do
// nothing, so only a button ends it.
class MsgBoxExForm : public QDialog {
    Q_OBJECT
public:
    // Lays the box out from MsgBoxExParams. When ButtonCount is below 1 it shows one button, with
    // the caption Button1 or "&OK" when that is empty, so that the box can always be closed.
    explicit MsgBoxExForm(QWidget* parent = nullptr);

public slots:
    void reject() override;

private:
    void PressButton(int number);

    QLabel* lblPrompt_;
    QLineEdit* txtInput_;
    QPushButton* cmd1_;
    QPushButton* cmd2_;
    QPushButton* cmd3_;
};

} // namespace vorlith
