// A drag source for the end-to-end tests: a small window that, once the left button is pressed
// on it, drags the given files as the desktop's file managers do, as a list of file URLs.
//
//   drag_file FILE...
//
// Prints "taken" when the drop was taken and "refused" when not, and exits three seconds after the
// drop, for the target asks for the files only once they are dropped; 2 on bad use.

#include <cstdio>

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
        setWindowTitle("Drag source");
        setFixedSize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        auto* drag = new QDrag(this);
        auto* dragged = new QMimeData();
        dragged->setUrls(urls_);
        drag->setMimeData(dragged);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        // The target asks for the dropped data after the drop: the source serves it for a while.
        std::puts(action == Qt::CopyAction ? "taken" : "refused");
        std::fflush(stdout);
        QTimer::singleShot(3000, [] { QApplication::exit(0); });
    }

private:
    QList<QUrl> urls_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QList<QUrl> urls;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        urls.append(QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath()));
    }
    if (urls.isEmpty()) {
        std::fputs("usage: drag_file FILE...\n", stderr);
        return 2;
    }
    DragSource source(urls);
    source.move(0, 0);
    source.show();
    return QApplication::exec();
}
