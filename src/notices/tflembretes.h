#pragma once
// "Lembretes": the appointment notices of a period — sent, failed with the
// server's reason, pending — with "Enviar novamente" for a failed one, the
// account the program sends them through while it is open, and the office's
// texts ("Modelos de Aviso...").
#include "forms/tfzform.h"
#include "notices/noticelist.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TfDAC;
class NoticeWorker;

class TfLembretes : public TfzForm {
    Q_OBJECT
public:
    explicit TfLembretes(QWidget* parent = nullptr);
    ~TfLembretes() override;

    void Atualizar();
    void btnEnviarNovamenteClick();
    void btnEnvioClick();
    void btnModelosClick();

    QDateEdit* edDe = nullptr;
    QDateEdit* edAte = nullptr;
    QComboBox* cbSituacao = nullptr;
    QTableWidget* grdAvisos = nullptr;
    QPushButton* btnAtualizar = nullptr;
    QPushButton* btnEnviarNovamente = nullptr;
    QComboBox* cbConta = nullptr;
    QLineEdit* edSenha = nullptr;
    QPushButton* btnEnvio = nullptr;
    QPushButton* btnModelos = nullptr;
    QLabel* lbEnvio = nullptr;

    const QList<NoticeListRow>& rows() const { return m_rows; }

private:
    NoticeWorker* Worker();
    void ShowSendingState(const QString& text = {});

    std::unique_ptr<TfDAC> m_module;
    QList<NoticeListRow> m_rows;
};
