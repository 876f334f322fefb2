#pragma once
// The professional's A1 certificate file on this workstation: its path, a
// button to choose the .pfx/.p12 and one to forget it. The path is kept in the
// workstation's settings at once, apart from the register's own record.
#include <QGroupBox>

class QLineEdit;
class QPushButton;

class CertificateFileBox : public QGroupBox {
    Q_OBJECT
public:
    explicit CertificateFileBox(QWidget* parent = nullptr);

    // The professional shown (empty: a record not saved yet).
    void ShowFor(const QString& idProfissional);
    // Keeps the file for the professional shown; a message when there is none or it cannot be kept.
    bool SetFile(const QString& path);

    QLineEdit* edArquivo() const { return m_path; }
    QPushButton* btnSelecionar() const { return m_choose; }
    QPushButton* btnRemover() const { return m_remove; }

public slots:
    void btnSelecionarClick();
    void btnRemoverClick();

private:
    QString m_idProfissional;
    QLineEdit* m_path;
    QPushButton* m_choose;
    QPushButton* m_remove;
};
