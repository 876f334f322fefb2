#pragma once
// "Modelos de Aviso": the office's subject and text of each kind of notice,
// with the placeholders they may hold, and how many days before the
// appointment the reminder goes (0: no reminder). "Salvar" stores all four.
#include "core/noticetemplates.h"
#include "forms/tfzform.h"

#include <QMap>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TfDAC;

class TfModelosAviso : public TfzForm {
    Q_OBJECT
public:
    TfModelosAviso(TfDAC& module, QWidget* parent = nullptr);

    void btnSalvarClick();
    void btnPadraoClick();

    QComboBox* cbTipo = nullptr;
    QLineEdit* edAssunto = nullptr;
    QPlainTextEdit* mmTexto = nullptr;
    QSpinBox* edDiasAntes = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnPadrao = nullptr;

private:
    void ShowKind(const QString& kind);
    void KeepShown();

    TfDAC& m_module;
    QMap<QString, NoticeTemplate> m_models;
    QString m_shown;
};
