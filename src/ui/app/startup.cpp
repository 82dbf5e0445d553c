#include "ui/app/startup.h"

#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QLockFile>
#include <QStandardPaths>

#include "ui/app/about_form.h"
#include "ui/app/event_wait.h"
#include "ui/app/fractals_frame.h"
#include "ui/app/help_window.h"
#include "ui/app/message_box.h"
#include "ui/app/shared_state.h"
#include "ui/app/storage_adapter.h"
#include "ui/app/termination_signals.h"
#include "ui/catalogue/catalogue.h"
#include "ui/toolbox/popup_menus.h"

namespace vorlith {

namespace {

QString programDirectory;
std::unique_ptr<QLockFile> instanceLock;

// True when no other copy runs; the lock then marks this copy as running until it ends. A lock
// left behind by a copy that crashed names a process that no longer exists and is taken over.
bool TakeInstanceLock(const QString& lockDirectory) {
    QDir().mkpath(lockDirectory);
    auto lock = std::make_unique<QLockFile>(QDir(lockDirectory).filePath("vorlith.lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return false;
    }
    instanceLock = std::move(lock);
    return true;
}

QString DefaultLockDirectory() {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        runtime = QDir::tempPath();
    }
    return runtime;
}

} // namespace

QString ProgramDirectory() {
    return programDirectory;
}

void ReleaseInstanceLock() {
    instanceLock.reset();
}

bool Main(const StartupOptions& options) {
    const QString lockDirectory =
        options.LockDirectory.isEmpty() ? DefaultLockDirectory() : options.LockDirectory;
    if (!TakeInstanceLock(lockDirectory)) {
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    InitAppInfo();

    programDirectory = options.ProgramDirectory.isEmpty() ? QApplication::applicationDirPath()
                                                          : options.ProgramDirectory;
    if (QDir(programDirectory).isRoot()) {
        QApplication::restoreOverrideCursor();
        ShowMessage(QString::fromStdString(AppInfo.Title) +
                        " cannot be located in the root directory!!",
                    MessageFlags::SystemModal | MessageFlags::Warning | MessageFlags::OkOnly);
        ReleaseInstanceLock();
        return false;
    }

    // The forms are laid out in twips around the program's 8-point dialog font.
    QFont font = QApplication::font();
    font.setPointSizeF(8.0);
    QApplication::setFont(font);

    QuitOnTerminationSignals();
    RemoveAbandonedTemporaryDirectories();
    ProgramTemporaryDirectory();
    QuietMode = QuietModes::StartingUp;
    auto* splash = new AboutForm();
    splash->Load();
    QElapsedTimer splashShown;
    splashShown.start();

    auto* frame = new FractalsFrame();
    frame->Load();
    // The splash stays above the frame that opens behind it, with or without a window manager
    // that honours its stay-on-top hint.
    splash->raise();
    HelpFilePath = QDir(programDirectory).filePath("help/vorlith.html");
    InitFractalNames();
    EscapePalette = BuildPalette();
    SameColorValue = 65535;
    LoadPopupMenus();

    WaitUntilElapsed(splashShown, options.SplashMilliseconds);
    splash->close();
    delete splash;
    QuietMode = QuietModes::Normal;
    QApplication::restoreOverrideCursor();
    return true;
}

} // namespace vorlith
