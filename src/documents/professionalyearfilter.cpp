/*
 * Lays the filter's fields on a grid and wires them so that a found key or a committed year emits
 * changed(). Condition() then turns the fields into a where-clause fragment that assumes the
 * listed table is aliased A.
 */
#include "documents/professionalyearfilter.h"

#include "core/sqlliterals.h"
#include "forms/fieldrules.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"
#include "forms/rememberedprofessional.h"
#include "registers/tfpesquisarpaciente.h"
#include "registers/tfpesquisarprofissional.h"

#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

ProfessionalYearFilter::ProfessionalYearFilter(QWidget* panel, TfxDAC* module) : QObject(panel)
{
    auto* layout = new QGridLayout(panel);
    m_idProfissional = new QLineEdit(panel);
    m_idProfissional->setObjectName(QStringLiteral("edIdProfissional"));
    SetHint(m_idProfissional, QStringLiteral("ID Profissional;Obrigatório"));
    m_noProfissional = ReadOnlyBox(panel);
    m_ano = new QSpinBox(panel);
    m_ano->setObjectName(QStringLiteral("edAno"));
    // Years before 2016 cannot be chosen.
    m_ano->setRange(2016, 9999);
    // Without keyboard tracking, the value, and so changed(), only changes when typing ends, not
    // at each digit.
    m_ano->setKeyboardTracking(false);
    m_ano->setValue(QDate::currentDate().year());
    m_idPaciente = new QLineEdit(panel);
    m_idPaciente->setObjectName(QStringLiteral("edIdPaciente"));
    SetHint(m_idPaciente, QStringLiteral("ID Paciente;Opcional"));
    m_noPaciente = ReadOnlyBox(panel);
    for (QLineEdit* id : {m_idProfissional, m_idPaciente})
        id->setFixedWidth(110);
    layout->addWidget(new QLabel(QStringLiteral("ID Profissional"), panel), 0, 0);
    layout->addWidget(m_idProfissional, 0, 1);
    layout->addWidget(m_noProfissional, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Ano"), panel), 0, 3);
    layout->addWidget(m_ano, 0, 4);
    layout->addWidget(new QLabel(QStringLiteral("ID Paciente"), panel), 1, 0);
    layout->addWidget(m_idPaciente, 1, 1);
    layout->addWidget(m_noPaciente, 1, 2);
    layout->setColumnStretch(2, 1);

    IdLookup* professional =
        AttachIdLookup<TfPesquisarProfissional>(m_idProfissional, QStringLiteral("NOME"), {m_noProfissional}, module);
    IdLookup* patient = AttachIdLookup<TfPesquisarPaciente>(m_idPaciente, QStringLiteral("NOME"), {m_noPaciente}, module);
    for (IdLookup* lookup : {professional, patient})
        connect(lookup, &IdLookup::lookedUp, this, [this](bool found) {
            if (found)
                emit changed();
        });
    connect(m_ano, &QSpinBox::valueChanged, this, &ProfessionalYearFilter::changed);
}

void ProfessionalYearFilter::ShowCurrentYear()
{
    // Blocking the spin box keeps valueChanged, and so changed(), from firing.
    const QSignalBlocker quiet(m_ano);
    m_ano->setValue(QDate::currentDate().year());
}

void ProfessionalYearFilter::FillRemembered()
{
    if (!m_idProfissional->text().trimmed().isEmpty())
        return;
    const QSignalBlocker quiet(this);   // filling in is no change of the user's
    if (!RecallProfessional(m_idProfissional))
        m_idProfissional->clear();
}

void ProfessionalYearFilter::Remember()
{
    RememberProfessional(m_idProfissional, m_noProfissional);
}

QString ProfessionalYearFilter::Condition(const QString& dateColumn, bool timestampColumn) const
{
    const QString professional = m_idProfissional->text().trimmed();
    // Both the key and the name shown beside it are needed; while either is empty, the caller gets
    // no condition.
    if (professional.isEmpty() || m_noProfissional->text().isEmpty())
        return QString();
    const int year = m_ano->value();
    // For year Y and a timestamp column, the bounds are 1 January Y and 31 December Y at 23:59:59,
    // so rows late on the last day still match; a date column compares with plain dates.
    QString condition = QStringLiteral(" and A.ID_PROFISSIONAL = ") + SqlIntegerOrNull(professional)
                        + QStringLiteral(" and ") + dateColumn + QStringLiteral(" >= ") + SqlDate(QDate(year, 1, 1))
                        + QStringLiteral(" and ") + dateColumn + QStringLiteral(" <= ")
                        + (timestampColumn ? SqlTimestamp(QDateTime(QDate(year, 12, 31), QTime(23, 59, 59)))
                                           : SqlDate(QDate(year, 12, 31)));
    const QString patient = m_idPaciente->text().trimmed();
    if (!patient.isEmpty())
        condition += QStringLiteral(" and A.ID_PACIENTE = ") + SqlIntegerOrNull(patient);
    return condition;
}
