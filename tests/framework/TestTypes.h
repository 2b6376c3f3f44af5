/*
 * Gives tests an application, main window, child frame, view and document that can be driven
 * without dialogs or stored settings. Command handlers and saves append a line to one shared log,
 * so a test reads there which object took a command and in what order. Ids 1000 and 1002 each have
 * handlers in two types, which shows which of the two routing reaches first. The log is one static
 * list for the whole test program, so its lines stay until a test clears them.
 */
#pragma once
// Small document, view and frame types that record what reaches them.
#include "framework/ChildFrame.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/MDIFrameWnd.h"
#include "framework/View.h"
#include "framework/WinApp.h"

#include <QMap>
#include <QMenu>
#include <QStringList>
#include <memory>

namespace fwtest {

inline QStringList& Log() {
    static QStringList log;
    return log;
}

class TestDoc : public CDocument {
public:
    // Static, so once set it applies to each TestDoc opened until a test sets it back to false.
    static inline bool s_failOpen = false;
    bool OnOpenDocument(const QString& path) override {
        if (s_failOpen) return false;
        return CDocument::OnOpenDocument(path);
    }
    bool OnSaveDocument(const QString& path) override {
        Log() << "save " + GetTitle();
        return CDocument::OnSaveDocument(path);
    }

protected:
    QString PromptSaveAsPath() override { return "/tmp/saved-" + GetTitle(); }
};

class TestView : public CView {
public:
    TestView() {
        AddCommand(1000, [] { Log() << "view 1000"; });
    }
};

class TestFrame : public CMDIChildWnd {
public:
    TestFrame() {
        AddCommand(1001, [] { Log() << "frame 1001"; });
        AddCommand(1000, [] { Log() << "frame 1000"; });
    }
};

class TestApp : public CWinApp {
public:
    TestApp() {
        AddCommand(1003, [] { Log() << "app 1003"; });
        AddCommand(1002, [] { Log() << "app 1002"; });
    }
    QString GetProfileString(const QString& section, const QString& value,
                             const QString& def) const override {
        return profile.value(section + "\\" + value, def);
    }
    void WriteProfileString(const QString& section, const QString& value, const QString& data) override {
        profile[section + "\\" + value] = data;
    }
    void DeleteProfileValue(const QString& section, const QString& value) override {
        profile.remove(section + "\\" + value);
    }
    // Keys are the section, a backslash and the value name; the three overrides above must build
    // them alike, or a written value is not found again.
    QMap<QString, QString> profile;
};

inline std::unique_ptr<CMultiDocTemplate> MakeTemplate(framework::UINT id, const QString& strings) {
    return std::make_unique<CMultiDocTemplate>(
        id, strings, [] { return new TestDoc; }, [] { return new TestFrame; }, [] { return new TestView; });
}

class TestMain : public CMDIFrameWnd {
public:
    TestMain() : CMDIFrameWnd(128) {
        AddCommand(1002, [] { Log() << "main 1002"; });
        SetMenuFactory([](framework::UINT id, QWidget* parent) {
            QList<QMenu*> menus;
            // Set 999 gives an empty list, which lets a test ask for a set without menus.
            if (id == 999) return menus;
            auto* file = new QMenu(QString("Menu%1").arg(id), parent);
            for (framework::UINT cmd : {1000u, 1001u, 1002u, 1003u, 1004u, framework::ID_FILE_MRU_FILE1})
                file->addAction(QString("Cmd%1").arg(cmd))->setData(cmd);
            menus << file;
            return menus;
        });
        // Comes after SetMenuFactory, so that the factory is in place when the first set is shown.
        ShowMenuSet(128);
    }
};

}  // namespace fwtest
