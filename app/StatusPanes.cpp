/*
 * Builds the panes of a status bar and keeps them current. Pane numbers index an array of labels;
 * the progress bar comes after them and has no entry there, so it is driven only through its own
 * method. Messages for the first pane go to the status bar's temporary message instead of its
 * label, and reading that pane looks there first. The lock-key panes are filled by asking for the
 * key state on each update.
 */
#include "app/StatusPanes.h"

#include "app/LockKeys.h"
#include "resources/StringTable.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace {

constexpr int kProgressPaneWidth = 150;
constexpr int kPanePadding = 12;

// The indicator ids of panes 1 to 5, whose strings size them.
constexpr std::array<res::UINT, 5> kSizedPanes = {res::IDS_STATUS_POSITION, res::IDS_INDICATOR_OVR,
                                                  res::IDS_INDICATOR_CAPS, res::IDS_INDICATOR_NUM,
                                                  res::IDS_INDICATOR_SCRL};

}  // namespace

CStatusPanes::CStatusPanes(QStatusBar& bar) : m_bar(bar) {
    m_panes[PaneMessage] = new QLabel(res::LoadString(res::AFX_IDS_IDLEMESSAGE), &bar);
    bar.addWidget(m_panes[PaneMessage], 1);
    for (int pane = PanePosition; pane < PaneProgress; ++pane) {
        auto* label = new QLabel(&bar);
        label->setAlignment(Qt::AlignCenter);
        // The sizing table starts at pane 1: PanePosition (1) takes entry 0 and PaneScroll (5)
        // takes entry 4. A new label pane needs an entry at the matching place.
        const QString sizing = res::LoadString(kSizedPanes[static_cast<size_t>(pane - PanePosition)]);
        // A minimum width taken from the indicator's own text keeps the pane from shrinking while
        // it is blank.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sizing) + kPanePadding);
        bar.addPermanentWidget(label);
        m_panes[static_cast<size_t>(pane)] = label;
    }
    m_wndProgress = new QProgressBar(&bar);
    m_wndProgress->setFixedWidth(kProgressPaneWidth);
    m_wndProgress->setTextVisible(false);
    m_wndProgress->setRange(0, 0);
    m_wndProgress->setValue(0);
    // The range must not stay at 0 to 0, which Qt shows as a busy indicator; 0 to 1 with value 0
    // is an empty bar.
    m_wndProgress->setRange(0, 1);
    bar.addPermanentWidget(m_wndProgress);
}

void CStatusPanes::SetText(int pane, const QString& text) {
    if (pane < 0 || pane >= PaneProgress) return;
    if (pane == PaneMessage) {
        // Shown over the pane's "Ready", which comes back when the message ends.
        m_bar.showMessage(text, kMessageTimeoutMs);
        return;
    }
    QLabel* label = m_panes[static_cast<size_t>(pane)];
    label->setText(text);
    // Painted with the window: views write here from inside the editor's painting and focus changes,
    // where an immediate repaint would paint the whole window in the middle of its layout.
    label->update();
}

QString CStatusPanes::GetText(int pane) const {
    if (pane < 0 || pane >= PaneProgress) return {};
    // With no temporary message showing, the label's idle text is returned.
    if (pane == PaneMessage && !m_bar.currentMessage().isEmpty()) return m_bar.currentMessage();
    return m_panes[static_cast<size_t>(pane)]->text();
}

void CStatusPanes::SetProgress(bool active, int maximum, int position) {
    if (!active) {
        m_wndProgress->setRange(0, 1);
        m_wndProgress->setValue(0);
        m_bProgressActive = false;
        return;
    }
    // The maximum counts only on the first active call of a run: after (true, 200, 50) the bar
    // stands at a quarter, and (true, 400, 100) still measures against 200 and shows half. An
    // inactive call lets the next run set a new one.
    if (!m_bProgressActive) {
        m_wndProgress->setRange(0, maximum);
        m_wndProgress->setValue(0);
        m_bProgressActive = true;
    }
    m_wndProgress->setValue(position);
}

void CStatusPanes::UpdateLockIndicators() {
    const auto state = QueryLockKeys();
    // When the key state can't be had, the panes keep what they last showed.
    if (!state) return;
    const auto show = [this](int pane, bool on, res::UINT id) {
        const QString text = on ? res::LoadString(id) : QString();
        QLabel* label = m_panes[static_cast<size_t>(pane)];
        // Unchanged text is not set again, which spares the label needless layout work.
        if (label->text() != text) label->setText(text);
    };
    show(PaneCaps, state->caps, res::IDS_INDICATOR_CAPS);
    show(PaneNum, state->num, res::IDS_INDICATOR_NUM);
    show(PaneScroll, state->scroll, res::IDS_INDICATOR_SCRL);
}
