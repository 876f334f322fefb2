#include "forms/idlookup.h"

#include "core/sqlliterals.h"
#include "data/tfxdac.h"
#include "forms/tfzform.h"
#include "forms/tfzpesquisa.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace {

const char* const LookupProperty = "idLookup";

// Set while the focus is being put back into an ID edit, so that the control
// it briefly left runs no lookup of its own.
bool RestoringFocus = false;

bool LeavesTheEdit(Qt::FocusReason reason)
{
    // Another window or a popup taking the focus is no exit from the edit.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
           && reason != Qt::MenuBarFocusReason;
}

} // namespace

QString IdNotRegisteredMessage(const QString& table)
{
    static const QHash<QString, QString> messages{
        {QStringLiteral("PACIENTE"), QStringLiteral("Paciente \"%1\" não registrado!")},
        {QStringLiteral("PROFISSIONAL"), QStringLiteral("Profissional \"%1\" não registrado!")},
        {QStringLiteral("ESPECIALIDADE"), QStringLiteral("Especialidade \"%1\" não registrada!")},
        {QStringLiteral("CONVENIO"), QStringLiteral("Convênio \"%1\" não registrado!")},
        {QStringLiteral("GRUPO_MEDICAMENTO"), QStringLiteral("Grupo de Medicamento \"%1\" não registrado!")},
        {QStringLiteral("MEDICAMENTO"), QStringLiteral("Medicamento \"%1\" não registrado!")},
        {QStringLiteral("AGENDA"), QStringLiteral("Agenda \"%1\" não registrada!")},
        {QStringLiteral("EXAME"), QStringLiteral("TipoExame \"%1\" não registrado!")},
        {QStringLiteral("MODELO_ATESTADO"), QStringLiteral("Texto \"%1\" não registrado!")},
    };
    return messages.value(table.toUpper());
}

namespace {

// The search button's picture, asked of the style once for each style (a window with
// several lookups opens noticeably faster).
QIcon SearchIcon()
{
    static QPointer<QStyle> askedOf;
    static QIcon icon;
    QStyle* style = QApplication::style();
    if (askedOf != style) {
        icon = style->standardIcon(QStyle::SP_FileDialogContentsView);
        askedOf = style;
    }
    return icon;
}

} // namespace

IdLookup::IdLookup(QLineEdit* idEdit, const QString& table, const QString& keyColumn, const QString& valueColumns,
                   const QList<QLineEdit*>& valueEdits, TfxDAC* module, SearchWindowFactory searchWindow)
    : QObject(idEdit),
      m_idEdit(idEdit),
      m_editObject(idEdit),
      m_table(table),
      m_keyColumn(keyColumn),
      m_valueColumns(valueColumns.split(u';', Qt::SkipEmptyParts)),
      m_module(module),
      m_searchWindow(std::move(searchWindow))
{
    for (QLineEdit* edit : valueEdits)
        m_valueEdits << edit;
    idEdit->setProperty(LookupProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    idEdit->installEventFilter(this);
    m_searchAction = idEdit->addAction(SearchIcon(), QLineEdit::TrailingPosition);
    m_searchAction->setObjectName(idEdit->objectName() + QStringLiteral("Button"));
    m_searchAction->setToolTip(QStringLiteral("Pesquisar"));
    connect(m_searchAction, &QAction::triggered, this, &IdLookup::SearchButtonClick);
}

IdLookup* IdLookup::of(const QLineEdit* idEdit)
{
    return idEdit ? qobject_cast<IdLookup*>(idEdit->property(LookupProperty).value<QObject*>()) : nullptr;
}

bool IdLookup::eventFilter(QObject* watched, QEvent* event)
{
    // A window being torn down silences its descendants, this lookup among them:
    // its edit, losing the focus as it is destroyed, must not be looked up.
    if (signalsBlocked())
        return QObject::eventFilter(watched, event);
    if (watched == m_editObject && event->type() == QEvent::FocusOut && !m_inLookup && !RestoringFocus
        && LeavesTheEdit(static_cast<QFocusEvent*>(event)->reason()))
        Lookup();
    return QObject::eventFilter(watched, event);
}

bool IdLookup::Lookup()
{
    if (!m_idEdit || (m_activeWhen && !m_activeWhen()))
        return true;
    m_inLookup = true;
    const QString key = m_idEdit->text().trimmed();
    bool found = true;
    if (key.isEmpty()) {
        for (QLineEdit* edit : std::as_const(m_valueEdits))
            if (edit)
                edit->clear();
    } else {
        // The typed key reaches SQL only as an integer literal; anything else finds nothing.
        const QString values = m_module ? m_module->GetTableValue(m_table, m_keyColumn, SqlIntegerOrNull(key),
                                                                  m_valueColumns.join(u';'), QStringLiteral("default"))
                                        : QString();
        const QStringList parts = values.split(u';');
        for (int i = 0; i < m_valueEdits.size(); ++i)
            if (QLineEdit* edit = m_valueEdits.at(i))
                edit->setText(i < m_valueColumns.size() ? parts.value(i) : QString());
        found = !parts.value(0).isEmpty();
        if (!found) {
            TfzForm::ShowWarning(IdNotRegisteredMessage(m_table).arg(key));
            QPointer<QLineEdit> edit = m_idEdit;
            QMetaObject::invokeMethod(
                edit,
                [edit] {
                    RestoringFocus = true;
                    edit->setFocus(Qt::OtherFocusReason);
                    RestoringFocus = false;
                },
                Qt::QueuedConnection);
        } else {
            // A further value that is itself a key runs its own edit's lookup next.
            for (int i = 1; i < m_valueEdits.size(); ++i)
                if (IdLookup* next = of(m_valueEdits.at(i)))
                    next->Lookup();
        }
    }
    m_inLookup = false;
    emit lookedUp(found);
    return found;
}

void IdLookup::SearchButtonClick()
{
    if (!m_idEdit || m_idEdit->isReadOnly() || !m_idEdit->isEnabled() || !m_searchWindow)
        return;
    int lastKey = 27;
    {
        std::unique_ptr<TfzPesquisa> window = m_searchWindow();
        window->exec();
        lastKey = window->LastKey;
        if (lastKey == 41)
            m_idEdit->setText(window->ChosenKey());
    }
    if (!m_idEdit)
        return;
    m_idEdit->setFocus(Qt::OtherFocusReason);
    if (lastKey == 27)
        return;
    // As if Tab had been pressed: the exit lookup, then on to the next control.
    if (Lookup()) {
        m_inLookup = true;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(m_idEdit, &tab);
        m_inLookup = false;
    }
}
