#pragma once
// Base window of the documents that ask how to output them: format, dialog
// flag and copies on top, the subclass's own fields in the middle, and
// "Visualizar", "Imprimir" and "Sair" at the bottom. A TfzForm like every
// window: the listings live as tabs of the main window, the receipt window is
// a modal dialog centred on it.
#include "forms/tfzform.h"

#include <QString>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

class QLineEdit;
class TfReports;

class TfzRptForm : public TfzForm {
    Q_OBJECT
public:
    explicit TfzRptForm(const QString& windowName = QStringLiteral("fzRptForm"), QWidget* parent = nullptr);
    ~TfzRptForm() override;

    // Where subclasses put their own fields.
    QWidget* centralPanel() const { return m_central; }

    const QString& formato() const { return FFormato; }
    bool dialogar() const { return FDialogar; }
    // The copy count typed in "Cópias ao imprimir".
    int copias() const;

    QRadioButton* formatChoice(const QString& key) const;
    QCheckBox* dialogCheck() const { return m_dialog; }
    QSpinBox* copiesField() const { return m_copies; }

public slots:
    virtual void rbFRXClick();
    virtual void btnVisualizarClick();
    virtual void btnImprimirClick();
    virtual void btnSairClick();

protected:
    // The run's binding module, through which every document is produced.
    static TfReports& Reports();
    // Sizes the window to its fields; the subclass calls it once they are in
    // place, so that a tab of the main window opens around them.
    void FitToContents();
    // False, with the field's message and the focus in it, when the field
    // holds a text that is not a dd/MM/yyyy date; an empty field passes.
    bool ValidateDateField(QLineEdit* field, const QString& label);

    QString FFormato;
    bool FDialogar = false;

private:
    QList<QRadioButton*> m_formats;
    QCheckBox* m_dialog = nullptr;
    QSpinBox* m_copies = nullptr;
    QWidget* m_central = nullptr;
};
