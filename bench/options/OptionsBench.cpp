// The options sheet in the program, measured in one run:
//   1. opening "Document Properties" with 60 lexer definitions, on its first page, and showing the
//      "Syntax Coloring" page, which reads the 60 definitions;
//   2. Apply of the "Syntax Coloring" page (one colour changed) with ten open 100,000-line C++
//      documents, each shown at its end and styled to it: the file written, the definitions read
//      again and the ten editors recoloured;
//   3. for comparison, what re-applying each definition in full costs instead: the ten editors'
//      styles thrown away and styled again from the start to the end.
// Median milliseconds of several runs. Settings and files live in a temporary folder.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/EditorApp.h"
#include "app/EditorOptionsHost.h"
#include "app/MainFrame.h"
#include "common/Registry.h"
#include "framework/DocTemplate.h"
#include "options/ColourPicker.h"
#include "options/PageSyntaxColour.h"
#include "options/PropertiesSheet.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireView.h"
#include "text/lexer/LexerFolder.h"

namespace {

constexpr int kDefinitions = 60;
constexpr int kDocuments = 10;
constexpr int kLines = 100000;
constexpr int kSheetRuns = 15;
constexpr int kApplyRuns = 7;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double TimeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// 60 definitions: the shipped ones, then copies of them under other names.
QString MakeLexerFolder(const QString& root) {
    const QString folder = root + "/lexers";
    QDir().mkpath(folder);
    const QDir shipped(FindShippedLexerFolder());
    const QStringList names = shipped.entryList({"*.config"}, QDir::Files, QDir::Name);
    for (int i = 0; i < kDefinitions; ++i) {
        const QString source = shipped.filePath(names[i % names.size()]);
        QFile::copy(source, folder + QString::asprintf("/%02d-", i) + names[i % names.size()]);
    }
    return folder;
}

QString MakeSource(const QString& root, int index) {
    const QString path = root + QString::asprintf("/source%d.cpp", index);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    for (int line = 0; line < kLines; ++line)
        file.write(QByteArray("/* note */ static int value") + QByteArray::number(line) + " = " +
                   QByteArray::number(line * 7) + "; // end\n");
    return path;
}

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void MeasureSheet(CMainFrame& frame) {
    CEditorOptionsHost host(frame);
    std::vector<double> open, syntax;
    for (int run = 0; run < kSheetRuns; ++run) {
        CPropertiesSheet* sheet = nullptr;
        open.push_back(TimeMs([&] {
            sheet = new CPropertiesSheet(QStringLiteral("Document Properties"), &frame, 0, host);
            sheet->show();
            Settle();
        }));
        syntax.push_back(TimeMs([&] {
            sheet->GetTabControl()->setCurrentWidget(sheet->findChild<CPageSyntaxColour*>());
            Settle();
        }));
        delete sheet;
        Settle();
    }
    std::printf("sheet open (first page), %d definitions: %.1f ms\n", kDefinitions, Median(open));
    std::printf("Syntax Coloring page first shown (reads %d definitions): %.1f ms\n", kDefinitions,
                Median(syntax));
    std::printf("sheet open and Syntax Coloring shown: %.1f ms\n", Median(open) + Median(syntax));
}

std::vector<CQuireDoc*> OpenDocuments(const QString& root) {
    std::vector<CQuireDoc*> docs;
    for (int i = 0; i < kDocuments; ++i) {
        auto* doc = qobject_cast<CQuireDoc*>(theApp.GetTextTemplate()->OpenDocumentFile(MakeSource(root, i)));
        CMFCScintilla& editor = doc->GetFirstTextView()->GetScintilla();
        editor.GotoPos(editor.GetLength());
        editor.Call(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        docs.push_back(doc);
    }
    Settle();
    return docs;
}

// Apply of the page with one colour changed: alternately red and blue, so every run writes.
void MeasureApply(CMainFrame& frame, const std::vector<CQuireDoc*>& docs) {
    CEditorOptionsHost host(frame);
    std::vector<double> apply;
    const int cpp = frame.GetLexerDefinitions().FindByExtension(".cpp");
    const QString menu = frame.GetLexerDefinitions().GetDefinition(cpp).GetMenuName();
    for (int run = 0; run < kApplyRuns; ++run) {
        CPropertiesSheet sheet(QStringLiteral("Document Properties"), &frame, 0, host);
        sheet.show();
        auto* page = sheet.findChild<CPageSyntaxColour*>();
        sheet.GetTabControl()->setCurrentWidget(page);
        auto* types = page->findChild<QComboBox*>("1012");
        types->setCurrentIndex(types->findText(menu));
        auto* fore = page->findChild<CColourPicker*>("3020");
        fore->GetMenu()->findChild<QToolButton*>(run % 2 ? "#0000FF" : "#FF0000")->click();
        Settle();
        apply.push_back(TimeMs([&] {
            sheet.GetApplyButton()->click();
            Settle();
        }));
    }
    std::printf("Syntax Coloring Apply, %d open %d-line documents: %.1f ms\n", kDocuments, kLines,
                Median(apply));
    // The last run picked blue for the first style listed (sorted by name): every editor shows it.
    const CLexerDefinition definition = frame.GetLexerDefinitions().GetDefinition(cpp);
    int style = -1;
    QString first;
    for (int i = 0; i < definition.GetStyleCount(); ++i) {
        if (style < 0 || definition.GetStyle(i).name < first) {
            first = definition.GetStyle(i).name;
            style = definition.GetStyle(i).styleNumber;
        }
    }
    const long blue = (kApplyRuns - 1) % 2 ? 0xFF0000 : 0x0000FF;
    int recoloured = 0;
    for (CQuireDoc* doc : docs) {
        const CMFCScintilla& editor = doc->GetFirstTextView()->GetScintilla();
        recoloured += editor.Call(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<uintptr_t>(style)) == blue;
    }
    std::printf("  editors showing the new colour: %d of %d\n", recoloured, kDocuments);
}

// What re-applying each definition in full costs instead: the styles are thrown away; the editor on
// screen (at the end of its text) is styled again from the start at once, the others when shown.
void MeasureFullRestyle(const std::vector<CQuireDoc*>& docs, CMainFrame& frame) {
    const int cpp = frame.GetLexerDefinitions().FindByExtension(".cpp");
    const CLexerDefinition definition = frame.GetLexerDefinitions().GetDefinition(cpp);
    std::vector<double> apply, all;
    for (int run = 0; run < 3; ++run) {
        apply.push_back(TimeMs([&] {
            for (CQuireDoc* doc : docs) doc->GetFirstTextView()->ApplyDefinition(definition);
            Settle();
        }));
        all.push_back(apply.back() + TimeMs([&] {
                          for (CQuireDoc* doc : docs)
                              doc->GetFirstTextView()->GetScintilla().Call(QsciScintillaBase::SCI_COLOURISE,
                                                                           0, -1);
                      }));
    }
    std::printf("for comparison, full re-application, editor on screen repainted: %.1f ms\n", Median(apply));
    std::printf("for comparison, full re-application with all %d documents styled again: %.1f ms\n",
                kDocuments, Median(all));
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.path() + "/" + name;
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, dir.toUtf8());
    }
    QApplication app(argc, argv);
    common::SetRegistryFolder(home.path());
    common::CRegistryManager().WriteProfileString("Settings", "ConfigPath", MakeLexerFolder(home.path()));
    common::CRegistryManager().WriteProfileInt("BackupSettings", "Enabled", 0);
    theApp.CreateDocTemplates();
    auto frame = std::make_unique<CMainFrame>();
    theApp.SetMainFrame(frame.get());
    if (!frame->LoadFrame(128)) return 1;
    frame->RestoreFrameState();
    Settle();
    std::printf("definitions loaded by the frame: %zu\n", frame->GetLexerDefinitions().GetCount());

    MeasureSheet(*frame);
    const std::vector<CQuireDoc*> docs = OpenDocuments(home.path());
    MeasureApply(*frame, docs);
    MeasureFullRestyle(docs, *frame);

    theApp.CloseAllDocuments();
    frame.reset();
    theApp.SetMainFrame(nullptr);
    common::SetRegistryFolder({});
    return 0;
}
