/*
 * Two replaceable hooks, one handing a file to the system's associated program and one asking the
 * user for a file, are each kept in a function-local static that starts as the system version. The
 * Set functions swap a hook and give back the one replaced, and the public calls go through
 * whatever hook is current.
 */
#include "app/fileopener.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {

bool SystemOpener(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

QString SystemChooser(QWidget* parent, const QString& folder, const QString& filter)
{
    // Our own dialog: it matches the patterns in any letter case and shows the
    // filter's description as written.
    QFileDialog dialog(parent, QString(), folder, filter);
    // A non-native dialog lets the patterns match in any letter case and hides the filter's
    // pattern details.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

FileOpener& CurrentOpener()
{
    static FileOpener opener = SystemOpener;
    return opener;
}

FileChooser& CurrentChooser()
{
    static FileChooser chooser = SystemChooser;
    return chooser;
}

} // namespace

FileOpener SetFileOpener(FileOpener opener)
{
    FileOpener previous = CurrentOpener();
    // An empty std::function throws when called, so an empty argument falls back to the system
    // opener.
    CurrentOpener() = opener ? std::move(opener) : FileOpener(SystemOpener);
    return previous;
}

FileChooser SetFileChooser(FileChooser chooser)
{
    FileChooser previous = CurrentChooser();
    CurrentChooser() = chooser ? std::move(chooser) : FileChooser(SystemChooser);
    return previous;
}

bool OpenWithAssociatedProgram(const QString& path)
{
    // A directory or a missing path is refused here and never reaches the hook.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return CurrentOpener()(path);
}

QString ChooseFileToOpen(QWidget* parent, const QString& folder, const QString& filter)
{
    return CurrentChooser()(parent, folder, filter);
}
