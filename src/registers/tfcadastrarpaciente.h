#pragma once
// The patients: identification, address, contact, documents, the insurance
// plan (chosen through its ID edit; a new patient starts with plan 1, the
// private one) and free notes.
#include "registers/personregister.h"

class IdLookup;
class QCheckBox;
class QPlainTextEdit;
class QTimer;

class TfCadastrarPaciente : public PersonRegister {
    Q_OBJECT
public:
    explicit TfCadastrarPaciente(QWidget* parent = nullptr);
    ~TfCadastrarPaciente() override;

    // The record's own fields (built when first asked for).
    QLineEdit* planEdit() { EnsureRecordPage(); return m_plan; }
    QLineEdit* planNameEdit() { EnsureRecordPage(); return m_planName; }
    IdLookup* planLookup() { EnsureRecordPage(); return m_planLookup; }
    QPlainTextEdit* notesEdit() { EnsureRecordPage(); return m_notes; }
    QCheckBox* noNoticesBox() { EnsureRecordPage(); return m_noNotices; }

protected:
    void BuildRecordPage() override;
    void IncludeDefaults() override;
    // The patient whose record stays on screen is recorded in the trail, once per
    // stay: a moment after the row became current (rows passed over on the way
    // are not), or when the window goes first. The list never waits for it.
    void CurrentRecordChanged() override;

private:
    QLineEdit* m_plan = nullptr;
    QLineEdit* m_planName = nullptr;
    IdLookup* m_planLookup = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QCheckBox* m_noNotices = nullptr;
    QString m_recordedPatient;
    QString m_shownPatient;
    QTimer* m_openedTimer = nullptr;

    void RecordShownPatient();
};
