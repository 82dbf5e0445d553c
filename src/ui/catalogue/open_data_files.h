#pragma once

#include <QStringList>

namespace vorlith {

class CommandWindow;

// Opens a data file in a new window of the kind its identity section names, not its extension:
// a frames file in a new "General Iterated Function System" window, a window-properties file in
// a new Mandelbrot Set window, each handed the file to load without asking. A file of neither
// kind, or none at all, gets the identity check's message and opens no window. Returns the
// window, or none.
CommandWindow* OpenDataFile(const QString& path);

// The same for each file in turn, while the frame is up. The names are plain file names, from
// the command line, another copy of the program or a drop.
void OpenDataFiles(const QStringList& paths);

} // namespace vorlith
