#include "panes/FindInFilesResults.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <utility>

namespace {
constexpr int kMatchDataRole = Qt::UserRole;

// A list row shows one line: the line end that the engine keeps with a text is not shown.
QString RowText(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u'\n' || text[end - 1] == u'\r')) --end;
    return text.left(end);
}
void SetItemData(QListWidgetItem& rowItem, const QString& path, std::uint32_t line, std::uint32_t column) {
    rowItem.setData(kMatchDataRole, QVariant::fromValue(FindResultData{column, line, path}));
}
}  // namespace

CFindInFilesResults::CFindInFilesResults(QWidget* parent) : QListWidget(parent) {
    setAccessibleName(QStringLiteral("Find Results"));
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The list never shows a horizontal scroll bar.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void CFindInFilesResults::AddLine(const QString& text) {
    AppendRow(new QListWidgetItem(RowText(text)));
}

void CFindInFilesResults::AddMatch(const QString& path, const QString& lineText, std::uint32_t line,
                                   std::uint32_t column) {
    // One pass, so a "%" in the path or the line stays as it is.
    auto* rowItem = new QListWidgetItem(
        RowText(QStringLiteral("%1 (%2): %3").arg(path, QString::number(line), lineText)));
    // The data goes in before the row joins the list: a change to a listed row costs a search of the list.
    SetItemData(*rowItem, path, line, column);
    AppendRow(rowItem);
}

void CFindInFilesResults::SetMatchData(int row, const QString& path, std::uint32_t line,
                                       std::uint32_t column) {
    QListWidgetItem* rowItem = item(row);
    if (!rowItem) return;
    rowItem->setData(kMatchDataRole, QVariant::fromValue(FindResultData{column, line, path}));
}

bool CFindInFilesResults::GetMatchData(int row, FindResultData& data) const {
    const QListWidgetItem* rowItem = item(row);
    if (!rowItem) return false;
    const QVariant value = rowItem->data(kMatchDataRole);
    if (!value.canConvert<FindResultData>()) return false;
    data = value.value<FindResultData>();
    return true;
}

void CFindInFilesResults::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    const QListWidgetItem* hit = itemAt(event->position().toPoint());
    FindResultData data;
    if (!hit || !GetMatchData(row(hit), data)) return;
    emit openMatch(data.szPath, data.nLine, data.nColumn);
}

void CFindInFilesResults::AppendRow(QListWidgetItem* rowItem) {
    addItem(rowItem);
    // Scrolling lays the list out; once for the rows added before the next paint keeps it linear.
    if (std::exchange(m_bScrollPending, true)) return;
    QMetaObject::invokeMethod(this, &CFindInFilesResults::ScrollToNewestRow, Qt::QueuedConnection);
}

void CFindInFilesResults::ScrollToNewestRow() {
    m_bScrollPending = false;
    if (count() > 0) scrollToItem(item(count() - 1), QAbstractItemView::PositionAtTop);
}
