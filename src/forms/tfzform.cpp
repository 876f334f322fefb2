/*
 * Base dialog for the program's windows, shown alone or inside a QMdiSubWindow; placedWindow is
 * the widget actually moved and sized in either case. The first non-spontaneous show of each
 * opening loads column widths and runs FormShow, which selects the window's tab, styles edits and
 * restores and fits the saved placement. Activation changes, from the dialog or its sub-window,
 * call FormActivate and FormDeactivate. Closing through closeEvent or done runs the close steps
 * once, saving widths, placement and default state and removing the tab. m_normalRect tracks the
 * last normal geometry and is what SaveFormState writes.
 */
#include "forms/tfzform.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "forms/columnwidths.h"
#include "forms/fieldbinder.h"
#include "forms/fieldrules.h"
#include "forms/focusfield.h"
#include "forms/hottrackframe.h"
#include "forms/interfacepreferences.h"
#include "forms/tbzdbgrid.h"
#include "forms/windowscolor.h"
#include "core/windowteardown.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

namespace {

// Writes 1 or 0. IniBool accepts 1, true or -1 after trimming and lowering case; anything else,
// empty included, is false.
QString IniBoolText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

bool IniBool(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == u"1" || t == u"true" || t == u"-1";
}

bool IsEditKind(const QWidget* widget)
{
    // Date and number edits count through QAbstractSpinBox.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
           || qobject_cast<const QTextEdit*>(widget);
}

// The text a control holds, a masked edit without any typed character counting as empty.
QString ControlText(const QWidget* widget)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return EditText(edit);
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
        return memo->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->toPlainText();
    if (auto* date = qobject_cast<const QDateTimeEdit*>(widget))
        return date->text();
    return QString();
}

ControlKind KindOf(const QWidget* widget)
{
    // Date edits and plain and rich text boxes all count as one kind for field checks.
    if (qobject_cast<const QDateTimeEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
        || qobject_cast<const QTextEdit*>(widget))
        return ControlKind::TextBlock;
    if (qobject_cast<const QLineEdit*>(widget))
        return ControlKind::LineEdit;
    if (qobject_cast<const QComboBox*>(widget))
        return ControlKind::ComboBox;
    return ControlKind::Other;
}

QStringList ComboItems(const QWidget* widget)
{
    // Other controls give an empty list.
    QStringList items;
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    return items;
}

} // namespace

TfzForm::TfzForm(const QString& windowName, QWidget* parent) : QDialog(parent)
{
    setObjectName(windowName);
    FormName = FormNameOf(windowName);
    // The size used until LoadFormState applies a saved one.
    resize(640, 480);
}

TfzForm::~TfzForm()
{
    DisconnectChildrenFrom(this);
    // Also runs here for a window deleted without its close steps.
    RemoveWindowTab();
}

MainWindowMetrics& TfzForm::PublishedMainWindow()
{
    // One instance shared by every window; WindowPositionFor reads it.
    static MainWindowMetrics metrics;
    return metrics;
}

QMdiSubWindow* TfzForm::mdiSubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QWidget* TfzForm::placedWindow() const
{
    if (QMdiSubWindow* frame = mdiSubWindow())
        return frame;
    return const_cast<TfzForm*>(this);
}

bool TfzForm::sizeable() const
{
    const QWidget* window = placedWindow();
    // A window whose minimum and maximum sizes are equal is fixed, and its Right and Bottom are
    // neither read nor written.
    return window->minimumSize() != window->maximumSize();
}

void TfzForm::ShowWarning(const QString& text)
{
    // The beep comes before the shared warning box.
    QApplication::beep();
    ::ShowWarning(text);
}

void TfzForm::ClearPanel(QWidget* panel)
{
    // Direct children only. A combo box loses its text; a non-editable one also loses its
    // selection (index -1), while an editable one keeps its index.
    for (QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            edit->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(child))
            combo->setCurrentText(QString()), combo->setCurrentIndex(combo->isEditable() ? combo->currentIndex() : -1);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(child))
            memo->clear();
        else if (auto* rich = qobject_cast<QTextEdit*>(child))
            rich->clear();
        else if (auto* date = qobject_cast<QDateTimeEdit*>(child))
            date->clear();
    }
}

