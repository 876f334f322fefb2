#pragma once
// What the appointment and fit-in editors share: the read-only heading (the
// professional, the appointment's ID and its instants), the patient / reason /
// plan / fee groups with their lookups and the fee rule, the state label with
// the waiting-room check box, and "Salvar", "Excluir" and "Sair". Each editor
// only says which group it loads into and what a save writes.
#include "agenda/appointmentstore.h"
#include "forms/tfzform.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TfDAC;
struct AgendaEditorRequest;

// One patient / reason / plan / fee group (" Agenda Principal " or " Agenda Encaixe ").
struct AppointmentGroup {
    QGroupBox* box = nullptr;
    QLineEdit* edIdPaciente = nullptr;
    QLineEdit* edNoPaciente = nullptr;
    QComboBox* cbMotivo = nullptr;
    QLineEdit* edIdConvenio = nullptr;
    QLineEdit* edNoConvenio = nullptr;
    QLineEdit* edVrConsulta = nullptr;
    bool wholeFee = false;   // ",0;(,0)" instead of "#,##0.00"

    QString motivo() const;
    QString idPaciente() const;
    QString idConvenio() const;
    QString noPaciente() const;
};

class AppointmentEditor : public TfzForm {
    Q_OBJECT
public:
    ~AppointmentEditor() override;

    // The caller's inputs, before showing: the appointment (empty for a free
    // slot), the professional and the row's instants.
    void SetRequest(const AgendaEditorRequest& request);

    void btnSalvarClick();
    void btnExcluirClick();
    void chkSalaEsperaClick();
    // Repeating, moving and deleting one of a series (appointmenteditorseries.cpp).
    void btnRepetirClick();
    void btnMoverClick();

    // Reads the appointment of the ID box (done when the window is shown).
    void LoadAppointment();
    // Leaving a "Motivo" box: the fee the professional charges for a private
    // consultation, 0 for anything else.
    void ApplyReasonRule(AppointmentGroup& group);

    QLineEdit* edIdProfissional = nullptr;
    QLineEdit* edNoProfissional = nullptr;
    QLineEdit* edIdAgenda = nullptr;
    QLineEdit* edHhInicial = nullptr;
    QLineEdit* edHhFinal = nullptr;
    QGroupBox* gbSituacao = nullptr;
    QLabel* lbSituacao = nullptr;
    QCheckBox* chkSalaEspera = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnSair = nullptr;
    QPushButton* btnRepetir = nullptr;   // hidden in the fit-in editor
    QPushButton* btnMover = nullptr;

    TfDAC& dac() const { return *m_dac; }
    // Whether "Salvar" closes the window: only after a patient lookup found its patient.
    bool closesOnSave() const { return m_closeOnSave; }

protected:
    AppointmentEditor(const QString& windowName, const QString& caption, QWidget* parent);

    void FormShow() override;

    // The base adds the heading; the editor then builds its groups (members of
    // its own, which the lookups refer to) and finishes with FinishLayout().
    void BuildGroup(AppointmentGroup& group, const QString& title, const QString& suffix,
                    const QStringList& reasons, bool reasonFirst, bool wholeFee);
    void FinishLayout();

    // The group an existing appointment is loaded into.
    virtual AppointmentGroup& DataGroup() = 0;
    // After the row (or nothing, on a free slot) was loaded.
    virtual void AfterLoad() {}
    // The row a save writes; false stops the save without a write.
    virtual bool PrepareRecord(AppointmentRecord& record) = 0;
    // After a successful write of record.
    virtual void AfterSave(const AppointmentRecord&) {}

    // Whether the fee box holds a number; the value in fee.
    bool ReadFee(const AppointmentGroup& group, double& fee);
    void ShowFee(AppointmentGroup& group, double value);
    void ShowState(const QString& situacao);
    QString State() const;
    int IdAgenda() const;
    AppointmentRecord BaseRecord() const;
    void UpdateButtons();

    QString m_anotacao;   // kept from the loaded row and written back unchanged
    QString m_loadedMotivo;
    double m_loadedFee = 0;
    QDateTime m_inicio;
    QDateTime m_fim;

private:
    void AttachLookups(AppointmentGroup& group);
    void AddSeriesButtons(QHBoxLayout* buttons);
    // One of a series is deleted through the "Só esta" / "Esta e as seguintes"
    // window; false when the row has no series and the plain delete goes on.
    bool DeleteFromSeries();
    double StandardFee() const;

    std::unique_ptr<TfDAC> m_dac;
    QVBoxLayout* m_body = nullptr;
    bool m_closeOnSave = false;
    bool m_destroying = false;
};

// Opens the editor the request asks for, modally, and releases it when it closes.
void OpenAgendaEditor(const AgendaEditorRequest& request);
