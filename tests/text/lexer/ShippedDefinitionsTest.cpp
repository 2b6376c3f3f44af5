/*
 * Checks the definition files delivered with the program against the real parser and the real
 * Scintilla lexers. The fixture loads the shipped folder once per test and also lists its files
 * directly, so that a file dropped by the loader is noticed. One test compares each definition
 * with its XML, one colours a short sample in an editor, and one looks at menu names and
 * extensions across the whole set. A new definition file needs an entry in kSamples under its file
 * name, or the colouring test stops.
 */
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QDir>
#include <QFileInfo>
#include <map>
#include <set>

#include "common/xml/XmlDocument.h"
#include "text/lexer/LexerApply.h"
#include "text/lexer/LexerDefinitionList.h"
#include "text/lexer/LexerFolder.h"

namespace {

using Sci = QsciScintillaBase;

// A short text in each shipped language, by definition file.
const std::map<QString, QByteArray> kSamples = {
    {"batch.config",
     "@echo off\nREM comment\n:label\nset NAME=%1\nif exist %NAME% goto label\nfindstr x y\n"},
    {"cmake.config",
     "# comment\ncmake_minimum_required(VERSION 3.25)\nset(SRC \"a.cpp\" ${VAR})\nfind_package(Qt6 REQUIRED "
     "COMPONENTS Core)\ninstall(TARGETS app DESTINATION bin)\nif(WIN32)\nendif()\n"},
    {"cpp.config",
     "#include <vector>\n/** @brief doc */\nint main() { // TODO note\n  const char* s = \"x\\n\";\n  return "
     "0x1F + 'c';\n}\n#if 0\nint dead;\n#endif\n"},
    {"csharp.config", "using System;\nclass A { // note\n  string s = @\"verbatim\";\n  int n = 42; }\n"},
    {"css.config",
     "/* c */\nbody > p.note:hover { color: #fff; margin: 0 !important; }\n@media screen { #id { flex: 1; } "
     "}\n"},
    {"diff.config", "diff -u a b\n--- a\n+++ b\n@@ -1,2 +1,2 @@\n-old\n+new\n context\n"},
    {"html.config",
     "<!DOCTYPE html>\n<html lang=\"en\"><!-- c -->\n<body class='x'>&amp;<p>t</p>\n<script>var x = 1; // "
     "c\n</script></body></html>\n"},
    {"ini.config", "# comment\n[section]\nkey=value\nother = 2\n"},
    {"java.config",
     "import java.util.List;\n/** @param x doc */\npublic class A { int f(String s) { return 1; } }\n"},
    {"javascript.config", "// c\nconst re = /ab+c/g;\nfunction f(a) { return a === 'x' ? 1 : null; }\n"},
    {"json.config", "{\n  \"name\": \"x\",\n  \"n\": 1.5,\n  \"ok\": true,\n  \"list\": [null]\n}\n"},
    {"lua.config", "-- comment\nlocal function f(t)\n  print(\"x\", #t)\n  return nil\nend\n"},
    {"makefile.config", "# comment\nCC = gcc\nall: main.o\n\t$(CC) -o app main.o\n"},
    {"markdown.config",
     "# Heading\n\nSome **strong** and *em* text with `code`.\n\n- item\n1. one\n> quote\n"},
    {"pascal.config",
     "program Hello;\n{ comment }\nvar i: Integer;\nbegin\n  i := $FF; WriteLn('hi');\nend.\n"},
    {"perl.config",
     "#!/usr/bin/perl\nuse strict;\nmy $x = \"a\";\nmy @a = (1, 2);\nprint $x if $x =~ /a+/;\n"},
    {"php.config", "<html><body>\n<?php\n// c\n$x = \"v\";\necho strlen($x) + 1;\n?>\n</body></html>\n"},
    {"python.config",
     "# comment\n@decorator\ndef f(x):\n    \"\"\"doc\"\"\"\n    return len(x) + 1\nclass C: pass\n"},
    {"ruby.config", "# comment\nclass Foo\n  def bar(x)\n    @y = :sym\n    puts \"x\"\n  end\nend\n"},
    {"rust.config",
     "// c\nfn main() {\n    let x: u32 = 5;\n    println!(\"{}\", x);\n    let r: &'static str = "
     "\"s\";\n}\n"},
    {"shell.config", "#!/bin/sh\n# comment\nif [ -n \"$HOME\" ]; then\n  echo 'x' ${VAR}\nfi\n"},
    {"sql.config",
     "-- comment\nSELECT name, count(*) FROM users WHERE id = 1 AND note = 'x';\nCREATE TABLE t (id "
     "integer);\n"},
    {"text.config", "plain text\n"},
    {"xml.config",
     "<?xml version=\"1.0\"?>\n<!-- c -->\n<root a=\"1\"><child>text &amp; "
     "more</child><![CDATA[x]]></root>\n"},
    {"yaml.config",
     "# comment\n---\nkey: value\nlist:\n  - 1\n  - true\nanchor: &a x\nflag: true\nnum: 12\n"},
};

class ShippedDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = FindShippedLexerFolder();
        ASSERT_FALSE(m_folder.isEmpty());
        // Listed separately from the loader: comparing the two counts shows up a file that LoadAll
        // left out.
        m_files = QDir(m_folder).entryList({"*.config"}, QDir::Files, QDir::Name);
        ASSERT_TRUE(m_list.LoadAll(m_folder));
    }
    QString m_folder;
    QStringList m_files;
    CLexerDefinitionList m_list;
};

