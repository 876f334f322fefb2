#pragma once
// "Selecionar Colunas": the grid's column chooser. One checkable row per field;
// ESC leaves without changes, any other way of closing applies the marks.
#include <QDialog>
#include <QList>

class QListWidget;

class TbzColSelectFrm : public QDialog {
    Q_OBJECT
public:
    struct Row {
        QString fieldName;
        bool checked = false;
        bool enabled = true;
    };

    explicit TbzColSelectFrm(const QList<Row>& rows, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QList<bool> checks() const;
    bool escaped() const { return m_escaped; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QListWidget* m_list;
    bool m_escaped = false;
};
