#include "ui/escape/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "ui/app/shared_state.h"

namespace vorlith {

namespace {

// The program's file dialog. Save As refuses a name in a folder that does not exist, as the path
// must exist: it says so and stays open.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && !files.isEmpty()) {
            const QFileInfo chosen(files.first());
            if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
                QMessageBox::warning(
                    this, windowTitle(),
                    QDir::toNativeSeparators(chosen.absolutePath()) +
                        "\nThe path does not exist.\nCheck the path and try again.");
                return;
            }
        }
        QFileDialog::accept();
    }
};

FileDialogHandler& Handler() {
    static FileDialogHandler handler;
    return handler;
}

QString ShowFileDialog(bool save, const QString& filter, const QString& defaultExtension,
                       const QString& title) {
    if (Handler()) {
        return Handler()({save, title, filter, defaultExtension});
    }
    FileDialog dialog(MainFrameForm, title, QDir::currentPath());
    dialog.setObjectName(save ? "SaveDialog" : "OpenDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFilters(filter));
    QString suffix = defaultExtension;
    if (suffix.startsWith('.')) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return QDir::toNativeSeparators(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

} // namespace

void SetFileDialogHandler(FileDialogHandler handler) {
    Handler() = std::move(handler);
}

QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].left(parts[i].indexOf('(')).trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            if (pattern.trimmed() == "*.*") {
                patterns << "*";
            } else {
                patterns << pattern.trimmed().toUpper() << pattern.trimmed().toLower();
            }
        }
        patterns.removeDuplicates();
        filters << QString("%1 (%2)").arg(description.isEmpty() ? parts[i] : description,
                                          patterns.join(' '));
    }
    return filters;
}

QString ShowSaveDialog(const QString& filter, const QString& defaultExtension,
                       const QString& title) {
    return ShowFileDialog(true, filter, defaultExtension, title);
}

QString ShowOpenDialog(const QString& filter, const QString& defaultExtension,
                       const QString& title) {
    return ShowFileDialog(false, filter, defaultExtension, title);
}

} // namespace vorlith
