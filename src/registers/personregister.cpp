/*
 * Extends the catalogue register with two tabbed pages, "Cadastro" and "Informações
 * Complementares", each in a scrolling body, and a bold header on the second page that repeats the
 * name as it is typed. The constructor builds only the key and Nome; the rest of the record page
 * is built by BuildRecordPage the first time EnsureRecordPage runs, when the record page is shown
 * or on include and alter. Fields go into titled groups through addGroup and the put helpers. Save
 * runs the active control's exit steps, validates the containers of m_validationOrder in order,
 * asks about a CPF that fails its check, and only then runs the base save.
 */
#include "registers/personregister.h"

#include "forms/fieldbinder.h"
#include "forms/fieldrules.h"
#include "forms/focusfield.h"
#include "core/formats.h"
#include "core/messageservice.h"
#include "forms/picklists.h"
#include "registers/activecontrol.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QScrollArea>
#include <QVBoxLayout>

PersonRegister::PersonRegister(const QString& windowName, const QString& caption, int helpContext,
                               ::DataSet TfDAC::*query, const QString& table, const QString& keyColumn,
                               QWidget* parent)
    : CatalogueRegister(windowName, caption, helpContext, query, table, keyColumn, parent)
{
    // The tabs are inserted at position 1 of the detail layout, after the item already at position
    // 0.
    m_tabs = new QTabWidget(detailPage());
    m_tabs->setObjectName(QStringLiteral("pgcRegistro"));
    m_registration = new QWidget;
    m_registration->setObjectName(QStringLiteral("tabCadastro"));
    m_registrationBody = ScrollingBody(m_registration);
    m_complement = new QWidget;
    m_complement->setObjectName(QStringLiteral("tabComplemento"));
    m_complementBody = ScrollingBody(m_complement);
    // ScrollingBody gives every body a QVBoxLayout, which this cast relies on.
    auto* complementLayout = static_cast<QVBoxLayout*>(m_complementBody->layout());
    m_tabs->addTab(m_registration, QStringLiteral("Cadastro"));
    m_tabs->addTab(m_complement, QStringLiteral("Informações Complementares"));
    detailLayout()->insertWidget(1, m_tabs, 1);

    m_header = new QLabel(m_complementBody);
    m_header->setObjectName(QStringLiteral("lblNome"));
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    complementLayout->addWidget(m_header);
    m_complementForm = new QFormLayout;
    m_complementForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    complementLayout->addLayout(m_complementForm);

    // The key edit of the base register, moved from its own form into the first group.
    m_basic = addGroup(m_registration, QStringLiteral("Dados Básicos"));
    // addKeyField puts the key edit in the base register's form; the loop takes that row out of
    // any form of the detail layout, deleting the empty label and the layout item but not the
    // edit, which then goes into the first group under the field's display label.
    QLineEdit* key = addKeyField(QString());
    for (int i = 0; i < detailLayout()->count(); ++i)
        if (auto* form = qobject_cast<QFormLayout*>(detailLayout()->itemAt(i)->layout())) {
            QFormLayout::TakeRowResult row = form->takeRow(key);
            if (row.labelItem) {
                delete row.labelItem->widget();
                delete row.labelItem;
            }
            delete row.fieldItem;
        }
    formOf(m_basic)->addRow(new QLabel(DataSet->definition().field(keyColumn)->displayLabel()), key);
    // The key is never typed: it is shown, disabled and out of the Tab order.
    key->setEnabled(false);
    key->setFocusPolicy(Qt::NoFocus);

    // Tag -1 makes Nome required; include and alter focus it first.
    m_name = putEdit(formOf(m_basic), QStringLiteral("Nome"), QStringLiteral("NOME"), -1);
    setFirstField(m_name);
    connect(m_name, &QLineEdit::textChanged, m_header, &QLabel::setText);
    // Opening the record page builds its fields if they do not exist yet.
    connect(pages(), &QTabWidget::currentChanged, this, [this] {
        if (pages()->currentWidget() == detailPage())
            EnsureRecordPage();
    });
}