TEST_F(ShippedDefinitions, EveryFileYieldsADefinitionWithAllItsColours) {
    ASSERT_EQ(m_list.GetCount(), static_cast<size_t>(m_files.size()));
    for (int i = 0; i < static_cast<int>(m_list.GetCount()); ++i) {
        const CLexerDefinition def = m_list.GetDefinition(i);
        const std::string file = QFileInfo(def.GetPath()).fileName().toStdString();
        CXmlDocument doc;
        ASSERT_TRUE(doc.Load(def.GetPath())) << file;
        // The loader drops surplus or unusable entries without an error. Counting the elements in
        // the XML itself reveals any that did not reach the definition.
        EXPECT_EQ(doc.SelectNodes("PROPERTIES/COLOURS/COLOUR")->GetLength(), def.GetStyleCount()) << file;
        EXPECT_EQ(doc.SelectNodes("PROPERTIES/KEYWORDS/KEYWORD")->GetLength(), def.GetKeywordListCount())
            << file;
        EXPECT_FALSE(def.GetMenuName().isEmpty()) << file;
        std::set<QString> names;
        for (int s = 0; s < def.GetStyleCount(); ++s) {
            const CLexerStyle style = def.GetStyle(s);
            // Colours are written back by style name, so two styles sharing a name within one file
            // would end up with the same colours.
            EXPECT_TRUE(names.insert(style.name).second) << file << ": " << style.name.toStdString();
            // Scintilla keeps one byte of style per text byte, so a style number must lie between
            // 0 and 255.
            EXPECT_GE(style.styleNumber, 0) << file;
            EXPECT_LE(style.styleNumber, 255) << file;
        }
    }
}

TEST_F(ShippedDefinitions, EveryLexerIsKnownAndColoursItsSample) {
    for (int i = 0; i < static_cast<int>(m_list.GetCount()); ++i) {
        const CLexerDefinition def = m_list.GetDefinition(i);
        const QString file = QFileInfo(def.GetPath()).fileName();
        const auto sample = kSamples.find(file);
        // The iterator is used further down, so the test has to stop here when a definition has no
        // sample.
        ASSERT_NE(sample, kSamples.end()) << "no sample for " << file.toStdString();

        QsciScintillaBase editor;
        // The samples are UTF-8 bytes, and the editor is told so before any text is set.
        editor.SendScintilla(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
        ApplyLexerDefinition(editor, def, {});
        char lexer[64] = {};
        editor.SendScintilla(Sci::SCI_GETLEXERLANGUAGE, 0UL, static_cast<void*>(lexer));
        // Asking the editor for the name of its active lexer shows whether the definition's lexer
        // name was really accepted; the buffer starts zeroed, so it always reads as a valid
        // string.
        EXPECT_EQ(QString(lexer), def.GetLexer()) << file.toStdString();

        editor.SendScintilla(Sci::SCI_SETTEXT, uintptr_t(0), sample->second.constData());
        // An end position of -1 means the end of the document. The call styles the text at once,
        // without waiting for the editor to be shown and painted.
        editor.SendScintilla(Sci::SCI_COLOURISE, 0, -1);
        // Collects the different style numbers in the sample. Positions count bytes, as does the
        // size of the QByteArray, so the loop covers the whole text.
        std::set<long> styles;
        for (long p = 0; p < sample->second.size(); ++p)
            styles.insert(editor.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(p)));
        // The null lexer does no colouring, so a single style is right for it. For the others, a
        // single style would mean that the lexer told nothing apart.
        if (def.GetLexer() == "null") continue;
        EXPECT_GT(styles.size(), 1u) << file.toStdString();
    }
}

TEST_F(ShippedDefinitions, CoverTheCommonLanguagesWithOneDefinitionPerExtension) {
    // Maps each extension to the menu name of the first definition that claims it.
    std::map<QString, QString> owner;
    QStringList menus;
    for (int i = 0; i < static_cast<int>(m_list.GetCount()); ++i) {
        const CLexerDefinition def = m_list.GetDefinition(i);
        menus << def.GetMenuName();
        for (const QString& extension : def.GetExtensions().split(';', Qt::SkipEmptyParts)) {
            // emplace does not overwrite, so on a duplicate the iterator points to the earlier
            // owner and the message can name both. Lower case is used because extensions are
            // matched without regard to case: .C and .c would clash.
            const auto [it, added] = owner.emplace(extension.toLower(), def.GetMenuName());
            EXPECT_TRUE(added) << extension.toStdString() << " in " << it->second.toStdString() << " and "
                               << def.GetMenuName().toStdString();
        }
    }
    // A minimum set: further definitions may be added freely, but none of these may disappear or
    // be renamed.
    for (const char* menu :
         {"C/C++",  "Python",       "Shell Script", "HTML",  "XML",      "CSS",  "JavaScript",
          "JSON",   "SQL",          "Makefile",     "CMake", "Markdown", "YAML", "INI / Properties",
          "Perl",   "Ruby",         "Lua",          "Rust",  "Java",     "C#",   "PHP",
          "Pascal", "Diff / Patch", "Batch",        "Text"})
        EXPECT_TRUE(menus.contains(menu)) << menu;
    for (const char* extension : {".cpp", ".h",    ".py",    ".sh",  ".html", ".xml",  ".css", ".js", ".json",
                                  ".sql", ".mk",   ".cmake", ".md",  ".yaml", ".ini",  ".pl",  ".rb", ".lua",
                                  ".rs",  ".java", ".cs",    ".php", ".pas",  ".diff", ".bat", ".txt"})
        EXPECT_GE(m_list.FindByExtension(extension), 0) << extension;
    EXPECT_EQ(m_list.GetDefinition(m_list.FindByExtension(".*")).GetMenuName(), "Text");
}

}  // namespace
