#pragma once
// The "New File From Template" dialog of File > New > From Template: a tree of the template folder
// (of its own, filled each time the dialog opens) in which the user picks the template to begin
// with. A double click inserts nothing and nothing is dragged; the tree's context menus work as in the
// Code Library.
#include <QByteArray>
#include <QDialog>
#include <QString>

class CSolutionBarTemplateTree;
class QPushButton;
class QTreeWidgetItem;

class CNewTemplate : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kPrompt =
        "Select a template you wish to begin editing with, and Scrivora will create it for you.";

    explicit CNewTemplate(QWidget* parent = nullptr);
    ~CNewTemplate() override;

    // The chosen template's text (empty for a folder or when nothing was chosen).
    QByteArray GetTemplateText() const;
    QString GetChosenPath() const { return m_strPath; }
    CSolutionBarTemplateTree* GetTree() const { return m_pTree; }
    QPushButton* GetOkButton() const { return m_pOkButton; }

private:
    void OnSelChanging(QTreeWidgetItem* item);

    QString m_strPath;
    CSolutionBarTemplateTree* m_pTree = nullptr;
    QPushButton* m_pOkButton = nullptr;
};