void PersonRegister::EnsureRecordPage()
{
    // The page is built once for the window's lifetime.
    if (m_recordBuilt)
        return;
    m_recordBuilt = true;
    // The controls that exist before building, so that only the new ones get their posted events
    // below.
    const QList<QWidget*> before = detailPage()->findChildren<QWidget*>();
    BuildRecordPage();
    // Placed on a page already on screen, the layouts show the new controls a moment later:
    // now, so that a click or a Tab right after finds them.
    for (QWidget* widget : detailPage()->findChildren<QWidget*>())
        if (!before.contains(widget))
            QCoreApplication::sendPostedEvents(widget, QEvent::MetaCall);
    // The colours, fonts and frames the window gave its fields when it was shown.
    ApplyEditStyles();
    // Fills the new fields with the current row and clears empty pick lists.
    CurrentRecordChanged();   // the current row in the new fields
}

QWidget* PersonRegister::ScrollingBody(QWidget* page)
{
    // On a small screen the page scrolls instead of pushing its fields out of sight.
    auto* scroll = new QScrollArea(page);
    // Names follow the page: "tabCadastro" gives "tabCadastroRolagem" for the scroll area and
    // "tabCadastroCorpo" for the body.
    scroll->setObjectName(page->objectName() + QStringLiteral("Rolagem"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    body->setObjectName(page->objectName() + QStringLiteral("Corpo"));
    new QVBoxLayout(body);
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return body;
}

QBoxLayout* PersonRegister::pageLayout(QWidget* page) const
{
    // The two tab pages are replaced by their scrolling bodies; any other widget is used as it is
    // and must have a box layout.
    QWidget* body = page == m_registration ? m_registrationBody : page == m_complement ? m_complementBody : page;
    return static_cast<QBoxLayout*>(body->layout());
}

QGroupBox* PersonRegister::addGroup(QWidget* page, const QString& title)
{
    auto* group = new QGroupBox(title, page);
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    pageLayout(page)->addWidget(group);
    return group;
}

QFormLayout* PersonRegister::formOf(QGroupBox* group)
{
    return static_cast<QFormLayout*>(group->layout());
}

void PersonRegister::placeIn(QFormLayout* form, const QString& label, const QString& fieldName, QWidget* control,
                             int tag)
{
    bindOnPage(fieldName, control, tag);
    // Binding parents the control to the record page first; addRow then moves it into the group
    // that owns the form, so the base register's search of the page's direct children no longer
    // finds it.
    form->addRow(label, control);   // the control now belongs to the group (or page) it is checked with
}

QLineEdit* PersonRegister::putEdit(QFormLayout* form, const QString& label, const QString& fieldName, int tag)
{
    return put(form, label, fieldName, new QLineEdit, tag);
}

QLineEdit* PersonRegister::putMaskedEdit(QFormLayout* form, const QString& label, const QString& fieldName,
                                         const QString& mask, int tag)
{
    QLineEdit* edit = putEdit(form, label, fieldName, tag);
    ApplyEditMask(edit, mask);
    edit->setMaximumWidth(160);
    return edit;
}

QComboBox* PersonRegister::putPickList(QFormLayout* form, const QString& label, const QString& fieldName,
                                       void (*fill)(QComboBox*, bool), bool upper, int maxLength)
{
    auto* combo = new QComboBox;
    combo->setEditable(true);
    fill(combo, upper);
    // The typed text is limited too, as UF to 2 letters.
    combo->lineEdit()->setMaxLength(maxLength);
    // A new list shows no item until a row or the user sets one.
    combo->setCurrentIndex(-1);
    return put(form, label, fieldName, combo);
}

void PersonRegister::addAddressAndContact()
{
    m_address = addGroup(m_registration, QStringLiteral("Endereço"));
    QFormLayout* address = formOf(m_address);
    putEdit(address, QStringLiteral("Rua, Avenida, etc."), QStringLiteral("LOGRADOURO"));
    putEdit(address, QStringLiteral("Bairro"), QStringLiteral("BAIRRO"));
    putEdit(address, QStringLiteral("Cidade"), QStringLiteral("CIDADE"));
    putPickList(address, QStringLiteral("UF"), QStringLiteral("UF"), FillStates, true, 2);
    putMaskedEdit(address, QStringLiteral("CEP"), QStringLiteral("CEP"), QStringLiteral("CEP"));

    m_contact = addGroup(m_registration, QStringLiteral("Comunicação"));
    QFormLayout* contact = formOf(m_contact);
    putMaskedEdit(contact, QStringLiteral("Telefone Fixo"), QStringLiteral("TELEFONE_FIXO"), QStringLiteral("FONE"));
    putMaskedEdit(contact, QStringLiteral("Telefone Celular"), QStringLiteral("TELEFONE_CELULAR"),
                  QStringLiteral("FONE"));
    putEdit(contact, QStringLiteral("Email"), QStringLiteral("EMAIL"));
    pageLayout(m_registration)->addStretch();
}

void PersonRegister::FormShow()
{
    CatalogueRegister::FormShow();
    // The record page holds one control, the pair of pages, and is a page all the same.
    pages()->setTabVisible(1, true);
}

void PersonRegister::CurrentRecordChanged()
{
    CatalogueRegister::CurrentRecordChanged();
    clearEmptyPickLists();
}

void PersonRegister::clearEmptyPickLists()
{
    // An empty field shows no item of its list (not the item of the row shown before).
    if (!DataSet || !DataSet->isOpen())
        return;
    // Searches both tabs at any depth, reaching the combo boxes inside groups that the base
    // register's search misses.
    for (auto* combo : m_tabs->findChildren<QComboBox*>()) {
        const QString field = BoundFieldName(combo);
        if (!field.isEmpty() && DataSet->fieldIndex(field) >= 0 && DataSet->fieldValue(field).toString().isEmpty())
            combo->setCurrentIndex(-1);
    }
}

void PersonRegister::btnIncluirClick()
{
    // Builds the fields before the include clears them, and shows Cadastro so that Nome can take
    // the focus.
    EnsureRecordPage();
    m_tabs->setCurrentWidget(m_registration);
    CatalogueRegister::btnIncluirClick();
    // The base register may refuse the include; then no defaults are set.
    if (!editing())
        return;
    clearEmptyPickLists();
    IncludeDefaults();
    m_name->setFocus(Qt::OtherFocusReason);
}

void PersonRegister::btnAlterarClick()
{
    EnsureRecordPage();
    // Without a current row the base alter does nothing, so the page is left as it is.
    if (!currentKey().isEmpty())
        m_tabs->setCurrentWidget(m_registration);
    CatalogueRegister::btnAlterarClick();
    if (editing())
        clearEmptyPickLists();
}

QWidget* PersonRegister::pageOf(QWidget* container) const
{
    QWidget* widget = container;
    // Climbs the parents until one of the two tab pages; null for a widget outside both.
    while (widget && widget != m_registration && widget != m_complement)
        widget = widget->parentWidget();
    return widget;
}

bool PersonRegister::holdsRequiredField(QWidget* container) const
{
    // Only direct children count: a control bound to a field, enabled, and with a negative tag.
    for (QWidget* control : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!BoundFieldName(control).isEmpty() && control->isEnabled() && TagOf(control) < 0)
            return true;
    return false;
}

void PersonRegister::btnSalvarClick()
{
    if (!runnable(Salvar) || !ready() || !editing())
        return;
    // False after an unknown ID: its message was shown and the save stops there.
    if (!ClearActiveControl(this))
        return;
    for (QWidget* listed : std::as_const(m_validationOrder)) {
        // A page's own fields sit in its scrolling body.
        QWidget* container = listed == m_registration ? m_registrationBody
                             : listed == m_complement ? m_complementBody
                                                      : listed;
        // The page of a container is in front while its required fields are looked
        // at, so a missing field is shown, and focused, where it is.
        if (holdsRequiredField(container))
            if (QWidget* page = pageOf(container))
                m_tabs->setCurrentWidget(page);
        // A true result ends the save; the containers after the first one that fails are not
        // looked at.
        if (DataValidateControl(container))
            return;
    }
    // The CPF is asked about only after every required field has passed.
    if (!cpfAccepted())
        return;
    CatalogueRegister::btnSalvarClick();
}

bool PersonRegister::cpfAccepted()
{
    auto* cpf = findChild<QLineEdit*>(QStringLiteral("edCPF"));
    // A register without a CPF edit, or a CPF that passes its check, goes straight on.
    if (!cpf || IsValidCPF(cpf->text()))
        return true;
    const QString question = QStringLiteral("Os dígitos verificadores do CPF \"%1\" não conferem: o número "
                                            "parece ter sido digitado errado.\nSalvar assim mesmo?")
                                 .arg(cpf->text());
    // "No" is the default answer; "Yes" saves the number as typed.
    if (AskYesNo(question, QStringLiteral("No")))
        return true;
    // On "No", the CPF's page comes forward and its edit is focused for correction.
    if (QWidget* page = pageOf(cpf->parentWidget()))
        m_tabs->setCurrentWidget(page);
    FocusForTyping(cpf);
    return false;
}
