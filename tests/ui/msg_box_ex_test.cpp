/*
 * Checks the message box both without showing it and while it runs. The layout tests build the
 * form from its parameters with LaidOut and read the geometry of child widgets found by object
 * name. The behaviour tests go through Ask, which queues an answer before MsgBoxEx starts its
 * modal loop; the answer types and clicks inside that loop, and the test then judges the returned
 * button number and the fields of info. After each data row cleanup requires that no top-level
 * window remains, so a box must be gone by the time its test function returns.
 */
#include <functional>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/app/twips.h"
#include "ui/dialogs/msg_box_ex.h"

using namespace vorlith;

namespace {

using Answer = std::function<void(MsgBoxExForm* box)>;

// Fills in all three captions whatever the count, so that the tests can tell that ButtonCount, not
// an empty caption, decides which buttons show.
MsgBoxExInfo Info(const QString& prompt, bool showInput, int buttons) {
    MsgBoxExInfo info;
    info.Prompt = prompt;
    info.Title = "Question";
    info.ShowInput = showInput;
    info.ButtonCount = static_cast<std::int16_t>(buttons);
    info.Button1 = "&Yes";
    info.Button2 = "&No";
    info.Button3 = "&Cancel";
    return info;
}

// A box laid out from info, as MsgBoxEx opens it, without showing it.
std::unique_ptr<MsgBoxExForm> LaidOut(const MsgBoxExInfo& info) {
    // The form's constructor takes no arguments and lays itself out from this global, so it must
    // be set first.
    MsgBoxExParams = info;
    return std::make_unique<MsgBoxExForm>();
}

// The lookup goes by object name and type, so a widget renamed in the form gives null here.
QLineEdit* Input(QWidget* box) {
    return box->findChild<QLineEdit*>("txtInput");
}

// number counts from 1, like the results of MsgBoxEx: 2 finds cmd2.
QPushButton* Button(QWidget* box, int number) {
    return box->findChild<QPushButton*>(QString("cmd%1").arg(number));
}

// Shows the box through MsgBoxEx and lets answer act on it. A box the answer leaves open is
// closed afterwards with no button's number, so that a failing test cannot hang.
int Ask(MsgBoxExInfo& info, const Answer& answer) {
    // Must be queued before MsgBoxEx, which does not return until the box is closed. The box's own
    // event loop then fires the timer, when the box is already the active modal widget.
    QTimer::singleShot(0, [answer] {
        // The answer may close the box and so destroy it. The QPointer turns null in that case,
        // which keeps the check after the answer from touching a deleted form.
        QPointer<MsgBoxExForm> box = qobject_cast<MsgBoxExForm*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        answer(box);
        if (box && box->isVisible()) {
            box->done(0);
        }
    });
    return MsgBoxEx(info);
}

} // namespace

class MsgBoxExTest : public QObject {
    Q_OBJECT

private slots:
    // Hidden windows count as well, since topLevelWidgets lists them too. The boxes from LaidOut
    // are held by local unique_ptrs and are destroyed before this runs.
    void cleanup() {
        const QWidgetList leftOver = QApplication::topLevelWidgets();
        QVERIFY2(leftOver.isEmpty(), "a window was left open");
    }

    void layout_data() {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("showInput");
        QTest::addColumn<int>("minimumLines");

        // Eight copies make 304 characters, far more than one line of the label holds, so the text
        // has to wrap. Four lines is a lower bound that leaves room for different fonts.
        const QString longPrompt = QString("The frames file could not be written. ").repeated(8);
        QTest::newRow("no input") << "Save picture now?" << false << 1;
        QTest::newRow("input") << "Enter Frames Description" << true << 1;
        QTest::newRow("long prompt without input") << longPrompt << false << 4;
        QTest::newRow("long prompt with input") << longPrompt << true << 4;
    }

