#pragma once
// The list half shared by register and search windows: a query with a grid,
// a search box that narrows the list column by column, sorting by a click on
// a column title, and two pages (the list and the record or detail).
#include "forms/tfzformbar.h"

#include "data/dataset.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TbzDBGrid;

class TfzBrowseForm : public TfzFormBar {
    Q_OBJECT
public:
    // One tool-bar command: hint, caption, shortcut key, image index, object name.
    struct CommandText {
        const char* hint;
        const char* caption;
        Qt::Key key;
        int image;
        const char* name;
    };

    TfzBrowseForm(const QString& windowName, const QString& listCaption, const QString& detailCaption,
                  QWidget* parent = nullptr);

    QStringList ColumnsTitles;
    QString prvFieldName;
    int prvFieldIndex = -1;
    int prvFieldWidth = 0;
    QString prvOrigin;
    QString OrderByText;
    QString ColumnFilterText;

    ::DataSet* DataSet = nullptr;
    QString QueryText;
    QString FilterText;
    QString OrderText;
    QString EmptyQueryText;
    int LastKey = 41;
    bool NoActivate = false;

    virtual void RefreshQuery();
    virtual void OpenEmptyQuery();
    virtual bool CheckSearchText();

    // Connects the grid (and the record page) to the query.
    virtual void connectDataSet(::DataSet* dataSet);

    TbzDBGrid* grid() const { return m_grid; }
    QLineEdit* searchBox() const { return m_search; }
    QLabel* searchColumnLabel() const { return m_searchLabel; }
    QTabWidget* pages() const { return m_pages; }
    QWidget* listPage() const { return m_listPage; }
    QWidget* detailPage() const { return m_detailPage; }
    QVBoxLayout* detailLayout() const { return m_detailLayout; }
    QWidget* navigationStrip() const { return m_navigation; }
    QWidget* columnFilterStrip() const { return m_columnFilterStrip; }
    QWidget* filterPanel() const { return m_filterPanel; }
    QWidget* actionsStrip() const { return m_actionsStrip; }
    QWidget* upperStrip() const { return m_upperStrip; }
    QToolBar* bottomToolBar() const { return m_bottomBar; }

    // Makes a grid column the search column (nothing for a column tagged -1
    // or a memo field) and empties the search box.
    void ChooseSearchColumn(int column, bool focusSearch = false);
    // Enter in the search box, or leaving it: runs the search.
    void RunSearch();
    // The refresh command's own part: forget the search, then re-query.
    void ClearSearch();
    // A grid cell dropped on the search box: its column becomes the search
    // column and its text waits in the focused box for Enter.
    void DropGridCell(int column, const QString& text);

protected:
    // What the report and spreadsheet commands say until a window offers its own.
    static void ShowNoReport();
    static void ShowNoSheet();

    // Adds a command to the tool bar, the window's menu and the window's own shortcuts.
    QAction* AddCommand(const CommandText& text, QMenu* menu);
    // Moves the close button to the end of the tool bar and adds "Sair" (Alt+F4) to the menu.
    void AddCloseCommands(QMenu* menu);

    void FormShow() override;
    void FormDeactivate() override { NoActivate = true; }
    virtual void GridTitleClick(int column);
    virtual void CurrentRecordChanged() {}
    void hideEmptyParts();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_navigation;
    QLineEdit* m_search;
    QLabel* m_searchLabel;
    QTabWidget* m_pages;
    QWidget* m_listPage;
    QWidget* m_detailPage;
    QVBoxLayout* m_detailLayout;
    QWidget* m_columnFilterStrip;
    QWidget* m_filterPanel;
    QTabWidget* m_filterTabs;
    QWidget* m_actionsStrip;
    QWidget* m_upperStrip;
    QToolBar* m_bottomBar;
    TbzDBGrid* m_grid;
    bool m_searching = false;
    QString m_refusedSearch;   // column and text of the last refused search
};
