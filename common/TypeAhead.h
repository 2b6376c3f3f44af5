#pragma once
// Type-ahead completion for an editable combo box: after a key other than Delete or Backspace, the
// typed text is completed from the first list entry that begins with it, ignoring case, and the
// proposed tail is selected so that the next key replaces it.
#include <QObject>

class QComboBox;

class CTypeAhead : public QObject {
    Q_OBJECT

public:
    // Attaches to the box's edit field; the box owns this object.
    explicit CTypeAhead(QComboBox* box);

    bool IsArmed() const { return m_armed; }

    // The entry that completes typed: entries 1 to the end first, entry 0 last; -1 for none.
    static int FindCompletion(const QComboBox& box, const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTextEdited(const QString& typed);

    QComboBox* m_box;
    bool m_armed = false;
};