    void layout() {
        QFETCH(QString, prompt);
        QFETCH(bool, showInput);
        QFETCH(int, minimumLines);

        const auto box = LaidOut(Info(prompt, showInput, 1));
        const QLabel* label = box->findChild<QLabel*>("lblPrompt");
        QCOMPARE(box->width(), Px(4980));
        QCOMPARE(label->geometry().topLeft(), PxPoint(300, 300));
        QCOMPARE(label->width(), Px(4500));
        QVERIFY(label->height() >= minimumLines * label->fontMetrics().lineSpacing());
        // The label is tall enough for its wrapped text.
        QVERIFY(label->heightForWidth(label->width()) <= label->height());

        // The label's height depends on the font, so it is measured and turned back into twips;
        // everything below the label is expected relative to it.
        const int promptBottom = 300 + Twips(label->height());
        QLineEdit* input = Input(box.get());
        // The box is not shown here, so isVisible would be false for each child. isVisibleTo tells
        // whether the child would appear along with the box.
        QCOMPARE(input->isVisibleTo(box.get()), showInput);
        QCOMPARE(input->isEnabled(), showInput);
        // The input line keeps its place and size even when it is hidden, hence no condition on
        // showInput.
        QCOMPARE(input->geometry(), PxRect(300, promptBottom + 200, 4500, 300));

        // An input line pushes the buttons down by 400 twips, its height of 300 and a gap of 100.
        // With promptBottom at 600 the buttons start at 1200 instead of 800, and the box is 1860
        // twips high instead of 1460.
        const int buttonTop = showInput ? promptBottom + 200 + 400 : promptBottom + 200;
        QCOMPARE(Button(box.get(), 1)->y(), Px(buttonTop));
        QCOMPARE(box->height(), Px(buttonTop + 360 + 300));
    }

    void buttons_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("lefts"); // twips; one per button shown

