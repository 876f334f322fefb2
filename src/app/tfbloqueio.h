#pragma once
// The lock over the program after a time without keyboard or mouse: the same
// user's password opens it again with every window as it was; "Trocar de
// usuário" lets another user log in once the first one's unsaved work is saved
// or explicitly dropped (the main window asks).
#include "forms/tfzform.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TfDAC;

class TfBloqueio : public TfzForm {
    Q_OBJECT
public:
    enum Result { Unlocked = QDialog::Accepted + 1, SwitchUser };

    explicit TfBloqueio(QWidget* parent = nullptr);
    ~TfBloqueio() override;

    QLabel* lblUsuario;
    QLineEdit* edSenha;
    QPushButton* btnDesbloquear;
    QPushButton* btnTrocarUsuario;

public slots:
    void btnDesbloquearClick();

protected:
    void FormShow() override;   // centred over the covered windows
    void reject() override;   // Esc and the title bar's close keep the lock

private:
    std::unique_ptr<TfDAC> m_dac;
};
