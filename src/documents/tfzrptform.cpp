/*
 * Builds the common frame of the report windows: format choices, a dialog checkbox, a copies box,
 * a central panel that subclasses fill, and the Visualizar, Imprimir and Sair buttons. The base
 * click handlers only store the format key in FFormato and the dialog flag in FDialogar. Subclass
 * overrides call them first and then produce. Reports routes to the program's report module, and
 * ValidateDateField checks dd/MM/yyyy text.
 */
#include "documents/tfzrptform.h"

#include "documents/reportmodules.h"
#include "forms/fieldbinder.h"
#include "forms/focusfield.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfzRptForm::TfzRptForm(const QString& windowName, QWidget* parent) : TfzForm(windowName, parent)
{
    MainFormCenter = true;
    setWindowTitle(QStringLiteral("Impressão / Visualização"));

    auto* formatBox = new QGroupBox(QStringLiteral("Formato ao visualizar"));
    auto* formatLayout = new QHBoxLayout(formatBox);
    for (const char* key : {"frx", "pdf", "html", "xls", "rtf"}) {
        // The program's own preview is what the user sees on the screen.
        auto* choice = new QRadioButton(qstrcmp(key, "frx") == 0 ? QStringLiteral("Visualizar na tela")
                                                                 : QString::fromLatin1(key));
        // The object names rbFRX, rbPDF and so on are what formatChoice looks up and what
        // btnVisualizarClick reads the key from.
        choice->setObjectName(QStringLiteral("rb") + QString::fromLatin1(key).toUpper());
        formatLayout->addWidget(choice);
        // Every choice, not only the preview one, goes to rbFRXClick.
        connect(choice, &QRadioButton::clicked, this, &TfzRptForm::rbFRXClick);
        m_formats.append(choice);
    }
    formatLayout->addStretch(1);
    // The preview starts checked, which matches the dialog checkbox starting disabled.
    m_formats.first()->setChecked(true);
    // xls and rtf stay in the list but are hidden, so the user cannot choose them.
    formatChoice(QStringLiteral("xls"))->setVisible(false);
    formatChoice(QStringLiteral("rtf"))->setVisible(false);
    m_dialog = new QCheckBox(QStringLiteral("Exibir tela de diálogo"));
    m_dialog->setObjectName(QStringLiteral("chkDialogar"));
    m_dialog->setEnabled(false);

    m_copies = new QSpinBox;
    m_copies->setObjectName(QStringLiteral("edCopias"));
    // Copies range from 1 to 100000.
    m_copies->setRange(1, 100000);
    m_copies->setValue(1);
    auto* copiesLayout = new QVBoxLayout;
    copiesLayout->addWidget(new QLabel(QStringLiteral("Cópias ao imprimir")));
    copiesLayout->addWidget(m_copies);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(formatBox);
    left->addWidget(m_dialog);
    top->addLayout(left, 1);
    top->addLayout(copiesLayout);

    m_central = new QWidget;
    m_central->setObjectName(QStringLiteral("pnlCentral"));

    auto* preview = new QPushButton(QStringLiteral("Visualizar"));
    preview->setObjectName(QStringLiteral("btnVisualizar"));
    auto* print = new QPushButton(QStringLiteral("Imprimir"));
    print->setObjectName(QStringLiteral("btnImprimir"));
    auto* quit = new QPushButton(QStringLiteral("Sair"));
    quit->setObjectName(QStringLiteral("btnSair"));
    connect(preview, &QPushButton::clicked, this, &TfzRptForm::btnVisualizarClick);
    connect(print, &QPushButton::clicked, this, &TfzRptForm::btnImprimirClick);
    connect(quit, &QPushButton::clicked, this, &TfzRptForm::btnSairClick);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(preview);
    bottom->addWidget(print);
    bottom->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_central, 1);
    layout->addLayout(bottom);
    // A fixed-size layout makes the window follow its content; FitToContents resizes it after a
    // subclass fills the panel.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfzRptForm::~TfzRptForm() = default;

TfReports& TfzRptForm::Reports() { return ProgramReports(); }

void TfzRptForm::FitToContents()
{
    // Activating first makes adjustSize count the widgets a subclass added to the panel.
    layout()->activate();
    adjustSize();
}

bool TfzRptForm::ValidateDateField(QLineEdit* field, const QString& label)
{
    const QString text = EditText(field).trimmed();
    // Empty text passes. Anything else must parse as a real day in dd/MM/yyyy form, or the field
    // is refused and focused.
    if (text.isEmpty() || QDate::fromString(text, QStringLiteral("dd/MM/yyyy")).isValid())
        return true;
    ShowWarning(QStringLiteral("O campo \"%1\" não contém valor válido!").arg(label));
    FocusForTyping(field);
    return false;
}

QRadioButton* TfzRptForm::formatChoice(const QString& key) const
{
    for (QRadioButton* choice : m_formats) {
        // The key is compared upper-cased, so "pdf" finds rbPDF. An unknown key returns nullptr.
        if (choice->objectName() == QStringLiteral("rb") + key.toUpper())
            return choice;
    }
    return nullptr;
}

int TfzRptForm::copias() const
{
    return m_copies->value();
}

// Any format choice offers the dialog again, unchecked; the preview has none.
void TfzRptForm::rbFRXClick()
{
    // The box is unchecked on every choice and enabled unless the preview is chosen.
    m_dialog->setChecked(false);
    m_dialog->setEnabled(!formatChoice(QStringLiteral("frx"))->isChecked());
}

void TfzRptForm::btnVisualizarClick()
{
    for (QRadioButton* choice : m_formats) {
        // The checked choice's name loses its "rb" prefix, so rbHTML becomes "html".
        if (choice->isChecked())
            FFormato = choice->objectName().mid(2).toLower();   // "rbPDF": "pdf"
    }
    FDialogar = m_dialog->isChecked();
}

void TfzRptForm::btnImprimirClick()
{
    // Printing ignores the format choice but keeps the dialog flag.
    FFormato = QStringLiteral("prn");
    FDialogar = m_dialog->isChecked();
}

void TfzRptForm::btnSairClick()
{
    close();
}
