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
    void keyReleaseEvent(QKeyEvent* event) override;
};
