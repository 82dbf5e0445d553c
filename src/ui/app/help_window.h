#pragma once

#include <cstdint>

#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace vorlith {

// Where the help document lies; set once at start-up, beside the program.
extern QString HelpFilePath;

// The program's help window: the help document in a browser, with a keyword index and a search
// field beside it when asked for.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();

    void ShowContents();
    void ShowIndex();
    void ShowHowToUseHelp();

    QTextBrowser* Browser() const { return browser_; }
    QListWidget* Index() const { return index_; }
    QLineEdit* SearchField() const { return search_; }

private:
    bool LoadDocument();
    void FillIndex();
    void FilterIndex(const QString& text);
    void GoToEntry();

    QTextBrowser* browser_;
    QWidget* indexPane_;
    QLineEdit* search_;
    QListWidget* index_;
    QString loadedPath_;
};

// The help commands of the Help menu: 3 the contents, 257 the keyword index with its search
// field, 4 how to use the help window. Other commands are ignored.
void ShowHelp(std::int16_t command, std::int32_t data);

// The help window, opened if it is not open yet.
HelpWindow* OpenHelpWindow();
// Closes the help window if it is open; the program does so as it ends.
void CloseHelpWindow();

} // namespace vorlith
