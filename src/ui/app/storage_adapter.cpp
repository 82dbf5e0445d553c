#include "ui/app/storage_adapter.h"

#include <memory>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "ui/app/message_box.h"
#include "ui/app/progress_form.h"
#include "ui/app/shared_state.h"

namespace vorlith {

namespace {

std::unique_ptr<QTemporaryDir> temporaryDirectory;

} // namespace

QString ProgramTemporaryDirectory() {
    if (!temporaryDirectory || !temporaryDirectory->isValid()) {
        temporaryDirectory = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vorlith-XXXXXX");
    }
    return temporaryDirectory->path();
}

void RemoveProgramTemporaryDirectory() {
    temporaryDirectory.reset();
}

std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

int WindowStorageUi::ShowMessage(const std::string& text, int flags) {
    return vorlith::ShowMessage(QString::fromStdString(text), flags);
}

void WindowStorageUi::StartProgress(const std::string& status, std::int32_t maximum) {
    vorlith::StartProgress(QString::fromStdString(status), maximum);
}

void WindowStorageUi::UpdateProgress(std::int32_t value) {
    vorlith::UpdateProgress(value);
}

void WindowStorageUi::EndProgress() {
    vorlith::EndProgress();
}

std::int16_t WindowStorageUi::QuietMode() const {
    return vorlith::QuietMode;
}

void WindowStorageUi::SetQuietMode(std::int16_t mode) {
    vorlith::QuietMode = mode;
}

// Paints and timers go on; the user's clicks and keys wait until the file is done, so that no
// command of the user starts in the middle of a save or load.
void WindowStorageUi::YieldToEvents() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WindowStorageUi::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

std::filesystem::path WindowStorageUi::TemporaryDirectory() const {
    return ToPath(ProgramTemporaryDirectory());
}

} // namespace vorlith
