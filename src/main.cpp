#include <QApplication>

#include "ui/app/startup.h"
#include "ui/app/storage_adapter.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (!vorlith::Main()) {
        return 0;
    }
    const int status = QApplication::exec();
    vorlith::RemoveProgramTemporaryDirectory();
    vorlith::ReleaseInstanceLock();
    return status;
}
