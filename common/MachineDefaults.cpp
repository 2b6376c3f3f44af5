/*
 * Holds the shipped file filters and writes them, with the default template folder, into a
 * settings store. It does not check what the store already holds, so the caller decides when
 * seeding is due.
 */
#include "common/MachineDefaults.h"

#include "common/SettingsStore.h"
#include "common/UserFolders.h"

namespace common {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Each row needs a pattern text of its own, because that text becomes the value name
// when the store is seeded.
const std::vector<std::pair<QString, QString>>& DefaultFileFilters() {
    static const std::vector<std::pair<QString, QString>> filters = {
        {QStringLiteral("*.txt;*.text;*.log"), QStringLiteral("Text Files")},
        {QStringLiteral("*.c;*.cpp;*.cxx;*.cc;*.h;*.hpp;*.hxx;*.inl"), QStringLiteral("C/C++ Files")},
        {QStringLiteral("*.cs"), QStringLiteral("C# Files")},
        {QStringLiteral("*.java"), QStringLiteral("Java Files")},
        {QStringLiteral("*.py;*.pyw"), QStringLiteral("Python Files")},
        {QStringLiteral("*.js;*.mjs;*.ts;*.json"), QStringLiteral("JavaScript Files")},
        {QStringLiteral("*.htm;*.html;*.css;*.php"), QStringLiteral("Web Files")},
        {QStringLiteral("*.xml;*.xsl;*.xsd;*.config"), QStringLiteral("XML Files")},
        {QStringLiteral("*.sh;*.bash;*.zsh"), QStringLiteral("Shell Scripts")},
        {QStringLiteral("*.pl;*.pm;*.rb;*.lua"), QStringLiteral("Script Files")},
        {QStringLiteral("*.sql"), QStringLiteral("SQL Files")},
        {QStringLiteral("*.ini;*.conf;*.cfg;*.properties;*.yaml;*.yml;*.toml"),
         QStringLiteral("Configuration Files")},
        {QStringLiteral("*.md;*.markdown;*.rst"), QStringLiteral("Documentation Files")},
        {QStringLiteral("*.qpf"), QStringLiteral("Scrivora Project Files")},
    };
    return filters;
}

void SeedMachineDefaults(CSettingsStore& store) {
    // The patterns are the value's name and the label its data: "*.cs" is stored with "C# Files",
    // the layout ReadFileFilters expects.
    for (const auto& [patterns, label] : DefaultFileFilters())
        store.Write(QStringLiteral("FileFilter"), patterns, label);
    store.Write(QStringLiteral("TemplateSettings"), QStringLiteral("Directory"), DefaultTemplateFolder());
}

}  // namespace common
