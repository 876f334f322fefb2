#pragma once
// The program's side of signing: the passphrase dialog and the message boxes
// through which the signing steps ask and refuse.
#include "signing/documentsigning.h"

#include <QDialog>

class QLineEdit;

// Asks the passphrase of a certificate file, masked. The typed text is taken
// out once and the field emptied, so the dialog keeps no copy.
class TfSenhaCertificado : public QDialog {
    Q_OBJECT
public:
    TfSenhaCertificado(const QString& certificatePath, bool replaced, QWidget* parent = nullptr);

    QLineEdit* edSenha() const { return m_passphrase; }
    // The typed passphrase (UTF-8); the field is emptied.
    QByteArray TakePassphrase();

private:
    QLineEdit* m_passphrase;
};

class DialogSigningPrompter : public SigningPrompter {
public:
    explicit DialogSigningPrompter(QWidget* parent) : m_parent(parent) {}

    bool askPassphrase(const QString& certificatePath, bool replaced, QByteArray* passphrase) override;
    bool confirmHolder(const QString& holderName, const QString& holderCpf, const QDateTime& validUntil) override;
    bool acceptOtherCpf(const QString& holderCpf, const QString& professionalCpf) override;
    void refuse(const QString& message) override;

private:
    QWidget* m_parent;
};
