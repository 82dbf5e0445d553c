#pragma once

#include <QString>

namespace vorlith {

// Where the program looks for itself and for a running copy of itself, and how long the splash
// stays at least. The defaults are the program file's directory, the user's runtime directory
// and 1.2 seconds; tests choose otherwise.
struct StartupOptions {
    QString ProgramDirectory;
    QString LockDirectory;
    qint64 SplashMilliseconds = 1200;
};

// The start-up sequence: refuses a second running copy and a program directory at the root of
// the file system, fills the shared state, shows the splash and the frame. Returns false when
// the program is to end at once instead of running its event loop.
bool Main(const StartupOptions& options = {});

// The program's directory, as Main found it.
QString ProgramDirectory();

// Lets the next copy start: releases the lock that marks this one as running.
void ReleaseInstanceLock();

} // namespace vorlith
