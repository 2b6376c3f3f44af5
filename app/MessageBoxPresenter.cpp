#include "app/MessageBoxPresenter.h"

#include "common/CaptionWidth.h"

#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QThread>

namespace {

QMessageBox::StandardButtons ButtonsOf(unsigned type) {
    switch (type & platform::MB_BUTTONMASK) {
        case platform::MB_OKCANCEL:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case platform::MB_ABORTRETRYIGNORE:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        case platform::MB_YESNOCANCEL:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case platform::MB_YESNO:
            return QMessageBox::Yes | QMessageBox::No;
        case platform::MB_RETRYCANCEL:
            return QMessageBox::Retry | QMessageBox::Cancel;
        default:
            return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & platform::MB_ICONMASK) {
        case platform::MB_ICONERROR:
            return QMessageBox::Critical;
        case platform::MB_ICONQUESTION:
            return QMessageBox::Question;
        case platform::MB_ICONWARNING:
            return QMessageBox::Warning;
        case platform::MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

int AnswerOf(int button, unsigned type) {
    switch (button) {
        case QMessageBox::Ok:
            return platform::IDOK;
        case QMessageBox::Cancel:
            return platform::IDCANCEL;
        case QMessageBox::Abort:
            return platform::IDABORT;
        case QMessageBox::Retry:
            return platform::IDRETRY;
        case QMessageBox::Ignore:
            return platform::IDIGNORE;
        case QMessageBox::Yes:
            return platform::IDYES;
        case QMessageBox::No:
            return platform::IDNO;
        default:
            // Closed with Escape or the close box: the box's cancel answer.
            return (type & platform::MB_BUTTONMASK) == platform::MB_OK ? platform::IDOK : platform::IDCANCEL;
    }
}

QMessageBox::StandardButton SecondButtonOf(unsigned type) {
    switch (type & platform::MB_BUTTONMASK) {
        case platform::MB_OKCANCEL:
        case platform::MB_RETRYCANCEL:
            return QMessageBox::Cancel;
        case platform::MB_ABORTRETRYIGNORE:
            return QMessageBox::Retry;
        case platform::MB_YESNOCANCEL:
        case platform::MB_YESNO:
            return QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

// Qt would take Escape and the close box for the No of a Yes/No box; such a box has no way out but
// its answers, so that neither is taken for a No that drops unsaved work.
class CAnswerOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
        if (!escape && event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
        event->ignore();
        return true;
    }
};

// The box belongs to the modal dialog the user is in (else the window manager may raise the main
// window over that dialog), otherwise to the main window, so the window manager hands the focus back
// to its owner when it closes; a modeless dialog the user was in (Hex Find) gets it back here instead.
int ShowOnThisThread(const std::string& text, const std::string& caption, unsigned type) {
    const QPointer<QWidget> previous = QApplication::activeWindow();
    QWidget* owner = QApplication::activeModalWidget();
    QMessageBox box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text),
                    ButtonsOf(type), owner ? owner : AfxGetMainWnd());
    if (type & platform::MB_DEFBUTTON2) box.setDefaultButton(SecondButtonOf(type));
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(common::CaptionWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    CAnswerOnly answerOnly;
    if ((type & platform::MB_BUTTONMASK) == platform::MB_YESNO) box.installEventFilter(&answerOnly);
    const int answer = AnswerOf(box.exec(), type);
    if (previous && previous->isVisible()) previous->activateWindow();
    return answer;
}

}  // namespace

void InstallMessageBoxPresenter() {
    platform::SetMessageBoxHandler([](const std::string& text, const std::string& caption, unsigned type) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread()) return ShowOnThisThread(text, caption, type);
        int answer = platform::IDCANCEL;
        QMetaObject::invokeMethod(
            app, [&] { answer = ShowOnThisThread(text, caption, type); }, Qt::BlockingQueuedConnection);
        return answer;
    });
}
