#pragma once
// The List Explorer pane: a list of HTML tags, HTML entities or ASCII codes, chosen with the
// explorer bar's list selector. Its tables come with their own work; until then the list is empty.
#include "panes/ExplorerPane.h"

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
};
