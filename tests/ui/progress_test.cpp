#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "ui/app/progress_form.h"
#include "ui/app/shared_state.h"

using namespace vorlith;

namespace {

constexpr QRgb Navy = qRgb(0, 0, 128);
constexpr QRgb White = qRgb(255, 255, 255);

QWidget* PicStatus() {
    return LoadedProgressForm()->findChild<QWidget*>("picStatus");
}

// The inside of the box, border excluded, as the box paints it.
QImage BoxInside() {
    QWidget* box = PicStatus();
    return box->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(box->contentsRect());
}

QList<QWidget*> StatusWindows() {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "frmStatus") {
            windows.append(widget);
        }
    }
    return windows;
}

// Remembers the percentage shown by every paint of the box.
class PaintRecorder : public QObject {
public:
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            shown.append(LoadedProgressForm()->PercentText());
        }
        return QObject::eventFilter(watched, event);
    }
};

// Notes which parts of the progress window are painted.
class PaintSpy : public QObject {
public:
    QSet<QString> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted.insert(watched->objectName());
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class ProgressTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitAppInfo(); }

    void cleanup() {
        QList<QPointer<QWidget>> leftOver;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            leftOver.append(widget);
        }
        for (const QPointer<QWidget>& widget : leftOver) {
            delete widget.data();
        }
        ProgressMax = 0;
        QVERIFY2(leftOver.isEmpty(), "a window was left open");
    }

    void barAndPercentage_data() {
        QTest::addColumn<qint32>("maximum");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QString>("text");
        // Navy columns of the inside; the box is 4800 twips, 320 pixels, wide outside and the
        // bar is measured on that, so a full bar is cut off at the 318 inside columns.
        QTest::addColumn<int>("barColumns");

        QTest::newRow("start") << 1000 << 0 << "0%" << 0;
        QTest::newRow("0.1 percent") << 1000 << 1 << "0%" << 1; // reaches 0.32 into column 0
        QTest::newRow("half") << 1000 << 500 << "50%" << 160;
        QTest::newRow("100.5 to even") << 1000 << 1005 << "100%" << 318;
        QTest::newRow("101.5 above 100") << 1000 << 1015 << "100%" << 318;
        QTest::newRow("negative") << 1000 << -50 << "-5%" << 0;
        QTest::newRow("2.5 to even") << 1000 << 25 << "2%" << 8;
        QTest::newRow("-2.5 to even") << 1000 << -25 << "-2%" << 0;
        QTest::newRow("empty file") << 0 << 0 << "100%" << 318;
    }

    void barAndPercentage() {
        QFETCH(qint32, maximum);
        QFETCH(qint32, value);
        QFETCH(QString, text);
        QFETCH(int, barColumns);

        StartProgress("Reading File...", maximum);
        UpdateProgress(value);
        QCOMPARE(PicStatus()->width(), 320);
        QCOMPARE(LoadedProgressForm()->PercentText(), text);

        // Everything that is not the bar on white is the text, in the opposite colour.
        const QImage inside = BoxInside();
        QRect ink;
        int inkInBar = 0;
        int inkBeyondBar = 0;
        for (int y = 0; y < inside.height(); ++y) {
            for (int x = 0; x < inside.width(); ++x) {
                const QRgb pixel = inside.pixel(x, y);
                QVERIFY2(pixel == Navy || pixel == White,
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
                if (pixel != (x < barColumns ? Navy : White)) {
                    ink |= QRect(x, y, 1, 1);
                    ++(x < barColumns ? inkInBar : inkBeyondBar);
                }
            }
        }
        // The text is small and centred; a wrong bar edge would mark whole columns as ink.
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.top() > 0 && ink.bottom() < inside.height() - 1);
        QVERIFY(ink.width() < inside.width() / 4);
        QVERIFY(qAbs(ink.center().x() - inside.width() / 2) <= 2);
        QVERIFY(qAbs(ink.center().y() - inside.height() / 2) <= 3);
        if (barColumns == 160) {
            // White characters on navy left of the bar's edge, navy ones on white right of it.
            QVERIFY(inkInBar > 0);
            QVERIFY(inkBeyondBar > 0);
        }

        EndProgress();
    }

    void startWhileOpenKeepsTheWindowAndEndCloses() {
        QWidget frame;
        frame.show();
        MainFrameForm = &frame;

        StartProgress("Reading File...", 1000);
        const QPointer<ProgressForm> form = LoadedProgressForm();
        QVERIFY(form && form->isVisible() && form->isWindow());
        QCOMPARE(form->parentWidget(), &frame); // owned: stays above the frame, hides with it
        QCOMPARE(form->windowTitle(), "Vorlith");
        QCOMPARE(form->findChild<QLabel*>("lblAppName")->text(), "Vorlith");
        QCOMPARE(form->findChild<QLabel*>("lblVersion")->text(), "Version 1.0");
        QCOMPARE(form->findChild<QLabel*>("lblStatus")->text(), "Reading File...");
        QCOMPARE(ProgressMax, 1000);
        UpdateProgress(500);
        QCOMPARE(form->PercentText(), "50%");

        StartProgress("Writing to File...", 2000);
        QCOMPARE(LoadedProgressForm(), form.data());
        QCOMPARE(StatusWindows().size(), 1);
        QCOMPARE(form->findChild<QLabel*>("lblStatus")->text(), "Writing to File...");
        QCOMPARE(form->PercentText(), "0%");
        QCOMPARE(ProgressMax, 2000);

        EndProgress();
        QVERIFY(!form);
        QVERIFY(!LoadedProgressForm());
        QVERIFY(StatusWindows().isEmpty());
        QCOMPARE(ProgressMax, 0);
        MainFrameForm = nullptr;
    }

    // While the new window comes on the screen, another window's copy may start and end: the
    // first copy then goes on without a window.
    void aCopyWhileTheWindowComesUpEndsIt() {
        bool ranMeanwhile = false;
        QTimer::singleShot(0, [&ranMeanwhile] {
            StartProgress("Reading File...", 10);
            EndProgress();
            ranMeanwhile = true;
        });
        StartProgress("Writing to File...", 1000);
        QVERIFY(ranMeanwhile);
        QVERIFY(!LoadedProgressForm());
        UpdateProgress(500);
        EndProgress();
        QVERIFY(StatusWindows().isEmpty());
        QCOMPARE(ProgressMax, 0);
    }

    void endWithoutWindowResetsMaximum() {
        ProgressMax = 77;
        UpdateProgress(5);
        EndProgress();
        QCOMPARE(ProgressMax, 0);
        QVERIFY(StatusWindows().isEmpty());
    }

    // The copy follows StartProgress at once, with no event loop in between: the new window is
    // on the screen, and its texts and the bar are painted, before StartProgress returns.
    void firstDrawingShowsWithoutTheEventLoop() {
        PaintSpy spy;
        QApplication::instance()->installEventFilter(&spy);
        StartProgress("Reading File...", 1000);
        QApplication::instance()->removeEventFilter(&spy);
        QVERIFY(LoadedProgressForm()->windowHandle()->isExposed());
        for (const char* part : {"lblAppName", "lblDisclaimer", "lblStatus", "picStatus"}) {
            QVERIFY2(spy.painted.contains(part), part);
        }
        QCOMPARE(LoadedProgressForm()->PercentText(), "0%");
        EndProgress();
    }

    void drawingsShowWithoutTheEventLoop() {
        StartProgress("Reading File...", 1000);
        QVERIFY(QTest::qWaitForWindowExposed(LoadedProgressForm())); // on the screen from here
        UpdateProgress(500);
        PaintRecorder recorder;
        PicStatus()->installEventFilter(&recorder);
        StartProgress("Writing to File...", 1000);
        QCOMPARE(recorder.shown.value(recorder.shown.size() - 1), "0%");

        // However fast the updates come, the last one and 100 percent reach the screen.
        for (qint32 value = 128; value <= 600; value += 128) {
            UpdateProgress(value);
        }
        UpdateProgress(600);
        EndProgress();
        QCOMPARE(recorder.shown.mid(recorder.shown.size() - 2), QStringList({"60%", "100%"}));
    }
};

QTEST_MAIN(ProgressTest)
#include "progress_test.moc"
