#pragma once
// The base of every window. The same window works inside a QMdiSubWindow
// (a child of the main window) and as a modal dialog (exec()). It keeps the
// window's placement in rzPreferences.ini and its grids' column widths in the
// profiles folder, places new windows by the "Window Position" preference,
// marks required edit fields, closes on ESC, keeps the main window's tab row in
// step and validates fields before saving.
#include "forms/formplacement.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QRect>

class QMdiSubWindow;
class QTabBar;

class TfzForm : public QDialog {
    Q_OBJECT
public:
    // windowName: the window kind's fixed name, with "_<n>" for later instances.
    explicit TfzForm(const QString& windowName, QWidget* parent = nullptr);
    ~TfzForm() override;

    QString FormName;                 // windowName without its instance suffix
    QPointer<QTabBar> PageControl;    // the main window's tab row; a tab's data holds its window's name
    int HelpContext = 0;              // 0: the general topic 10
    // A dialog that opens centred on the program's main window (the editors),
    // whatever the "Window Position" preference and its last place say.
    bool MainFormCenter = false;

    // Values the main window publishes each time it is activated.
    static MainWindowMetrics& PublishedMainWindow();

    QMdiSubWindow* mdiSubWindow() const;
    bool isMdiChild() const { return mdiSubWindow() != nullptr; }
    // The window that is placed: the sub-window frame, or this dialog.
    QWidget* placedWindow() const;

    // True when the control's content is acceptable; otherwise the message is
    // shown and the control focused.
    bool ValidateControl(QWidget* control);
    // Beeps and shows the warning.
    static void ShowWarning(const QString& text);
    // Empties the edits, combo boxes and memos placed directly on the panel.
    static void ClearPanel(QWidget* panel);

    void SelectWindowTab();
    void RemoveWindowTab();
    void LoadColumnWidths();
    void SaveColumnWidths();
    void LoadFormState();
    void SaveFormState();
    void SaveDefaultWindowState();
    void ApplyWindowPosition();
    // A window larger than the client area (or the screen) is made to fit it.
    void FitIntoRoom();
    // Centres the dialog on the program's main window; false when there is none.
    bool CenterOnMainWindow();
    void ApplyEditStyles();

signals:
    void formActivated(TfzForm* form);
    void formClosed(TfzForm* form);   // after the close steps; the host drops its reference

protected:
    virtual void FormShow();
    void PaintEditControl(QWidget* control);
    virtual void FormActivate();
    virtual void FormDeactivate() {}
    virtual void FormClose();
    // ESC closes; returns true when the key was consumed.
    virtual bool FormKeyDown(QKeyEvent* event);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runCloseSteps();
    void trackFrame();
    bool sizeable() const;

    QPointer<QWidget> m_trackedFrame;
    QRect m_normalRect;
    bool m_closeStepsDone = false;
    bool m_showStepsDone = false;
    bool m_placing = false;
    QColor m_editColor;   // "Edit Color", read when the window is shown
};
