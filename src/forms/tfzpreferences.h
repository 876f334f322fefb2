#pragma once
// "Preferências": the interface preference holder and its window. The tab
// "Interface" shows and edits the eight keys of uxPreferences.ini [Interface];
// "Padrão" puts the active tab's defaults into its controls (nothing written,
// nothing else changed), "Aplicar" writes every value, "Sair" closes.
// Descendants add tabs of their own (TfPreferences: "Operacional").
#include "forms/interfacepreferences.h"
#include "forms/tfzform.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

class TfzPreferences : public TfzForm, public InterfacePreferences {
    Q_OBJECT
public:
    explicit TfzPreferences(QWidget* parent = nullptr);
    ~TfzPreferences() override;

    // The folder chooser titled "Selecione a pasta"; the chosen folder, or an
    // empty text when cancelled. Tests replace it.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;
    static FolderChooser& ChooseFolder();
    // The colour chooser: the chosen colour, or an invalid one when cancelled.
    using ColorChooser = std::function<QColor(QWidget* parent, const QColor& start)>;
    static ColorChooser& ChooseColor();

    // Reads the preferences into the controls (done when the window is shown).
    virtual void LoadPreferences();
    void btnPadraoClick();
    // False (after a message) when uxPreferences.ini cannot be written.
    virtual bool btnAplicarClick();

    qint64 EditColorValue() const { return m_editColorValue; }
    void SetEditColorValue(qint64 value);

    QTabWidget* pcPreferences;
    QWidget* tsInterface;
    QRadioButton* rbTop;
    QRadioButton* rbLeftTop;
    QRadioButton* rbNoPosition;
    QRadioButton* rbSemData;
    QRadioButton* rbDataSistema;
    QRadioButton* rbSolicitarData;
    QLineEdit* edWorkFolder;
    QLineEdit* edBackupFolder;
    QLineEdit* edDownloadFolder;
    QPushButton* btnEditColor;
    QComboBox* cbEditFont;
    QCheckBox* cbHotTrack;
    QPushButton* btnPadrao;
    QPushButton* btnAplicar;
    QPushButton* btnSair;

protected:
    TfzPreferences(const QString& windowName, QWidget* parent);
    void FormShow() override;
    // The defaults of a tab of a descendant; the Interface tab is handled here.
    virtual void DefaultsOfTab(QWidget* tab);
    // Writes one key; false when the file cannot be written.
    static bool Write(const QString& section, const QString& key, const QString& value);

private:
    void build();
    QWidget* folderRow(QLineEdit*& edit, const QString& name);
    void chooseColor();
    void selectFont(const QString& name);

    QButtonGroup* m_positions;
    QButtonGroup* m_reportDates;
    QString m_readPosition;     // values read at opening: kept for a group without selection
    QString m_readReportDate;
    qint64 m_editColorValue = -16777192;
};
