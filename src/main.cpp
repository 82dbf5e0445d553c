#include <QApplication>

#include "ui/app/startup.h"
#include "ui/app/storage_adapter.h"
#include "ui/app/termination_signals.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (!vorlith::Main()) {
        return 0;
    }
    // A termination signal during the start-up has closed the frame already.
    const int status = vorlith::TerminationRequested() ? 0 : QApplication::exec();
    vorlith::RemoveProgramTemporaryDirectory();
    vorlith::ReleaseInstanceLock();
    return status;
}
