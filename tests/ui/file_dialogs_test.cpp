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

// Types a name into the file dialog once it is up and accepts it.
void AnswerDialog(const QString& name) {
    QTimer::singleShot(50, [name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(field);
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

} // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT

private:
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
        QCOMPARE(NameFilters(Bitmaps), (QStringList{"Bitmaps (*.BMP *.bmp)", "All files (*)"}));
        QCOMPARE(NameFilters("Frames Save File (*.FSV)|*.FSV|All files (*.*)|*.*").first(),
                 QString("Frames Save File (*.FSV *.fsv)"));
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

QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
