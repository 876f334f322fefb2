#pragma once
// The base of the windows that issue a document of one consultation (a
// prescription, an exam request, a certificate): the header block (the
// appointment and its people, looked up as they are typed), the derived
// window's own fields on the first page, the list of the documents already
// saved for this consultation, the previews of the document being composed and
// of a saved one, and "Salvar".
//
// A derived window gives its texts, its fields, how its document is checked,
// saved (one unit of work, a new key) and printed.
#include "forms/tfzformbar.h"

#include <QDate>
#include <memory>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TfDAC;

class ConsultationDocumentWindow : public TfzFormBar {
    Q_OBJECT
public:
    struct Texts {
        QString windowName;          // "fEmitirReceita2"
        QString caption;             // "Emitir Receitas"
        int helpContext = 0;
        QString firstPage;           // "Prescrição"
        QString generatedLabel;      // "Receitas Geradas"
        QString currentButton;       // "Visualizar Receita Corrente"
        QString generatedButton;     // "Visualizar Receita Gerada"
        QString dataSetName;         // "DSReceita": the saved documents
        QString keyColumn;           // "ID_RECEITA"
        QString basePrefix;          // "Receita_"
    };

    ConsultationDocumentWindow(const Texts& texts, QWidget* parent = nullptr);
    ~ConsultationDocumentWindow() override;

    // What the consultation desk hands over before the window is shown.
    // data: the appointment's start, "dd/MM/yyyy" and possibly a time after it.
    void SetConsultation(const QString& idAgenda, const QString& data, const QString& idProfissional,
                         const QString& noProfissional, const QString& idPaciente, const QString& noPaciente,
                         const QString& idConvenio);

    QLineEdit* edIdAgenda() const { return m_idAgenda; }
    QLineEdit* edData() const { return m_data; }
    QLineEdit* edIdProfissional() const { return m_idProfissional; }
    QLineEdit* edNoProfissional() const { return m_noProfissional; }
    QLineEdit* edIdPaciente() const { return m_idPaciente; }
    QLineEdit* edNoPaciente() const { return m_noPaciente; }
    QLineEdit* edIdConvenio() const { return m_idConvenio; }
    QLineEdit* edNoConvenio() const { return m_noConvenio; }
    QComboBox* cbGeradas() const { return m_generated; }
    QPushButton* btnVisualizarCorrente() const { return m_viewCurrent; }
    QPushButton* btnVisualizarGerada() const { return m_viewGenerated; }
    QPushButton* btnSalvar() const { return m_save; }
    QPushButton* btnSalvarPdfAssinado() const { return m_saveSigned; }
    QPushButton* btnSair() const { return m_leave; }
    QTabWidget* pages() const { return m_pages; }
    // The looked-up patient's CPF (digits, as stored) and RG; empty without a patient.
    QString patientCpf() const;
    QString patientRg() const;
    // The key of the last document saved by this window, 0 before any.
    int LastSavedKey() const { return m_lastSaved; }

public slots:
    void btnSalvarClick();
    void btnVisualizarCorrenteClick();
    void btnVisualizarGeradaClick();
    // The document chosen in the generated list, signed with its professional's certificate.
    void btnSalvarPdfAssinadoClick();

protected:
    TfDAC& module() { return *m_module; }
    // A labelled row of the header block: "label" then the controls, left to right.
    void addHeaderRow(const QString& label, const QList<QWidget*>& controls);
    QGridLayout* headerLayout() const { return m_headerLayout; }
    // The first page, below the header block, for the derived window's own parts.
    QVBoxLayout* firstPageLayout() const { return m_firstPage; }
    // A button that leaves the focus where it is, so that its click runs the
    // exit steps of the field being typed in first.
    static QPushButton* Button(const QString& caption, QWidget* parent);

    // Where the focus goes once the appointment fixes the header, and after a save.
    virtual QWidget* HeaderFocus() const = 0;
    virtual QWidget* AfterSaveFocus() const = 0;
    // Checks before saving (message shown, field focused on failure).
    virtual bool CheckSave() = 0;
    // Writes the document as the window shows it in one unit of work; returns its new key.
    virtual int SaveDocument() = 0;
    // What the window clears once its document is saved.
    virtual void AfterSave() = 0;
    // Previews the document being composed (nothing when there is none yet).
    virtual void PrintCurrent(const QString& baseName) = 0;
    virtual void PrintSaved(const QString& key, const QString& baseName) = 0;

    void FormShow() override;
    // The date field as a date, or an invalid one.
    QDate WindowDate() const;
    // A key field's value: its integer, or null when it holds none.
    static QVariant KeyValue(const QLineEdit* edit);
    // ValidateControl on each control in turn, stopping at the first that fails.
    bool ValidateEach(const QList<QWidget*>& controls);

private:
    void buildHeader();
    QHBoxLayout* buildActions();
    void AgendaLookedUp();
    void EnableConsultationFields(bool enabled);
    void RefreshGenerated();

    Texts m_texts;
    std::unique_ptr<TfDAC> m_module;
    QTabWidget* m_pages = nullptr;
    QVBoxLayout* m_firstPage = nullptr;
    QGridLayout* m_headerLayout = nullptr;
    int m_headerRows = 0;
    QLineEdit* m_idAgenda = nullptr;
    QLineEdit* m_agendaStart = nullptr;   // hidden: the appointment's start as looked up
    QLineEdit* m_data = nullptr;
    QLineEdit* m_idProfissional = nullptr;
    QLineEdit* m_noProfissional = nullptr;
    QLineEdit* m_idPaciente = nullptr;
    QLineEdit* m_noPaciente = nullptr;
    QLineEdit* m_idConvenio = nullptr;
    QLineEdit* m_noConvenio = nullptr;
    QLineEdit* m_patientCpf = nullptr;   // hidden: looked up with the patient
    QLineEdit* m_patientRg = nullptr;
    QComboBox* m_generated = nullptr;
    QPushButton* m_viewCurrent = nullptr;
    QPushButton* m_viewGenerated = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveSigned = nullptr;
    QPushButton* m_leave = nullptr;
    int m_lastSaved = 0;
    QList<int> m_savedHere;   // keys saved by this window, for a consultation without an appointment
};
