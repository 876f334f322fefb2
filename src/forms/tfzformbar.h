#pragma once
// A window with a tool bar whose first button closes it. The tool bar shows
// only when a derived window adds buttons of its own.
#include "forms/tfzform.h"

#include <QIcon>

class QToolBar;
class QAction;
class QVBoxLayout;

class TfzFormBar : public TfzForm {
    Q_OBJECT
public:
    explicit TfzFormBar(const QString& windowName, QWidget* parent = nullptr);

    // Tool-bar images: 0 close, 2 include, 3 alter, 4 delete, 5 save, 6 cancel,
    // 7 repeat on, 8 repeat off, 9 refresh, 10 report, 11 spreadsheet.
    static QIcon ToolImage(int index);

    QToolBar* toolBar() const { return m_toolBar; }
    QAction* closeAction() const { return m_closeAction; }
    // Where the derived window places its content, below the tool bar.
    QVBoxLayout* bodyLayout() const { return m_body; }

public slots:
    virtual void btnCloseClick();

protected:
    void FormShow() override;

private:
    QToolBar* m_toolBar;
    QAction* m_closeAction;
    QVBoxLayout* m_body;
};
