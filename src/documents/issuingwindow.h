#pragma once
// The base of the windows that compose and save a document of one
// consultation (a prescription, an exam request): the header block (the
// appointment and its people), the item block of the derived window, an
// in-memory grid of the items included so far, a preview page rebuilt from the
// grid, the list of the documents already saved for this consultation, and a
// save that writes header and items in one unit of work.
//
// A derived window gives its texts, its own fields, how an item is read from
// and put back into them, the statements that save it and the report that
// prints it.
#include "documents/issueddocumentstore.h"
#include "documents/itemtablemodel.h"
#include "forms/tfzformbar.h"

#include <memory>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class ReportDataSet;
class TfDAC;

class IssuingWindow : public TfzFormBar {
    Q_OBJECT
public:
    struct Texts {
        QString windowName;          // "fEmitirReceita2"
        QString caption;             // "Emitir Receitas"
        int helpContext;
        QString firstPage;           // "Prescrição"
        QString previewPage;         // "Visão Prévia da Receita"
        QString generatedLabel;      // "Receitas Geradas"
        QString currentButton;       // "Visualizar Receita Corrente"
        QString generatedButton;     // "Visualizar Receita Gerada"
        QString includeButton;       // "Incluir Medicamento"
        QString itemKeyField;        // "ID_MEDICAMENTO"
        QString duplicateMessage;    // "Medicamento %1 já está na lista!"
        QString emptyGridMessage;    // said when "Salvar" finds no item
        QString dataSetName;         // "DSReceita": the saved documents
        QString keyColumn;           // "ID_RECEITA"
        QString basePrefix;          // "Receita_"
    };

    IssuingWindow(const Texts& texts, const QStringList& itemFields, const QList<ItemColumn>& visibleColumns,
                  QWidget* parent = nullptr);
    ~IssuingWindow() override;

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
    QPushButton* btnIncluir() const { return m_include; }
    QPushButton* btnLimparDados() const { return m_clearFields; }
    QPushButton* btnLimparGrade() const { return m_clearGrid; }
    QPushButton* btnVisualizarCorrente() const { return m_viewCurrent; }
    QPushButton* btnVisualizarGerada() const { return m_viewGenerated; }
    QPushButton* btnSalvar() const { return m_save; }
    QPushButton* btnSair() const { return m_leave; }
    QTableView* itemGrid() const { return m_grid; }
    ItemTableModel& items() { return *m_items; }
    const ItemTableModel& items() const { return *m_items; }
    QTabWidget* pages() const { return m_pages; }
    QPlainTextEdit* previewText() const { return m_preview; }
    // The key of the last document saved by this window, 0 before any.
    int LastSavedKey() const { return m_lastSaved; }

public slots:
    void btnIncluirClick();
    void btnLimparDadosClick();
    void btnLimparGradeClick();
    void btnSalvarClick();
    void btnVisualizarCorrenteClick();
    void btnVisualizarGeradaClick();
    // Takes the row back into the item fields, to be changed and included again.
    void GridDoubleClick(int row);

protected:
    TfDAC& module() { return *m_module; }
    // A labelled row of the header block: "label" then the controls, left to right.
    void addHeaderRow(const QString& label, const QList<QWidget*>& controls);
    // The item block, for the derived window's fields.
    QGridLayout* itemLayout() const { return m_itemLayout; }

    // Where the focus goes once the appointment fixes the header, and after a save.
    virtual QWidget* HeaderFocus() const = 0;
    virtual QWidget* AfterSaveFocus() const = 0;
    virtual QLineEdit* ItemKeyEdit() const = 0;
    // Checks before an item is included (message shown, field focused on failure).
    virtual bool CheckInclude() = 0;
    virtual QVariantMap ItemFromFields() const = 0;
    virtual void ItemToFields(const QVariantMap& row) = 0;
    virtual void ClearItemFields();
    // The header copy every row carries (TIPO, DATA, VALIDADE, the keys), as the window shows it.
    virtual QVariantMap HeaderValues() const = 0;
    virtual QStringList PreviewLines(const QVariantMap& row) const = 0;
    // Checks of the header before saving.
    virtual bool CheckSave() = 0;
    virtual IssuedDocumentStatements SaveStatements() const = 0;
    virtual IssuedDocument DocumentToSave() const = 0;
    // Prints through the binding module: rows (the grid) or nullptr (the saved document `key`).
    virtual void PrintDocument(const ReportDataSet* rows, const QString& key, const QString& baseName) = 0;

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
    void ShowPreviewPage(int page);
    void SyncHeaderIntoRows();

    Texts m_texts;
    std::unique_ptr<TfDAC> m_module;
    ItemTableModel* m_items;
    QTabWidget* m_pages = nullptr;
    QGridLayout* m_headerLayout = nullptr;
    QGridLayout* m_itemLayout = nullptr;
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
    QComboBox* m_generated = nullptr;
    QPushButton* m_include = nullptr;
    QPushButton* m_clearFields = nullptr;
    QPushButton* m_clearGrid = nullptr;
    QPushButton* m_viewCurrent = nullptr;
    QPushButton* m_viewGenerated = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_leave = nullptr;
    QTableView* m_grid = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QWidget* m_itemPanel = nullptr;
    int m_lastSaved = 0;
    QList<int> m_savedHere;   // keys saved by this window, for a consultation without an appointment
};
