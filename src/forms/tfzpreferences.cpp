/*
 * Builds the preferences dialog and reads and writes the stored settings. Each time the window is
 * shown, LoadPreferences fills the controls from the uz_Get* readers and keeps the stored position
 * and report-date values. "Padrão" puts defaults into the controls only. "Aplicar" writes every
 * key to the preferences file and then points the program's work and backup folders at the boxes.
 * The folder and colour choosers are static replaceable function objects that the dialogs use.
 */
#include "forms/tfzpreferences.h"

#include "core/appglobals.h"
#include "core/fileoperations.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "forms/windowscolor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString DefaultEditFont = QStringLiteral("MS Sans Serif");
constexpr qint64 InfoTipBackground = -16777192;

// A value's place in these lists is the button id given in build(), so the lists and ids must stay
// in the same order.
const QStringList PositionValues = {QStringLiteral("Top"), QStringLiteral("LeftTop"), QStringLiteral("NoPosition")};
const QStringList ReportDateValues = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};

QRadioButton* Radio(const char* name, const QString& caption, QButtonGroup* group, int id, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    group->addButton(button, id);
    return button;
}

// Checks the button of the value; none when the value matches no option.
void SelectValue(QButtonGroup* group, const QStringList& values, const QString& value)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is off while every
    // button is cleared.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
    const int index = values.indexOf(value);
    if (index >= 0)
        group->button(index)->setChecked(true);
}

QString SelectedValue(const QButtonGroup* group, const QStringList& values, const QString& unchanged)
{
    const int id = group->checkedId();
    // checkedId() is -1 when no button is checked, for instance after loading a value that no
    // option matches. In that case the value that was read is written back unchanged.
    return id >= 0 && id < values.size() ? values[id] : unchanged;
}

qint64 WindowsValueOf(const QColor& colour)
{
    // Red goes in the low byte, green in the next and blue in the third. For example, RGB(0x10,
    // 0x20, 0x30) gives 0x302010.
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

} // namespace

TfzPreferences::FolderChooser& TfzPreferences::ChooseFolder()
{
    // Returned by reference, so a caller can assign a different chooser, and every later folder
    // choice in this dialog uses it. An empty result is treated as cancelled.
    static FolderChooser chooser = [](QWidget* parent, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(parent, title, start);
    };
    return chooser;
}

TfzPreferences::ColorChooser& TfzPreferences::ChooseColor()
{
    // QColorDialog returns an invalid colour on cancel; chooseColor() then keeps the current
    // value.
    static ColorChooser chooser = [](QWidget* parent, const QColor& start) {
        return QColorDialog::getColor(start, parent, QStringLiteral("Cor"));
    };
    return chooser;
}

TfzPreferences::TfzPreferences(QWidget* parent) : TfzPreferences(QStringLiteral("fzPreferences"), parent) {}

TfzPreferences::TfzPreferences(const QString& windowName, QWidget* parent) : TfzForm(windowName, parent)
{
    setWindowTitle(QStringLiteral("Preferências"));
    // Title and close button only, at a fixed size; there is no maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    HelpContext = 300;
    build();
}

TfzPreferences::~TfzPreferences() = default;

