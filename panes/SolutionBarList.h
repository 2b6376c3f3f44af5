#pragma once
// The List Explorer pane: one of three fixed tables (HTML tags, HTML entities, character codes),
// chosen with the explorer bar's list selector. A double click inserts the row's text into the
// text view that has the focus: a tag goes around the selection, an entity or a code at the caret.
#include "panes/ExplorerPane.h"

#include <QByteArray>
#include <QListWidget>

class CSolutionBarList : public QListWidget, public CExplorerPane {
    Q_OBJECT
public:
    // The tables, as the list selector's entries carry them.
    enum Table { HtmlTags = 0, HtmlEntities = 1, AsciiCodes = 2 };

    explicit CSolutionBarList(QWidget* parent = nullptr);

    bool CreatePane(QWidget* parent) override;
    QWidget* GetPaneWindow() override { return this; }
    // Empties the list and fills it with the table.
    virtual void FillList(int table);
    // Appends a row showing the display text that inserts the insert text.
    void AddEntry(const QString& display, const QByteArray& insert);
    // Inserts the selected row's text into the focused text view; false when nothing was inserted.
    bool InsertSelected();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter inserts the selected row, as a double click does.
    void keyPressEvent(QKeyEvent* event) override;
};
