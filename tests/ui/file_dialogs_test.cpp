/*
 * Drives the open and save dialogs the way a user would and checks the text they return. The Show
 * functions block while their dialog is up, so a test queues its answers on single-shot timers
 * first, and these fire inside the dialog's event loop, find the active modal widget and type or
 * click. Each test runs with a temporary folder as the current one, which is why bare typed names
 * are compared with paths in that folder. The filter conversion is checked without a dialog.
 */
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/escape/file_dialogs.h"

using namespace vorlith;

namespace {

const QString Bitmaps = "Bitmaps (*.BMP)|*.BMP|All files (*.*)|*.*";
// Label and pattern alternate between the bars, so the entries count from zero: Bitmaps 0, PNG 1,
// All files 2. The data rows below rely on this order.
const QString Pictures = "Bitmaps (*.BMP)|*.BMP|PNG Pictures (*.PNG)|*.PNG|All files (*.*)|*.*";

// Types a name into the file dialog once it is up and accepts it, with the filter entry of that
// number selected when one is given.
void AnswerDialog(const QString& name, int entry = -1) {
    // The captures are by value because this function has returned by the time the timer fires.
    QTimer::singleShot(50, [name, entry] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (entry >= 0) {
            dialog->selectNameFilter(dialog->nameFilters().at(entry));
        }
        // This is the object name inside Qt's own dialog widget; a native platform dialog has no
        // such child.
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(field);
        field->setText(name);
        // Return goes through the dialog's own checks, so a message box may open before this call
        // comes back.
        QTest::keyClick(field, Qt::Key_Return);
    });
}

} // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run, so files must not carry over from one test or data row to
    // the next.
    QTemporaryDir dir_;
    QString previous_;

private slots:
    void init() {
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }

    void cleanup() {
        QDir::setCurrent(previous_);
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files)) {
            QFile::remove(dir_.filePath(name));
        }
    }

    void nameFilters() {
        // Each pattern is offered in both cases, and *.* becomes * so that names without a dot
        // match too.
        QCOMPARE(NameFilters(Bitmaps), (QStringList{"Bitmaps (*.BMP *.bmp)", "All files (*)"}));
        QCOMPARE(NameFilters("Frames Save File (*.FSV)|*.FSV|All files (*.*)|*.*").first(),
                 QString("Frames Save File (*.FSV *.fsv)"));
        QCOMPARE(
            NameFilters(Pictures),
            (QStringList{"Bitmaps (*.BMP *.bmp)", "PNG Pictures (*.PNG *.png)", "All files (*)"}));
    }

    // A name typed without an extension gets the selected entry's, or the default one for all
    // files; a name with one keeps it. The entry selected comes back with the name.
    void saveTellsTheSelectedEntry_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Bitmaps") << 0 << "picture"
                                 << "picture.BMP";
        QTest::newRow("PNG") << 1 << "picture"
                             << "picture.PNG";
        QTest::newRow("All files") << 2 << "picture"
                                   << "picture.BMP";
        // The typed extension wins over the entry, yet the entry still comes back as 0, so path
        // and filter can disagree.
        QTest::newRow(".png typed, Bitmaps") << 0 << "picture.png"
                                             << "picture.png";
        QTest::newRow("other extension, PNG") << 1 << "picture.v2"
                                              << "picture.v2";
    }

    void saveTellsTheSelectedEntry() {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        AnswerDialog(typed, entry);
        const SaveChoice choice = ShowSaveDialogWithFilter(Pictures, ".BMP", "Save Fractal");
        QCOMPARE(choice.path, QDir(dir_.path()).filePath(chosen));
        QCOMPARE(choice.filter, entry);
    }

    void saveAppendsTheDefaultExtension() {
        AnswerDialog("picture");
        const QString chosen = ShowSaveDialog(Bitmaps, ".BMP", "Save Fractal");
        QCOMPARE(chosen, QDir(dir_.path()).filePath("picture.BMP"));
    }

    void saveAsksBeforeReplacing() {
        QFile existing(dir_.filePath("old.BMP"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        bool asked = false;
        AnswerDialog("old.BMP");
        // At 300 ms the name typed at 50 ms has been accepted and the question is on top. Without
        // a question, asked stays false.
        QTimer::singleShot(300, [&asked] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (question) {
                asked = true;
                question->button(QMessageBox::Yes)->click();
            }
        });
        const QString chosen = ShowSaveDialog(Bitmaps, ".BMP", "Save Fractal");
        QVERIFY(asked);
        QCOMPARE(chosen, QDir(dir_.path()).filePath("old.BMP"));
    }

    void openReturnsOnlyExistingFiles() {
        QFile existing(dir_.filePath("view.FPR"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        AnswerDialog("missing.FPR");
        bool refused = false;
        QTimer::singleShot(400, [&refused] {
            // The dialog says the file does not exist and stays open; then cancel it.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refused = true;
                box->accept();
            }
            // The file dialog is still waiting for the box to return, so cancelling it is left to
            // a later timer, once the box has closed.
            QTimer::singleShot(50, [] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    dialog->reject();
                }
            });
        });
        QVERIFY(ShowOpenDialog("Window Properties (*.FPR)|*.FPR|All files (*.*)|*.*", "FPR",
                               "Open Window Properties")
                    .isEmpty());
        QVERIFY(refused);

        // The existing file needs no second timer, since no message is expected.
        AnswerDialog("view.FPR");
        QCOMPARE(ShowOpenDialog("Window Properties (*.FPR)|*.FPR|All files (*.*)|*.*", "FPR",
                                "Open Window Properties"),
                 QDir(dir_.path()).filePath("view.FPR"));
    }

    // A name in a folder that does not exist is refused in the dialog, which stays open.
    void saveRefusesAMissingFolder() {
        AnswerDialog(dir_.filePath("missing/picture.BMP"));
        QString refusal;
        QTimer::singleShot(400, [&refusal] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text is copied while the box exists and checked after the blocked call
                // returns.
                refusal = box->text();
                box->accept();
            }
            QTimer::singleShot(50, [] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    dialog->reject();
                }
            });
        });
        QVERIFY(ShowSaveDialog(Bitmaps, ".BMP", "Save Fractal").isEmpty());
        QVERIFY2(refusal.contains("The path does not exist."), qPrintable(refusal));
        QVERIFY(!QFileInfo::exists(dir_.filePath("missing")));
    }

    void cancelGivesTheEmptyText() {
        QTimer::singleShot(50, [] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                // Title and folder can be checked only here, while the dialog is open.
                QCOMPARE(dialog->windowTitle(), QString("Save Window Properties"));
                QCOMPARE(dialog->directory().absolutePath(), QDir::currentPath());
                dialog->reject();
            }
        });
        QVERIFY(ShowSaveDialog("Window Properties (*.FPR)|*.FPR|All files (*.*)|*.*", ".FPR",
                               "Save Window Properties")
                    .isEmpty());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
