/*
 * Turns F1, Shift+F1 and the click that follows Shift+F1 into help requests before the widget they
 * were meant for sees them. The application-wide event filter sends key presses to OnKey and, only
 * in context-help mode, mouse presses on widgets to OnClick; true swallows the event, false lets
 * it go on. BeginMode and EndMode change the mode flag and the override cursor together.
 */
#include "app/HelpKeys.h"

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "help/HelpContexts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

namespace {

QString CommandTopic(framework::UINT id) {
    return help::TopicForContext(help::HID_BASE_COMMAND + id);
}

// A box that records the keys pressed in it (the customise sheet's new shortcut) gets F1 too.
bool TakesKeys(const QObject* watched) {
    // The key arrives at the line edit inside the box, so the parents are searched as well.
    for (const QObject* o = watched; o; o = o->parent()) {
        if (qobject_cast<const QKeySequenceEdit*>(o)) return true;
    }
    return false;
}

}  // namespace

CHelpKeys::CHelpKeys(CMainFrame& frame) : QObject(&frame), m_frame(frame) {
    qApp->installEventFilter(this);
}

CHelpKeys::~CHelpKeys() {
    // Override cursors belong to the application, so one left set would outlive this object.
    EndMode();
}

void CHelpKeys::CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

void CHelpKeys::BeginMode() {
    // Override cursors stack: a second Shift+F1 would push another, and the single restore in
    // EndMode would leave it showing.
    if (m_bMode) return;
    m_bMode = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void CHelpKeys::EndMode() {
    if (!m_bMode) return;
    m_bMode = false;
    QApplication::restoreOverrideCursor();
}

bool CHelpKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) return OnKey(watched, static_cast<QKeyEvent*>(event));
    if (m_bMode && event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
        return OnClick(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    return false;
}

bool CHelpKeys::OnKey(QObject* watched, const QKeyEvent* key) {
    // Swallowed, so the Escape that ends the mode does not also close a dialog or menu.
    if (m_bMode && key->key() == Qt::Key_Escape) {
        EndMode();
        return true;
    }
    if (key->key() != Qt::Key_F1 || TakesKeys(watched)) return false;
    if (key->modifiers() == Qt::ShiftModifier) {
        CloseMenus();
        BeginMode();
        return true;
    }
    if (key->modifiers() != Qt::NoModifier) return false;
    m_frame.OnCommandHelp(0);
    return true;
}

bool CHelpKeys::OnClick(QWidget* widget, const QMouseEvent* mouse) {
    // A menu title opens its menu: the item chosen in it is what help is asked about.
    if (qobject_cast<QMenuBar*>(widget)) return false;
    QString topic;
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        QAction* action = menu->actionAt(mouse->position().toPoint());
        // A click on a separator or an empty part of the menu is used up, and the mode goes on.
        if (!action || action->isSeparator()) return true;
        if (action->menu()) return false;
        topic = CommandTopic(CommandIdOf(action));
    } else if (auto* button = qobject_cast<QToolButton*>(widget); button && button->defaultAction()) {
        topic = CommandTopic(CommandIdOf(button->defaultAction()));
    }
    if (topic.isEmpty()) topic = m_frame.GetHelpTopicOf(widget);
    EndMode();
    CloseMenus();
    theApp.ShowHelpTopic(topic);
    return true;
}
