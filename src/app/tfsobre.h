#pragma once
// "Sobre": a borderless window centred on the main window with the product's
// name on an indigo band and its version, copyright and comments below. Esc
// or a click anywhere closes it.
#include "forms/tfzform.h"

class QLabel;

class TfSobre : public TfzForm {
    Q_OBJECT
public:
    explicit TfSobre(QWidget* parent = nullptr);

    // "Versão 16.1.0.0 - Referência 4.0 - 04/04/2023"
    static QString VersionLine();

    QLabel* lblVersao;
    QLabel* lblCopyright;
    QLabel* lblComentarios;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
