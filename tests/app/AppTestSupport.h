#pragma once
// A main frame on a fresh settings folder, and the document kinds the tests open.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "common/Registry.h"
#include "framework/ChildFrame.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/View.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <memory>

namespace apptest {

// Changes fields of the frame's editor settings record as the frame's own commands do.
template <typename Change>
void ChangeViewSettings(CMainFrame& frame, Change change) {
    ViewSettings settings = frame.GetEditorSettings().GetViewSettings();
    change(settings);
    frame.GetEditorSettings().SetViewSettings(settings);
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        common::SetRegistryFolder(m_dir.path());
    }
    void TearDown() override {
        CloseFrame();
        common::SetRegistryFolder({});
    }

    CMainFrame& OpenFrame() {
        CloseFrame();
        m_frame = std::make_unique<CMainFrame>();
        theApp.SetMainFrame(m_frame.get());
        EXPECT_TRUE(m_frame->LoadFrame(128));
        return *m_frame;
    }
    // Closes as the user would: settings written, documents closed.
    void CloseFrame() {
        if (!m_frame) return;
        theApp.CloseAllDocuments();
        m_frame->close();
        Settle();
        m_frame.reset();
        theApp.SetMainFrame(nullptr);
        Settle();
    }
    static void Settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // Document kinds with plain documents, frames and views.
    static void UsePlainDocumentKinds() {
        theApp.CreateDocTemplates();
        for (CMultiDocTemplate* t :
             {theApp.GetTextTemplate(), theApp.GetHexTemplate(), theApp.GetCompareTemplate()})
            t->SetFactories([] { return new CDocument; }, [] { return new CMDIChildWnd; },
                            [] { return new CView; });
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace apptest
