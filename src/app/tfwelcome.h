#pragma once
// "Bem-vindo ao Quelvo 2016": a fixed white window with three large panels
// (update the version, open the manual, visit the maker's site) and the check
// box that decides whether it opens at start (Interface "Welcome").
#include "forms/tfzform.h"

#include <functional>

class QCheckBox;
class QLabel;
class GradientPanel;

class TfWelcome : public TfzForm {
    Q_OBJECT
public:
    explicit TfWelcome(QWidget* parent = nullptr);

    // Opens an address in the default browser. Tests replace it.
    static std::function<bool(const QString& url)>& OpenSite();

    void cbExibirClick();
    void pnAtualizarClick();
    void pnManualClick();
    void pnSiteClick();

    QLabel* lblVisite;
    QCheckBox* cbExibir;
    GradientPanel* pnAtualizar;
    GradientPanel* pnManual;
    GradientPanel* pnSite;

protected:
    void FormShow() override;
};