bool TfzForm::ValidateControl(QWidget* control)
{
    // A null control counts as valid.
    if (!control)
        return true;
    // The bound field's label names the field in messages, with the object name when there is
    // none.
    const QString fallback = BoundFieldLabel(control).isEmpty() ? control->objectName() : BoundFieldLabel(control);
    const FieldRule rule = ResolveFieldRule(HintOf(control), TagOf(control), fallback);
    const QString message = CheckFieldContent(KindOf(control), rule, ControlText(control), ComboItems(control));
    if (message.isEmpty())
        return true;
    ShowWarning(message);
    // Focus goes back only to an enabled control, where the user can correct it.
    if (control->isEnabled())
        FocusForTyping(control);
    return false;
}

void TfzForm::SelectWindowTab()
{
    if (!PageControl)
        return;
    // Tabs carry the window's object name as data; the match nearest the end is selected.
    for (int i = PageControl->count() - 1; i >= 0; --i)
        if (PageControl->tabData(i).toString() == objectName()) {
            PageControl->setCurrentIndex(i);
            return;
        }
}

void TfzForm::RemoveWindowTab()
{
    if (!PageControl)
        return;
    // Every matching tab is removed. Going backwards keeps the indexes still to be visited valid.
    for (int i = PageControl->count() - 1; i >= 0; --i)
        if (PageControl->tabData(i).toString() == objectName())
            PageControl->removeTab(i);
}

void TfzForm::LoadColumnWidths()
{
    for (TbzDBGrid* grid : findChildren<TbzDBGrid*>()) {
        const QString line = ReadColumnWidthsLine(ColumnWidthsPath(objectName(), grid->objectName()));
        // A null line means nothing was saved for that grid.
        if (line.isNull())
            continue;
        const int pieces = int(line.split(u';').size());
        // At least as many widths as the saved line holds are parsed: "80;120;60" read for a
        // 2-column grid parses 3.
        grid->setColumnWidths(ParseColumnWidths(line, qMax(pieces, grid->dataModel()->columnCount())));
    }
    for (QTreeView* list : findChildren<QTreeView*>()) {
        const QString line = ReadColumnWidthsLine(ColumnWidthsPath(objectName(), list->objectName()));
        if (line.isNull())
            continue;
        const QList<int> widths = ParseColumnWidths(line, list->header()->count());
        for (int i = 0; i < widths.size(); ++i)
            if (widths.at(i) >= 0)
                list->header()->resizeSection(i, widths.at(i));
    }
}

void TfzForm::SaveColumnWidths()
{
    for (TbzDBGrid* grid : findChildren<TbzDBGrid*>())
        if (grid->dataModel()->columnCount() > 0)
            WriteColumnWidthsLine(ColumnWidthsPath(objectName(), grid->objectName()), grid->columnWidths());
    for (QTreeView* list : findChildren<QTreeView*>()) {
        QList<int> widths;
        for (int i = 0; i < list->header()->count(); ++i)
            widths << list->header()->sectionSize(i);
        if (!widths.isEmpty())
            WriteColumnWidthsLine(ColumnWidthsPath(objectName(), list->objectName()), widths);
    }
}

void TfzForm::LoadFormState()
{
    QWidget* window = placedWindow();
    const QString path = RzPreferencesPath();
    const QString section = FormStateSection(objectName());
    const QRect current(window->pos(), window->size());
    // Missing keys fall back to the current geometry.
    const int left = IniReadString(path, section, "Left", QString::number(current.left())).toInt();
    const int top = IniReadString(path, section, "Top", QString::number(current.top())).toInt();
    int right = left + current.width();
    int bottom = top + current.height();
    if (sizeable()) {
        // Right and Bottom are exclusive: Left 100 and width 300 are saved as Right 400, and the
        // QRect below ends at 399, which is 300 wide.
        right = IniReadString(path, section, "Right", QString::number(right)).toInt();
        bottom = IniReadString(path, section, "Bottom", QString::number(bottom)).toInt();
    }
    QList<QRect> areas;
    if (QMdiSubWindow* frame = mdiSubWindow()) {
        if (QMdiArea* area = frame->mdiArea())
            areas << area->viewport()->rect();
    } else {
        for (QScreen* screen : QGuiApplication::screens())
            areas << screen->geometry();
    }
    QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // A saved rectangle with no area falls back to the current size.
    if (rect.width() <= 0 || rect.height() <= 0)
        rect.setSize(current.size());
    // A size saved after tiling may be narrower than the window can show itself.
    rect.setSize(rect.size().expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize()));
    // Kept within the MDI area's viewport for a child, or within the screens for a top-level
    // window.
    rect = KeepOnScreen(rect, areas);
    window->move(rect.topLeft());
    window->resize(rect.size());
    // Recorded before any maximizing, so the normal geometry is what gets saved again.
    m_normalRect = rect;
    if (IniBool(IniReadString(path, section, "Maximized", "0")))
        window->showMaximized();
}

