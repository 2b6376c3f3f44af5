#pragma once
// The edit field of a find box: tells its box when Enter is released.
#include <QLineEdit>

class CFindEditCtrl : public QLineEdit {
    Q_OBJECT

public:
    explicit CFindEditCtrl(QWidget* parent = nullptr) : QLineEdit(parent) {}

signals:
    void enterReleased();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Only an Enter pressed here counts: the release of the Enter that closed a message box (such
    // as "not found") lands here too and would search, and show the box, once more.
    bool m_bEnterDown = false;
};
