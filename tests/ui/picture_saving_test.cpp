#include <random>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/escape/bitmap_file.h"
#include "core/escape/png_file.h"
#include "core_rendering.h"
#include "ui/app/fractals_frame.h"
#include "ui/app/message_box.h"
#include "ui/app/shared_state.h"
#include "ui/catalogue/catalogue.h"
#include "ui/catalogue/open_fractal.h"
#include "ui/escape/escape_window.h"
#include "ui/escape/file_dialogs.h"
#include "ui/toolbox/tool_box.h"

using namespace vorlith;

namespace {

const QString PictureFilter =
    "Bitmaps (*.BMP)|*.BMP|PNG Pictures (*.PNG)|*.PNG|All files (*.*)|*.*";

std::vector<Colour> ColoursOf(const QImage& image) {
    std::vector<Colour> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.push_back(FromQRgb(image.pixel(x, y)));
        }
    }
    return colours;
}

QImage ImageOf(int width, int height, const std::vector<Colour>& colours) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, ToQRgb(colours[static_cast<std::size_t>(y * width + x)]));
        }
    }
    return image;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// Checks that the file holds the picture: a PNG that decodes to it, or exactly the bitmap that
// the core encodes of it.
void CheckPictureFile(const QString& path, bool png, const QImage& picture) {
    const QByteArray bytes = FileBytes(path);
    if (png) {
        QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32), picture);
    } else {
        QCOMPARE(bytes, Bytes(EncodeBitmap(picture.width(), picture.height(), ColoursOf(picture))));
    }
}

} // namespace

class PictureSavingTest : public QObject {
    Q_OBJECT

private:
    FractalsFrame* frame_ = nullptr;
    QList<QString> messages_;
    QList<FileDialogRequest> fileRequests_;
    FileDialogAnswer fileAnswer_;

    EscapeWindow* Open(int index) {
        OpenFractal(index);
        EscapeWindow* window = EscapeWindows.Newest();
        WaitForPass(window);
        return window;
    }

    static void WaitForPass(EscapeWindow* window) {
        QTRY_VERIFY_WITH_TIMEOUT(
            window->DrawState() == EscapeWindow::Idle && !window->Timer1()->isActive(), 20000);
    }

private slots:
    void initTestCase() {
        InitAppInfo();
        InitFractalNames();
        EscapePalette = BuildPalette();
    }

    void init() {
        messages_.clear();
        fileRequests_.clear();
        fileAnswer_ = {};
        SetMessageHandler([this](const QString& text, int) {
            messages_.append(text);
            return int(MessageResult::Ok);
        });
        SetFileDialogHandler([this](const FileDialogRequest& request) {
            fileRequests_.append(request);
            return fileAnswer_;
        });
        frame_ = new FractalsFrame();
        frame_->resize(1000, 800);
        frame_->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame_));
    }

    void cleanup() {
        frame_->close();
        delete frame_;
        UnloadToolBox();
        SetMessageHandler({});
        SetFileDialogHandler({});
    }

    // Qt's PNG reader decodes the core's PNG to the very pixels, whichever filters the rows got.
    void pngDecodesToThePixels_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("kind");
        QTest::newRow("one pixel") << 1 << 1 << 0;
        QTest::newRow("one row") << 7 << 1 << 0;
        QTest::newRow("one column") << 1 << 7 << 0;
        QTest::newRow("noise") << 61 << 37 << 0;
        QTest::newRow("smooth, wrapping") << 64 << 48 << 1;
        QTest::newRow("fractal") << 97 << 53 << 2;
    }

    void pngDecodesToThePixels() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, kind);
        std::mt19937 random(12345);
        std::vector<Colour> colours;
        const QImage fractal = CoreRendering(DefaultView(MandelbrotSet), QSize(width, height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                switch (kind) {
                case 0:
                    colours.push_back(static_cast<Colour>(random()) & 0xFFFFFF);
                    break;
                case 1: // steps that carry past 255 and below 0
                    colours.push_back(Rgb(250 + 3 * x, 7 * y - 3 * x, (x * y) / 5));
                    break;
                default:
                    colours.push_back(FromQRgb(fractal.pixel(x, y)));
                }
            }
        }
        const QByteArray png = Bytes(EncodePng(width, height, colours));
        QCOMPARE(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32),
                 ImageOf(width, height, colours));
    }

    // The extension typed wins; a name with neither .png nor .bmp is saved as the filter entry
    // selected says, bitmaps unless it is PNG. Either format holds the window's picture.
    void savePictureFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("png");
        QTest::newRow(".png typed, Bitmaps selected") << "view.png" << 0 << true;
        QTest::newRow(".BMP typed, PNG selected") << "view.BMP" << 1 << false;
        QTest::newRow("other name, PNG selected") << "view.pic" << 1 << true;
        QTest::newRow("other name, Bitmaps selected") << "view.pic" << 0 << false;
        QTest::newRow("other name, All files selected") << "view.pic" << 2 << false;
    }

    void savePictureFormat() {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(bool, png);
        QTemporaryDir dir;
        fileAnswer_ = {dir.filePath(name), filter};
        EscapeWindow* window = Open(2);
        window->Post("SavePic");
        QTRY_VERIFY(window->Tag().isEmpty() && !window->InCommand());
        QCOMPARE(fileRequests_.size(), 1);
        QCOMPARE(fileRequests_[0].title, QString("Save Fractal"));
        QCOMPARE(fileRequests_[0].defaultExtension, QString(".BMP"));
        QCOMPARE(fileRequests_[0].filter, PictureFilter);
        QVERIFY(messages_.isEmpty());
        CheckPictureFile(dir.filePath(name), png, window->Picture().Image());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    }
};

QTEST_MAIN(PictureSavingTest)
#include "picture_saving_test.moc"