void TfzForm::SaveFormState()
{
    QWidget* window = placedWindow();
    const QString path = RzPreferencesPath();
    const QString section = FormStateSection(objectName());
    const QRect normal = m_normalRect.isValid() ? m_normalRect : QRect(window->pos(), window->size());
    // Each write runs only while all earlier ones succeeded; the first failure stops the rest and
    // shows the file path.
    bool ok = IniWriteString(path, section, "Maximized", IniBoolText(window->isMaximized()));
    ok = ok && IniWriteString(path, section, "Left", QString::number(normal.left()));
    ok = ok && IniWriteString(path, section, "Top", QString::number(normal.top()));
    if (sizeable()) {
        ok = ok && IniWriteString(path, section, "Right", QString::number(normal.left() + normal.width()));
        ok = ok && IniWriteString(path, section, "Bottom", QString::number(normal.top() + normal.height()));
    }
    ok = ok && IniWriteString(path, section, "Saved", IniBoolText(true));
    if (!ok)
        ShowMessage(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(path));
}

void TfzForm::SaveDefaultWindowState()
{
    // Only child windows decide how the next child window opens.
    if (!isMdiChild() || m_placing)
        return;
    // FormShow reads this value back to decide whether the next child window opens maximized.
    // While m_placing is set, FormShow's own maximizing or restoring is not recorded.
    IniWriteString(RzPreferencesPath(), DefaultStateSection, "WindowState",
                   placedWindow()->isMaximized() ? QStringLiteral("wsMaximized") : QStringLiteral("wsNormal"));
}

namespace {

// The program's main window: the visible top-level main window.
QWidget* ProgramMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

bool TfzForm::CenterOnMainWindow()
{
    // Returns false when there is no visible main window, and ApplyWindowPosition then uses the
    // preference instead.
    QWidget* main = ProgramMainWindow();
    if (!main)
        return false;
    QWidget* window = placedWindow();
    // The layout is activated first, so the frame size used for centring reflects the contents.
    if (QLayout* layout = window->layout())
        layout->activate();
    QScreen* screen = main->screen();
    window->move(CenteredOn(main->frameGeometry(), window->frameGeometry().size(),
                            screen ? screen->availableGeometry() : QRect()));
    m_normalRect = QRect(window->pos(), window->size());
    return true;
}

void TfzForm::ApplyWindowPosition()
{
    QWidget* window = placedWindow();
    // A maximized window keeps its place.
    if (window->isMaximized())
        return;
    if (MainFormCenter && !isMdiChild() && CenterOnMainWindow()) {
        // The window's own show steps may still change its size (a group hidden, a
        // record loaded): centre it again once they are done.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isMaximized())
                CenterOnMainWindow();
        });
        return;
    }
    const QString preference = InterfacePreferences::Current().uz_GetWindowPosition();
    // The position comes from the user's preference, the published main window metrics and the
    // current width and position.
    const QPoint position = WindowPositionFor(preference, isMdiChild(), PublishedMainWindow(), window->width(),
                                              window->pos());
    window->move(position);
    m_normalRect = QRect(window->pos(), window->size());
}

void TfzForm::ApplyEditStyles()
{
    InterfacePreferences& preferences = InterfacePreferences::Current();
    const QString editFont = preferences.uz_GetEditFont();
    m_editColor = ColorFromWindowsValue(preferences.uz_GetEditColor().toLongLong());
    const bool hotTrack = preferences.uz_GetHotTrack().toInt() != 0;
    for (QWidget* control : findChildren<QWidget*>()) {
        // Edits owned by a line edit or combo box, such as a combo box's own line edit, are
        // skipped; only the outer control is styled.
        if (!IsEditKind(control) || qobject_cast<QLineEdit*>(control->parentWidget())
            || qobject_cast<QComboBox*>(control->parentWidget()))
            continue;
        HotTrackFrame::Apply(control, hotTrack);
        const FrameStyle style = FrameStyleFor(HintOf(control), TagOf(control));
        // Controls whose rule keeps their designed look get only the hot-track frame.
        if (style == FrameStyle::AsDesigned)
            continue;
        const bool required = style == FrameStyle::Required;
        control->setProperty("requiredStyle", required);
        // A field coloured by its own window keeps that colour as its normal one.
        if (!control->property("normalBase").isValid())
            control->setProperty("normalBase", control->testAttribute(Qt::WA_SetPalette)
                                                   ? QVariant(control->palette().color(QPalette::Base))
                                                   : QVariant(QString()));
        PaintEditControl(control);
        // The colour follows the control when the window switches between browsing and editing.
        control->installEventFilter(this);
        // Only required fields take the preferred edit font family.
        if (required) {
            QFont font = control->font();
            font.setFamily(editFont);
            control->setFont(font);
        }
    }
}

