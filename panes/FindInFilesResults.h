#pragma once
// The "Find Results" list: report lines of a search and one row per hit. A hit row carries its
// FindResultData; a double click on it asks for the file to be opened at the hit.
#include <QListWidget>
#include <QMetaType>
#include <QString>
#include <cstdint>

struct FindResultData {
    // As the engine reports it: 0-based, in UTF-16 units.
    std::uint32_t nColumn = 0;
    // 1-based.
    std::uint32_t nLine = 0;
    // The whole path, however long.
    QString szPath;
};
Q_DECLARE_METATYPE(FindResultData)

class CFindInFilesResults : public QListWidget {
    Q_OBJECT

public:
    explicit CFindInFilesResults(QWidget* parent = nullptr);

    // Appends a report line as it comes; each call is one row.
    void AddLine(const QString& text);
    // Appends "path (line): text" with the hit's data.
    void AddMatch(const QString& path, const QString& lineText, std::uint32_t line, std::uint32_t column);
    void SetMatchData(int row, const QString& path, std::uint32_t line, std::uint32_t column);
    // The data of a hit row; false for a report line or a row that does not exist.
    bool GetMatchData(int row, FindResultData& data) const;

signals:
    // A hit was double-clicked.
    void openMatch(const QString& path, std::uint32_t line, std::uint32_t column);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The new row becomes the top visible row before the list is next painted.
    void AppendRow(QListWidgetItem* rowItem);
    void ScrollToNewestRow();

    bool m_bScrollPending = false;
};
