/*
 * Exercises the way from the list of fractals to an open window. ChooseFractalDialog leaves its
 * outcome in the shared ChosenFractal, a variant that holds an index or a string; OpenFractal
 * takes an index, opens the matching kind of window and leaves an empty string there. The window
 * lists outlast a single window, so the tests compare counts with the one taken before opening. A
 * main frame must exist before OpenFractal is called, and cleanup removes it after each test.
 */
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "ui/app/fractals_frame.h"
#include "ui/app/shared_state.h"
#include "ui/catalogue/catalogue.h"
#include "ui/catalogue/choose_fractal_dialog.h"
#include "ui/catalogue/open_fractal.h"
#include "ui/escape/escape_window.h"
#include "ui/ifs/ifs_window.h"
#include "ui/toolbox/tool_box.h"

using namespace vorlith;

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for its namesake, which then runs once for each row.
class CatalogueTest : public QObject {
    Q_OBJECT

private slots:
    // The names and the palette are shared state that the dialog and the windows read, so they are
    // filled before the first test.
    void initTestCase() {
        InitFractalNames();
        EscapePalette = BuildPalette();
    }

    // Runs after each test and each data row, failed ones too, so a frame left by an early return
    // is also removed. Tests that open no frame skip that part.
    void cleanup() {
        if (FractalsFrame* frame = FractalsFrame::Instance()) {
            frame->close();
            delete frame;
        }
        UnloadToolBox();
    }

    void names() {
        QCOMPARE(FractalNames[1], QString("Mandelbrot Set"));
        QCOMPARE(FractalNames[3], QString("General Iterated Function System"));
        QCOMPARE(FractalNames[6], QString("Siertinski's Triangle"));
        QCOMPARE(FractalNames[16], QString("Windmill"));
        QCOMPARE(FractalNames[20], QString("Two Spirals"));
        // Entries 4 and 16 come with a file of frames; 1 and 3 have none, which shows as an empty
        // name.
        QCOMPARE(PresetFramesFile(4), QString("fern1.fsv"));
        QCOMPARE(PresetFramesFile(16), QString("swindmill.fsv"));
        QVERIFY(PresetFramesFile(3).isEmpty());
        QVERIFY(PresetFramesFile(1).isEmpty());
    }