void TfzForm::PaintEditControl(QWidget* control)
{
    static const QColor readOnlyColor = ColorFromWindowsValue(15525605);
    const auto* edit = qobject_cast<QLineEdit*>(control);
    const QVariant normalBase = control->property("normalBase");
    // Priority: a read-only line edit takes the read-only colour, then required fields take the
    // edit colour, then the window's own colour, and otherwise default colours.
    if (edit && edit->isReadOnly())
        SetFieldColors(control, readOnlyColor);
    else if (control->property("requiredStyle").toBool())
        SetFieldColors(control, m_editColor);
    else if (normalBase.typeId() == QMetaType::QColor)
        SetFieldColors(control, normalBase.value<QColor>());
    else
        ClearFieldColors(control);
}

void TfzForm::FormShow()
{
    SelectWindowTab();
    // Any HelpContext of zero or less gives 10.
    HelpContextId = HelpContext > 0 ? HelpContext : 10;
    ApplyEditStyles();

    m_placing = true;
    const QString state = IniReadString(RzPreferencesPath(), DefaultStateSection, "WindowState", "wsNormal");
    // With a maximized default, an MDI child skips its saved placement. m_placing is cleared
    // before SaveDefaultWindowState so that this state is recorded.
    if (state == u"wsMaximized" && isMdiChild()) {
        placedWindow()->showMaximized();
        m_placing = false;
        SaveDefaultWindowState();
        return;
    }
    if (placedWindow()->isMaximized())
        placedWindow()->showNormal();
    LoadFormState();
    ApplyWindowPosition();
    FitIntoRoom();
    m_placing = false;
}

void TfzForm::FitIntoRoom()
{
    QWidget* window = placedWindow();
    if (window->isMaximized() || window->isMinimized())
        return;
    if (QMdiSubWindow* frame = mdiSubWindow()) {
        // A sub-window not yet in an area has nothing to fit into.
        if (!frame->mdiArea())
            return;
        const QRect current(frame->pos(), frame->size());
        const QRect fitted = FitInto(current, frame->mdiArea()->viewport()->rect());
        if (fitted != current) {
            frame->setGeometry(fitted);
            m_normalRect = fitted;
        }
        return;
    }
    QScreen* screen = window->screen();
    if (!screen)
        return;
    // The title bar counts: before the window manager decorates the window it is not in frameGeometry yet.
    const QRect area = screen->availableGeometry();
    const QRect outer = window->frameGeometry();
    const int sides = outer.width() - window->width();
    // The title bar counts for at least TitleBarAllowance. With an area of 1920x1040, sides of 16
    // and chrome of 39, the room is 1904x1001, and a 1000x1200 window becomes 1000x1001.
    const int chrome = qMax(outer.height() - window->height(), TitleBarAllowance);
    const QSize room(area.width() - sides, area.height() - chrome);
    if (room.width() <= 0 || room.height() <= 0)
        return;
    const QSize size = window->size().boundedTo(room);
    if (size != window->size())
        window->resize(size);
    // Moved only as far as it takes to bring its far edges onto the screen.
    QPoint corner = window->pos();
    // With area bottom 1039, y 200, chrome 39 and height 1001: 200+39+1001 = 1240 is more than
    // 1040, so y becomes max(top, 1040-39-1001) = 0.
    if (corner.y() + chrome + size.height() > area.bottom() + 1)
        corner.setY(qMax(area.top(), area.bottom() + 1 - chrome - size.height()));
    if (corner.x() + sides + size.width() > area.right() + 1)
        corner.setX(qMax(area.left(), area.right() + 1 - sides - size.width()));
    if (corner != window->pos())
        window->move(corner);
    m_normalRect = QRect(window->pos(), window->size());
}

void TfzForm::FormActivate()
{
    SelectWindowTab();
    LoadColumnWidths();
    HelpContextId = HelpContext > 0 ? HelpContext : 10;
    // Emitted on every activation, after the widths are reloaded.
    emit formActivated(this);
}

void TfzForm::FormClose()
{
    SaveColumnWidths();
    SaveFormState();
    SaveDefaultWindowState();
}

