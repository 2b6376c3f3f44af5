#pragma once
// The label editor of the explorer trees: the box in which a folder is renamed in place. It keeps
// the text only once the user has changed it, so an edit left untouched renames nothing.
#include <QLineEdit>
#include <QString>

class CTreeEditCtrl : public QLineEdit {
    Q_OBJECT
public:
    explicit CTreeEditCtrl(QWidget* parent = nullptr);

    // Forgets the text of an earlier edit; called as each edit starts.
    void Reset() { m_strText.clear(); }
    // The text the user typed during this edit; empty when unchanged.
    QString GetText() const { return m_strText; }

private:
    QString m_strText;
};
