#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace vorlith {

// The program's Save As and Open dialogs. The filter is a "|"-separated list of descriptions and
// patterns ("Bitmaps (*.BMP)|*.BMP|All files (*.*)|*.*"); a name typed without an extension gets
// the default one. The dialog starts in the current directory with an empty name. Save asks
// before an existing file is replaced; Open returns only files that exist. Both give the full
// path chosen, or the empty text when the user cancels.
QString ShowSaveDialog(const QString& filter, const QString& defaultExtension,
                       const QString& title);
QString ShowOpenDialog(const QString& filter, const QString& defaultExtension,
                       const QString& title);

// The filter as Qt name filters: each pattern in both cases, "*.*" as every file.
QStringList NameFilters(const QString& filter);

// Tests choose files through this: while a handler is set the dialogs call it instead.
struct FileDialogRequest {
    bool save;
    QString title;
    QString filter;
    QString defaultExtension;
};
using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;
void SetFileDialogHandler(FileDialogHandler handler);

} // namespace vorlith