bool TfzForm::FormKeyDown(QKeyEvent* event)
{
    // Escape closes; a true result tells keyPressEvent that the key was handled.
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

void TfzForm::trackFrame()
{
    QWidget* frame = placedWindow();
    // Runs on each show, but the sub-window is connected and filtered once per frame.
    if (m_trackedFrame == frame)
        return;
    if (m_trackedFrame)
        m_trackedFrame->removeEventFilter(this);
    m_trackedFrame = frame;
    // The frame's moves and resizes keep m_normalRect current through eventFilter.
    if (frame != this)
        frame->installEventFilter(this);
    if (QMdiSubWindow* sub = mdiSubWindow()) {
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                    // Only a change of the active bit counts, so other state changes do not
                    // activate twice.
                    const bool was = oldState & Qt::WindowActive;
                    const bool is = newState & Qt::WindowActive;
                    if (is && !was)
                        FormActivate();
                    else if (was && !is)
                        FormDeactivate();
                    if ((oldState & Qt::WindowMaximized) != (newState & Qt::WindowMaximized))
                        SaveDefaultWindowState();
                });
        // The area may have activated the sub-window while it was being shown,
        // before this connection existed: that activation still counts.
        if (sub->windowState() & Qt::WindowActive)
            QMetaObject::invokeMethod(
                this, [this] { FormActivate(); }, Qt::QueuedConnection);
    }
}

void TfzForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring from minimized, run no steps.
    if (event->spontaneous())
        return;
    trackFrame();
    // Maximizing or restoring a child shows it again: the show steps belong to
    // the showing that began when the window opened, not to every show event.
    if (m_showStepsDone)
        return;
    m_showStepsDone = true;
    m_closeStepsDone = false;
    LoadColumnWidths();
    FormShow();
}

bool TfzForm::eventFilter(QObject* watched, QEvent* event)
{
    // Styled controls are repainted when read-only changes, so the read-only colour follows them.
    if (event->type() == QEvent::ReadOnlyChange && watched->property("normalBase").isValid())
        PaintEditControl(static_cast<QWidget*>(watched));
    if (watched == m_trackedFrame && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        auto* frame = static_cast<QWidget*>(watched);
        // Geometry while maximized or minimized is not normal geometry and is not kept.
        if (!(frame->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            m_normalRect = QRect(frame->pos(), frame->size());
    }
    return QDialog::eventFilter(watched, event);
}

void TfzForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Top-level windows only; children get activation from their sub-window's state changes.
    if (event->type() == QEvent::ActivationChange && !isMdiChild() && isVisible()) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    } else if (event->type() == QEvent::WindowStateChange && !isMdiChild()) {
        SaveDefaultWindowState();
    }
}

void TfzForm::runCloseSteps()
{
    // Runs once per opening, and not for a window never shown.
    if (m_closeStepsDone || !isVisible())
        return;
    m_closeStepsDone = true;
    m_showStepsDone = false;
    if (!isMdiChild() && !isMaximized() && !isMinimized())
        m_normalRect = QRect(pos(), size());
    FormClose();
    emit formClosed(this);
    // The tab goes with the window now, not when the window is finally deleted:
    // a modal window opened meanwhile (the login) would otherwise show tabs of
    // windows already closed.
    RemoveWindowTab();
}

void TfzForm::closeEvent(QCloseEvent* event)
{
    runCloseSteps();
    QDialog::closeEvent(event);
    if (event->isAccepted())
        if (QMdiSubWindow* sub = mdiSubWindow())
            QMetaObject::invokeMethod(sub, [sub] { sub->close(); }, Qt::QueuedConnection);
}

void TfzForm::done(int result)
{
    // Accept and reject go through here, so they run the close steps too.
    runCloseSteps();
    QDialog::done(result);
}

void TfzForm::keyPressEvent(QKeyEvent* event)
{
    if (FormKeyDown(event))
        return;
    // Enter moves on like Tab in the window's edits.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        QWidget* focused = focusWidget();
        // Multi-line text boxes keep Enter for new lines, and controls marked enterRunsAction keep
        // it for their action.
        if (focused && IsEditKind(focused) && !qobject_cast<QPlainTextEdit*>(focused)
            && !qobject_cast<QTextEdit*>(focused) && !focused->property("enterRunsAction").toBool()) {
            focusNextChild();
            return;
        }
    }
    if (event->key() == Qt::Key_Escape)
        return;   // never the dialog's own reject
    QDialog::keyPressEvent(event);
}