    // Rows count from 0 and fractal indices from 1, so row 3 must choose index 4.
    void chooseLists_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<int>("chosen");
        QTest::newRow("Mandelbrot Set by View") << 0 << false << 1;
        QTest::newRow("Fern #1 by double-click") << 3 << true << 4;
        QTest::newRow("Two Spirals by View") << 19 << false << 20;
    }

    void chooseLists() {
        QFETCH(int, row);
        QFETCH(bool, doubleClick);
        QFETCH(int, chosen);
        ChooseFractalDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Choose Fractal"));
        QCOMPARE(dialog.List()->count(), 20);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(dialog.List()->item(i)->text(), FractalNames[static_cast<std::size_t>(i + 1)]);
        }
        dialog.show();
        QVERIFY(!dialog.ViewButton()->isEnabled());
        // Enter before anything is selected does nothing.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(dialog.isVisible());

        QListWidgetItem* item = dialog.List()->item(row);
        dialog.List()->scrollToItem(item);
        const QPoint centre = dialog.List()->visualItemRect(item).center();
        // Item rectangles are in the coordinates of the list's viewport, so the click goes there
        // and not to the list itself.
        QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, centre);
        QVERIFY(dialog.ViewButton()->isEnabled());
        if (doubleClick) {
            QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, {}, centre);
        } else {
            QTest::keyClick(&dialog, Qt::Key_Return);
        }
        QVERIFY(!dialog.isVisible());
        QVERIFY(std::holds_alternative<int>(ChosenFractal));
        QCOMPARE(std::get<int>(ChosenFractal), chosen);
    }

    void keyboardChoosesFromTheFirstEntry() {
        // Nothing is selected at first, so one press of Down lands on row 0, which is index 1.
        ChooseFractalDialog dialog;
        dialog.show();
        dialog.List()->setFocus();
        QTest::keyClick(dialog.List(), Qt::Key_Down);
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(std::get<int>(ChosenFractal), 1);
    }

    void everyOtherCloseGivesMinusOne_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    void everyOtherCloseGivesMinusOne() {
        QFETCH(QString, how);
        // Starts from a value other than -1, and a row is selected below, so that neither an
        // untouched variable nor the selection can pass for the result.
        ChosenFractal = 7;
        ChooseFractalDialog dialog;
        dialog.show();
        dialog.List()->setCurrentRow(5);
        if (how == "cancel") {
            dialog.CancelButton()->click();
        } else if (how == "escape") {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            dialog.close();
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(std::get<int>(ChosenFractal), -1);
    }

    void presetEntriesAreHandedTheirFramesFile_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("tag");
        QTest::newRow("Windmill") << 16 << "LoadFrames(./frames/swindmill.fsv)";
        QTest::newRow("Fern #1") << 4 << "LoadFrames(./frames/fern1.fsv)";
        QTest::newRow("General Iterated Function System") << 3 << "Startup";
    }

    void presetEntriesAreHandedTheirFramesFile() {
        QFETCH(int, index);
        QFETCH(QString, tag);
        auto* frame = new FractalsFrame();
        frame->show();
        const int before = IfsWindows.Count();
        CommandWindow* opened = OpenFractal(index);
        QCOMPARE(IfsWindows.Count(), before + 1);
        IfsWindow* window = IfsWindows.Newest();
        QCOMPARE(opened, static_cast<CommandWindow*>(window));
        QCOMPARE(window->FractalIndex(), std::int16_t(index));
        QVERIFY(window->isVisible());
        // The design size of a fractal window: a client area of 6516 x 6072 twips.
        QCOMPARE(window->size(), QSize(434, 405));
        // Without a start-up the program directory is the current one.
        QCOMPARE(window->Tag(), tag);
        // No events have been processed since OpenFractal, so the window's first command is still
        // waiting and its tag can be read.
        QVERIFY(window->CommandWaiting());
        QVERIFY(std::get<QString>(ChosenFractal).isEmpty());
    }

    void openingTwiceGivesTwoWindows() {
        auto* frame = new FractalsFrame();
        frame->show();
        const int before = EscapeWindows.Count();
        OpenFractal(1);
        QVERIFY(std::holds_alternative<QString>(ChosenFractal));
        QVERIFY(std::get<QString>(ChosenFractal).isEmpty());
        OpenFractal(1);
        QCOMPARE(EscapeWindows.Count(), before + 2);
        // Slots count from 1: with two windows there before, the new ones are at 3 and 4.
        EscapeWindow* first = EscapeWindows.At(before + 1);
        EscapeWindow* second = EscapeWindows.At(before + 2);
        QVERIFY(first != second);
        QCOMPARE(first->windowTitle(), QString("Mandelbrot Set"));
        // At 15 twips a pixel, 6516 is 434.4 and 6072 is 404.8, rounded to 434 and 405.
        QCOMPARE(first->size(), QSize(434, 405));
        QCOMPARE(second->windowTitle(), QString("Mandelbrot Set"));
        QCOMPARE(frame->Workspace()->subWindowList().size(), 2);

        // Closing a window keeps its slot; the next opening appends a new one.
        first->SubWindow()->close();
        // The subwindow leaves the workspace only once events are processed, hence the retry. The
        // slot checked next still holds the closed window.
        QTRY_COMPARE(frame->Workspace()->subWindowList().size(), 1);
        QVERIFY(EscapeWindows.At(before + 1) == first);
        OpenFractal(2);
        QCOMPARE(EscapeWindows.Count(), before + 3);
        QCOMPARE(EscapeWindows.Newest()->windowTitle(), QString("Cosine Fractal"));
    }
};

// Supplies a main function that creates the application object widgets need. The include after it
// brings in the meta-object code of a Q_OBJECT class defined in a source file.
QTEST_MAIN(CatalogueTest)
#include "catalogue_test.moc"
