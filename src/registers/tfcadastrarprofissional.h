#pragma once
// The professionals (the doctors and dentists whose agendas the office runs),
// each at the office's single location; "Parametrizar Profissional" opens the
// working hours of the professional shown.
#include "registers/personregister.h"

#include <functional>

class CertificateFileBox;
class QDialog;
class QPushButton;

class TfCadastrarProfissional : public PersonRegister {
    Q_OBJECT
public:
    explicit TfCadastrarProfissional(QWidget* parent = nullptr);

    // Makes the working-hours window of the given professional, owned by the register;
    // the program sets it where the agenda windows are linked in (the agenda library
    // sits above this one). Without it the button does nothing.
    using WorkingHoursFactory =
        std::function<QDialog*(QWidget* owner, const QString& idProfissional, const QString& nome)>;
    static inline WorkingHoursFactory WorkingHoursWindow;

    QPushButton* workingHoursButton() const { return m_workingHours; }
    // The record's own fields (built when first asked for).
    QLineEdit* locationEdit() { EnsureRecordPage(); return m_location; }
    QGroupBox* professionalGroup() { EnsureRecordPage(); return m_professional; }
    QGroupBox* documentsGroup() { EnsureRecordPage(); return m_documents; }
    CertificateFileBox* certificateBox() { EnsureRecordPage(); return m_certificate; }

public slots:
    // The working hours of the current row, in a modal window; nothing without a row.
    void btnParametrizarClick();

protected:
    void BuildRecordPage() override;
    void IncludeDefaults() override;
    void CurrentRecordChanged() override;

private:
    QPushButton* m_workingHours;
    QLineEdit* m_location = nullptr;
    QGroupBox* m_professional = nullptr;
    QGroupBox* m_documents = nullptr;
    CertificateFileBox* m_certificate = nullptr;
};
