/*
 * Builds a modal list with one checkable row per field for choosing grid columns, and reports the
 * marks back in row order. The escaped flag tells the caller whether to apply the marks or leave
 * the columns as they are.
 */
#include "forms/tbzcolselectfrm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

TbzColSelectFrm::TbzColSelectFrm(const QList<Row>& rows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("bzColSelectFrm"));
    setWindowTitle(QStringLiteral("Selecionar Colunas"));
    setModal(true);
    resize(284, 261);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    for (const Row& row : rows) {
        auto* item = new QListWidgetItem(row.fieldName, m_list);
        // A row that is not enabled keeps only the checkable flag, so its mark is shown but cannot
        // be changed.
        item->setFlags(row.enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
                                   : Qt::ItemIsUserCheckable);
        item->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(QSize(0, 17));
    }
}

QList<bool> TbzColSelectFrm::checks() const
{
    QList<bool> result;
    for (int i = 0; i < m_list->count(); ++i)
        result << (m_list->item(i)->checkState() == Qt::Checked);
    return result;
}

void TbzColSelectFrm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // This is set before reject so the caller can tell ESC apart from the close box, which
        // accepts.
        m_escaped = true;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TbzColSelectFrm::closeEvent(QCloseEvent* event)
{
    // The close box applies the marks.
    event->accept();
    accept();
}
