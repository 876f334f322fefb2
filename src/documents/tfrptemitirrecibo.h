#pragma once
// "Emitir Recibos": shows one consultation and produces its receipt, with the
// fee written out in words, in the chosen output format. Opened modally from
// the receipt list and from the consultation desk.
#include "documents/tfzrptform.h"

#include <functional>
#include <memory>

class QLineEdit;
class TfDAC;

// What the opener hands over.
struct ReceiptConsultation {
    QString idAgenda;
    QString idProfissional;
    QString noProfissional;
    QString idPaciente;
    QString noPaciente;
    double valor = 0;
};

class TfRptEmitirRecibo : public TfzRptForm {
    Q_OBJECT
public:
    explicit TfRptEmitirRecibo(QWidget* parent = nullptr);
    ~TfRptEmitirRecibo() override;

    void Fill(const ReceiptConsultation& consultation);

    // Creates the window, fills it, shows it modally and releases it.
    static void Open(const ReceiptConsultation& consultation, QWidget* owner = nullptr);
    // How Open shows the window; exec() unless a test replaces it.
    static std::function<void(TfRptEmitirRecibo&)>& ShowModal();

    QLineEdit* edIdAgenda() const { return m_idAgenda; }
    QLineEdit* edIdProfissional() const { return m_idProfissional; }
    QLineEdit* edNoProfissional() const { return m_noProfissional; }
    QLineEdit* edIdPaciente() const { return m_idPaciente; }
    QLineEdit* edNoPaciente() const { return m_noPaciente; }
    QLineEdit* edValor() const { return m_valor; }

    void btnVisualizarClick() override;
    void btnImprimirClick() override;

private:
    void Produce(int copies);

    std::unique_ptr<TfDAC> m_module;
    QLineEdit* m_idAgenda;
    QLineEdit* m_idProfissional;
    QLineEdit* m_noProfissional;
    QLineEdit* m_idPaciente;
    QLineEdit* m_noPaciente;
    QLineEdit* m_valor;
};