void TfzPreferences::build()
{
    auto* layout = new QVBoxLayout(this);
    pcPreferences = new QTabWidget(this);
    pcPreferences->setObjectName(QStringLiteral("pcPreferences"));
    layout->addWidget(pcPreferences);

    tsInterface = new QWidget(pcPreferences);
    tsInterface->setObjectName(QStringLiteral("tsInterface"));
    auto* grid = new QGridLayout(tsInterface);

    auto* windows = new QGroupBox(QStringLiteral("Janelas "), tsInterface);
    auto* windowsLayout = new QVBoxLayout(windows);
    m_positions = new QButtonGroup(this);
    rbTop = Radio("rbTop", QStringLiteral("Posicionar no topo"), m_positions, 0, windows);
    rbLeftTop = Radio("rbLeftTop", QStringLiteral("Posicionar no topo, à esquerda"), m_positions, 1, windows);
    rbNoPosition = Radio("rbNoPosition", QStringLiteral("Manter posição"), m_positions, 2, windows);
    for (QWidget* w : {static_cast<QWidget*>(rbTop), static_cast<QWidget*>(rbLeftTop), static_cast<QWidget*>(rbNoPosition)})
        windowsLayout->addWidget(w);

    auto* reports = new QGroupBox(QStringLiteral("Relatórios "), tsInterface);
    auto* reportsLayout = new QVBoxLayout(reports);
    m_reportDates = new QButtonGroup(this);
    rbSemData = Radio("rbSemData", QStringLiteral("Não utilizar data de emissão"), m_reportDates, 0, reports);
    rbDataSistema = Radio("rbDataSistema", QStringLiteral("Utilizar data do sistema"), m_reportDates, 1, reports);
    rbSolicitarData = Radio("rbSolicitarData", QStringLiteral("Solicitar data de emissão"), m_reportDates, 2, reports);
    for (QWidget* w : {static_cast<QWidget*>(rbSemData), static_cast<QWidget*>(rbDataSistema),
                       static_cast<QWidget*>(rbSolicitarData)})
        reportsLayout->addWidget(w);

    auto* folders = new QGroupBox(QStringLiteral("Pastas "), tsInterface);
    auto* foldersLayout = new QFormLayout(folders);
    foldersLayout->addRow(QStringLiteral("Trabalho"), folderRow(edWorkFolder, QStringLiteral("edWorkFolder")));
    foldersLayout->addRow(QStringLiteral("Backup"), folderRow(edBackupFolder, QStringLiteral("edBackupFolder")));
    foldersLayout->addRow(QStringLiteral("Download"), folderRow(edDownloadFolder, QStringLiteral("edDownloadFolder")));

    auto* fields = new QGroupBox(QStringLiteral("Campos obrigatórios"), tsInterface);
    auto* fieldsLayout = new QFormLayout(fields);
    btnEditColor = new QPushButton(fields);
    btnEditColor->setObjectName(QStringLiteral("btnEditColor"));
    // With auto-default off for every push button, Enter pressed in an edit or combo does not
    // click any of them.
    btnEditColor->setAutoDefault(false);
    btnEditColor->setMinimumWidth(120);
    connect(btnEditColor, &QPushButton::clicked, this, &TfzPreferences::chooseColor);
    cbEditFont = new QComboBox(fields);
    cbEditFont->setObjectName(QStringLiteral("cbEditFont"));
    cbEditFont->addItems(QFontDatabase::families());
    fieldsLayout->addRow(QStringLiteral("Cor"), btnEditColor);
    fieldsLayout->addRow(QStringLiteral("Fonte"), cbEditFont);

    auto* editing = new QGroupBox(QStringLiteral("Controle de Edição"), tsInterface);
    auto* editingLayout = new QVBoxLayout(editing);
    cbHotTrack = new QCheckBox(QStringLiteral("Habilitar moldura"), editing);
    cbHotTrack->setObjectName(QStringLiteral("cbHotTrack"));
    editingLayout->addWidget(cbHotTrack);

    grid->addWidget(windows, 0, 0);
    grid->addWidget(reports, 0, 1);
    grid->addWidget(folders, 1, 0, 1, 2);
    grid->addWidget(fields, 2, 0);
    grid->addWidget(editing, 2, 1);
    grid->setRowStretch(3, 1);
    pcPreferences->addTab(tsInterface, QStringLiteral("Interface"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnPadrao = new QPushButton(QStringLiteral("Padrão"), this);
    btnPadrao->setObjectName(QStringLiteral("btnPadrao"));
    btnAplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    btnAplicar->setObjectName(QStringLiteral("btnAplicar"));
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    // Padrão, Aplicar and Sair share these settings and sit to the right of a stretch.
    for (QPushButton* button : {btnPadrao, btnAplicar, btnSair}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(btnPadrao, &QPushButton::clicked, this, &TfzPreferences::btnPadraoClick);
    connect(btnAplicar, &QPushButton::clicked, this, [this] { btnAplicarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    resize(560, 430);
}

// The member pointer is passed by reference and set here, so edWorkFolder and the other folder
// edits exist once build() returns.
QWidget* TfzPreferences::folderRow(QLineEdit*& edit, const QString& name)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    edit->setObjectName(name);
    auto* choose = new QToolButton(row);
    // The button name swaps the "ed" prefix for "btn": "edWorkFolder" gives "btnWorkFolder".
    choose->setObjectName(QStringLiteral("btn") + name.mid(2));
    choose->setText(QStringLiteral("..."));
    choose->setToolTip(QStringLiteral("Selecione a pasta"));
    layout->addWidget(edit, 1);
    layout->addWidget(choose);
    // The lambda captures a copy of the pointer, not the reference parameter, which is out of
    // scope by the time the button is clicked.
    QLineEdit* target = edit;
    connect(choose, &QToolButton::clicked, this, [this, target] {
        const QString folder = ChooseFolder()(this, QStringLiteral("Selecione a pasta"), target->text());
        // A cancelled chooser leaves the box as it was.
        if (!folder.isEmpty())
            target->setText(WithBackslash(QDir::toNativeSeparators(folder)));
    });
    return row;
}

void TfzPreferences::FormShow()
{
    // The base show steps run first. Reloading on every show drops edits from an earlier visit
    // that were never applied.
    TfzForm::FormShow();
    LoadPreferences();
}

void TfzPreferences::LoadPreferences()
{
    pcPreferences->setCurrentWidget(tsInterface);
    // The values as read are kept so that btnAplicarClick can write them back when no radio button
    // matches them.
    m_readPosition = uz_GetWindowPosition();
    m_readReportDate = uz_GetReportDate();
    SelectValue(m_positions, PositionValues, m_readPosition);
    SelectValue(m_reportDates, ReportDateValues, m_readReportDate);
    edWorkFolder->setText(uz_GetWorkFolder());
    edBackupFolder->setText(uz_GetBackupFolder());
    edDownloadFolder->setText(uz_GetDownloadFolder());
    // The stored colour is text. A value that is not a number, once trimmed, reads as 0.
    SetEditColorValue(uz_GetEditColor().trimmed().toLongLong());
    selectFont(uz_GetEditFont());
    // Only the exact text "1" turns hot tracking on; any other stored value leaves it off.
    cbHotTrack->setChecked(uz_GetHotTrack() == u"1");
}

void TfzPreferences::SetEditColorValue(qint64 value)
{
    // The numeric value is what Aplicar writes. The button shows that colour with upper-case hex
    // text, in a text colour picked to be readable on it.
    m_editColorValue = value;
    const QColor colour = ColorFromWindowsValue(value);
    btnEditColor->setText(colour.name(QColor::HexRgb).toUpper());
    btnEditColor->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                                    .arg(colour.name(), ReadableTextOn(colour).name()));
}

void TfzPreferences::chooseColor()
{
    const QColor chosen = ChooseColor()(this, ColorFromWindowsValue(m_editColorValue));
    if (chosen.isValid())
        SetEditColorValue(WindowsValueOf(chosen));
}

void TfzPreferences::selectFont(const QString& name)
{
    int index = cbEditFont->findText(name);
    // A stored font missing from this machine's list is inserted at the top and selected, so
    // Aplicar writes it back unchanged.
    if (index < 0) {
        // A font this machine lacks is still the stored choice.
        cbEditFont->insertItem(0, name);
        index = 0;
    }
    cbEditFont->setCurrentIndex(index);
}

void TfzPreferences::btnPadraoClick()
{
    QWidget* tab = pcPreferences->currentWidget();
    // On any tab other than Interface, defaults go to DefaultsOfTab, which is empty here.
    if (tab != tsInterface) {
        DefaultsOfTab(tab);
        return;
    }
    rbLeftTop->setChecked(true);
    rbDataSistema->setChecked(true);
    // Only the boxes change here; the program's folders follow when the values are applied.
    edWorkFolder->setText(AppFolder + QStringLiteral("Work/"));
    edBackupFolder->setText(AppFolder + QStringLiteral("Backup/"));
    edDownloadFolder->setText(AppFolder + QStringLiteral("Temp/"));
    SetEditColorValue(InfoTipBackground);
    selectFont(DefaultEditFont);
    cbHotTrack->setChecked(true);
}

void TfzPreferences::DefaultsOfTab(QWidget*) {}

bool TfzPreferences::Write(const QString& section, const QString& key, const QString& value)
{
    // Every key goes to the same preferences file; the section is chosen by the caller.
    return IniWriteString(UxPreferencesPath(), section, key, value);
}

bool TfzPreferences::btnAplicarClick()
{
    const QList<QPair<const char*, QString>> values = {
        {"Window Position", SelectedValue(m_positions, PositionValues, m_readPosition)},
        {"Report Date", SelectedValue(m_reportDates, ReportDateValues, m_readReportDate)},
        {"Work Folder", edWorkFolder->text()},
        {"Backup Folder", edBackupFolder->text()},
        {"Download Folder", edDownloadFolder->text()},
        {"Edit Color", QString::number(m_editColorValue)},
        {"Edit Font", cbEditFont->currentText()},
        {"Hot Track", cbHotTrack->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
    };
    for (const auto& [key, value] : values) {
        // Keys are written in list order. On the first failure an error shows and nothing more is
        // written, so earlier keys stay written and the global folders are not updated.
        if (!Write(Section, QLatin1String(key), value)) {
            ShowError(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(UxPreferencesPath()));
            return false;
        }
    }
    // The program's work and backup folders follow the applied values.
    if (!edWorkFolder->text().trimmed().isEmpty())
        WorkFolder = WithBackslash(edWorkFolder->text());
    if (!edBackupFolder->text().trimmed().isEmpty())
        BackupFolder = WithBackslash(edBackupFolder->text());
    return true;
}
