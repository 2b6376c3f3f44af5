#pragma once
// A plain editable combo box with type-ahead completion from its list.
#include <QComboBox>

class CSmartComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CSmartComboBox(QWidget* parent = nullptr);
};
