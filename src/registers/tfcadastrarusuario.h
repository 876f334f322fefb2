#pragma once
// The users of the program: a profile each, a password kept as a salted hash, and
// for a professional the professional's number (which names the user and makes
// the profile "Profissional"). The seed users 1 to 4 cannot be deleted. The
// manager frees here a user held after too many wrong passwords.
#include "registers/catalogueregister.h"

class IdLookup;
class QComboBox;
class QPushButton;

class TfCadastrarUsuario : public CatalogueRegister {
    Q_OBJECT
public:
    explicit TfCadastrarUsuario(QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* passwordEdit() const { return m_password; }
    QComboBox* profileBox() const { return m_profile; }
    QComboBox* stateBox() const { return m_state; }
    QLineEdit* professionalEdit() const { return m_professional; }
    IdLookup* professionalLookup() const { return m_professionalLookup; }
    QPushButton* unblockButton() const { return m_unblock; }

    void SetBrowseState() override;
    void SetEditState() override;

public slots:
    void btnSalvarClick() override;
    void btnLiberarTentativasClick();

protected:
    QString DeleteRefusal() const override;

private:
    // Leaving "ID Profissional": a professional names the user and sets the profile.
    void ProfessionalLookedUp(bool found);

    QLineEdit* m_name;
    QLineEdit* m_password;
    QComboBox* m_profile;
    QComboBox* m_state;
    QLineEdit* m_professional;
    IdLookup* m_professionalLookup;
    QPushButton* m_unblock;
};