        // The box is 4980 twips wide and a button 1200. One button starts at (4980 - 1200) / 2 =
        // 1890; two have their centres at 1660 and 3320, so they start 600 before those; three
        // span the label's width, from 300 to 3600 + 1200 = 4800.
        QTest::newRow("one, centred") << 1 << QList<int>{1890};
        QTest::newRow("two, on thirds") << 2 << QList<int>{1060, 2720};
        QTest::newRow("three") << 3 << QList<int>{300, 1950, 3600};
        // Counts outside 1 to 3 are brought into that range: 5 gives the row of three, 0 the
        // single button.
        QTest::newRow("more than three") << 5 << QList<int>{300, 1950, 3600};
        QTest::newRow("none asked for") << 0 << QList<int>{1890};
    }

    void buttons() {
        QFETCH(int, count);
        QFETCH(QList<int>, lefts);

        const auto box = LaidOut(Info("Save picture now?", false, count));
        const QStringList captions = {"&Yes", "&No", "&Cancel"};
        // All three buttons exist whatever the count. Those beyond it must be disabled as well as
        // hidden.
        for (int number = 1; number <= 3; ++number) {
            QPushButton* button = Button(box.get(), number);
            const bool shown = number <= lefts.size();
            QCOMPARE(button->isVisibleTo(box.get()), shown);
            QCOMPARE(button->isEnabled(), shown);
            if (shown) {
                QCOMPARE(button->x(), Px(lefts[number - 1]));
                QCOMPARE(button->text(), captions[number - 1]);
                QCOMPARE(button->size(), PxSize(1200, 360));
            }
        }
        QVERIFY(Button(box.get(), 1)->isDefault());
    }

    // Esc and close requests leave a box open, as onlyAButtonCloses checks, so even a count of 0
    // without a caption has to yield a button to press.
    void noCaptionGivesOk() {
        MsgBoxExInfo info = Info("Nothing to ask.", false, 0);
        info.Button1.clear();
        const auto box = LaidOut(info);
        QCOMPARE(Button(box.get(), 1)->text(), "&OK");
        QVERIFY(Button(box.get(), 1)->isVisibleTo(box.get()));
    }

    void enterPressesTheFirstButton_data() {
        QTest::addColumn<bool>("showInput");
        QTest::newRow("from the input line") << true;
        QTest::newRow("without input line") << false;
    }

    void enterPressesTheFirstButton() {
        QFETCH(bool, showInput);
        MsgBoxExInfo info = Info("Overwrite the file?", showInput, 2);
        // Return goes to the input line where there is one, and otherwise to the box itself; both
        // must end in button 1, although button 2 is shown too.
        const int result = Ask(info, [showInput](MsgBoxExForm* box) {
            if (showInput) {
                QTest::keyClicks(Input(box), "fern");
                QTest::keyClick(Input(box), Qt::Key_Return);
            } else {
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        QCOMPARE(result, 1);
        QCOMPARE(info.InputText.toString(), showInput ? "fern" : "");
    }

    void masking_data() {
        QTest::addColumn<QString>("passwordChar");
        QTest::newRow("asterisk") << "*";
        QTest::newRow("hash") << "#";
    }

    void masking() {
        QFETCH(QString, passwordChar);
        MsgBoxExInfo info = Info("Enter the password", true, 1);
        info.PasswordChar = passwordChar;
        QString shown;
        // displayText is what the line paints, so "secret" with "#" must read "######", while
        // InputText receives the plain word. It is read before the click, because the click ends
        // the box.
        const int result = Ask(info, [&shown](MsgBoxExForm* box) {
            QTest::keyClicks(Input(box), "secret");
            shown = Input(box)->displayText();
            Button(box, 1)->click();
        });
        QCOMPARE(result, 1);
        QCOMPARE(shown, passwordChar.repeated(6));
        QCOMPARE(info.InputText.toString(), "secret");
    }

    void framesFilePrompts_data() {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("typed");
        QTest::newRow("description") << "Enter Frames Description"
                                     << "Four frames of a fern";
        QTest::newRow("author") << "Enter Author of Frames File"
                                << "Mira Talvenen";
    }

    void framesFilePrompts() {
        QFETCH(QString, prompt);
        QFETCH(QString, typed);
        MsgBoxExInfo info;
        info.Prompt = prompt;
        info.Title = prompt;
        info.ShowInput = true;
        info.InputText = "";
        info.ButtonCount = 1;
        info.Button1 = "&OK";
        QString title;
        QString label;
        int buttonsShown = 0;
        // The answer only copies values out, and they are compared after Ask: the box is over by
        // then, and a failing QCOMPARE in here would leave just the lambda, not the test.
        const int result = Ask(info, [&](MsgBoxExForm* box) {
            title = box->windowTitle();
            label = box->findChild<QLabel*>("lblPrompt")->text();
            for (int number = 1; number <= 3; ++number) {
                buttonsShown += Button(box, number)->isVisible() ? 1 : 0;
            }
            QTest::keyClicks(Input(box), typed);
            Button(box, 1)->click();
        });
        QCOMPARE(result, 1);
        QCOMPARE(info.InputText.toString(), typed);
        QCOMPARE(title, prompt);
        QCOMPARE(label, prompt);
        QCOMPARE(buttonsShown, 1);
        // Only InputText comes back.
        QCOMPARE(info.Prompt, prompt);
        // The button's number comes back as the return value alone; the Result field of the
        // caller's info stays 0.
        QCOMPARE(info.Result, std::int16_t(0));
    }

    void onlyAButtonCloses() {
        MsgBoxExInfo info = Info("Replace the frames?", true, 3);
        // A number instead of a string: the line shows it as "42", yet untouched it has to come
        // back as the number.
        info.InputText = 42;
        QString shownText;
        const int result = Ask(info, [&shownText](MsgBoxExForm* box) {
            shownText = Input(box)->text();
            QTest::keyClick(box, Qt::Key_Escape);
            QTest::keyClick(Input(box), Qt::Key_Escape);
            box->close();
            // The click happens only if the box survived both Esc keys and the close request, so a
            // result of 3 proves that it did.
            if (box->isVisible()) {
                Button(box, 3)->click();
            }
        });
        QCOMPARE(result, 3); // still open after Esc and the close request
        QCOMPARE(shownText, "42");
        // An untouched line gives back what was passed, as it was passed.
        QCOMPARE(info.InputText, QVariant(42));
    }
};

QTEST_MAIN(MsgBoxExTest)
#include "msg_box_ex_test.moc"
