/*
 * Builds the rows of three fixed tables from constant arrays and turns a row's insert bytes into
 * text for a document. The tag, entity and code builders each pair a display string with a byte
 * string, and GetListTable keeps their results for the life of the program. Insert bytes are
 * Windows-1252, and one 32-entry array settles what the bytes 0x80 to 0x9F mean. The code table's
 * display text, the test for showing an entity as itself and ListInsertText all rest on that
 * array, so a code's row shows the very character that its byte becomes on insertion.
 */
#include "panes/ListTables.h"

#include <array>
#include <initializer_list>

namespace {

// Stands between the opening and closing tag in the insert text. Self-closing rows carry no
// placeholder, so whoever uses the text must cope with its absence.
constexpr const char* kPlaceholder = "<%REPLACE%>";

// How a tag row is written.
enum class TagForm {
    Pair,          // <T attributes><%REPLACE%></T>
    PairBlank,     // <T attributes ><%REPLACE%></T>
    SelfClosing,   // <T attributes/>
    BareAttribute  // <T ATTRIBUTE><%REPLACE%></T>, the attribute without a value
};

// One tag before it is written out. The rows hold only names and a form, and TagInsertText adds
// brackets, quotes and placeholder.
struct TagRow {
    const char* name;
    // The list only refers to its array and does not own it. That holds for the static rows below,
    // whose arrays live as long as they do, but a row assigned from a temporary list would be left
    // dangling.
    std::initializer_list<const char*> attributes;
    // Rows that name no form are written as Pair.
    TagForm form = TagForm::Pair;
};

// The order here is the order of the finished table, since MakeTagTable neither sorts nor filters.
const TagRow kTagRows[] = {
    {"A", {"HREF"}, TagForm::BareAttribute},
    {"ABBR", {}, TagForm::PairBlank},
    {"ACRONYM", {}},
    {"ADDRESS", {}},
    {"APPLET", {"CODEBASE", "CODE", "NAME", "ARCHIVE", "OBJECT", "WIDTH", "HEIGHT"}},
    {"AREA", {"ALT"}, TagForm::PairBlank},
    {"B", {}},
    {"BASE", {"HREF"}},
    {"BASEFONT", {"SIZE", "COLOR", "FACE"}},
    {"BDO", {"DIR"}},
    {"BIG", {}},
    {"BLOCKQUOTE", {}},
    {"BODY", {}},
    {"BR", {}, TagForm::SelfClosing},
    {"BUTTON", {"NAME", "VALUE", "TYPE"}},
    {"CAPTION", {}},
    {"CENTER", {}},
    {"CITE", {}},
    {"CODE", {}},
    {"COL", {}},
    {"COLGROUP", {}},
    {"DD", {}},
    {"DEL", {}},
    {"DFN", {}},
    {"DIR", {}},
    {"DIV", {}},
    {"DL", {}},
    {"DT", {}},
    {"EM", {}},
    {"FIELDSET", {}},
    {"FONT", {"SIZE", "COLOR", "FACE"}},
    {"FORM", {"ACTION"}},
    {"FRAME", {"NAME", "SRC"}, TagForm::PairBlank},
    {"FRAMESET", {"ROWS", "COLS"}},
    {"H1", {}},
    {"H2", {}},
    {"H3", {}},
    {"H4", {}},
    {"H5", {}},
    {"H6", {}},
    {"HEAD", {}},
    {"HR", {"ALIGN", "SIZE", "WIDTH"}, TagForm::SelfClosing},
    {"HTML", {}},
    {"I", {}},
    {"IFRAME", {"NAME", "SRC", "WIDTH", "HEIGHT"}},
    {"IMG", {"SRC", "ALT"}, TagForm::SelfClosing},
    {"INPUT", {"TYPE", "NAME", "VALUE"}},
    {"INS", {}},
    {"ISINDEX", {"PROMPT"}},
    {"KBD", {}},
    {"LABEL", {}},
    {"LEGEND", {}},
    {"LI", {}},
    {"LINK", {"HREF"}, TagForm::PairBlank},
    {"MAP", {"NAME"}, TagForm::PairBlank},
    {"MENU", {"TITLE"}},
    {"META", {"CONTENT"}},
    {"NOFRAMES", {}},
    {"NOSCRIPT", {}},
    {"OBJECT", {"WIDTH", "HEIGHT", "NAME", "CODEBASE"}},
    {"OL", {}},
    {"OPTGROUP", {}},
    {"OPTION", {}, TagForm::PairBlank},
    {"P", {}},
    {"PARAM", {"NAME"}},
    {"PRE", {}},
    {"Q", {}},
    {"S", {}},
    {"SAMP", {}},
    {"SCRIPT", {"TYPE", "LANGUAGE", "SRC"}},
    {"SELECT", {"NAME"}},
    {"SMALL", {}},
    {"SPAN", {}},
    {"STRIKE", {}},
    {"STRONG", {}},
    {"STYLE", {"TYPE"}},
    {"SUB", {}},
    {"SUP", {}},
    {"TABLE", {"WIDTH", "BORDER", "CELLSPACING", "CELLPADDING"}},
    {"TBODY", {}},
    {"TD", {"WIDTH", "ROWSPAN", "COLSPAN"}},
    {"TEXTAREA", {"NAME", "ROWS", "COLS"}},
    {"TFOOT", {}},
    {"TH", {"WIDTH", "ROWSPAN", "COLSPAN"}},
    {"THEAD", {}},
    {"TITLE", {}},
    {"TR", {}},
    {"TT", {}},
    {"U", {}},
    {"UL", {}},
    {"VAR", {}},
};

// Writes the opening tag piece by piece, then ends it as the form asks. HR with its three
// attributes becomes HR ALIGN="" SIZE="" WIDTH="" closed by a slash, while A becomes A HREF, the
// placeholder and the closing A.
QByteArray TagInsertText(const TagRow& row) {
    // Starting from a QByteArray makes each plus a concatenation; two plain C strings cannot be
    // added.
    QByteArray text = QByteArray("<") + row.name;
    for (const char* attribute : row.attributes) {
        text += ' ';
        text += attribute;
        // The empty quotes leave a place for the value, so FORM gets ACTION="". Only the bare form
        // omits them.
        if (row.form != TagForm::BareAttribute) text += "=\"\"";
    }
    // Returns before the placeholder and the closing tag are added, as a self-closing tag has no
    // content to put between them.
    if (row.form == TagForm::SelfClosing) return text + "/>";
    // The blank follows the last attribute, or the name itself when there are none, as in ABBR.
    if (row.form == TagForm::PairBlank) text += ' ';
    return text + '>' + kPlaceholder + "</" + row.name + '>';
}

std::vector<ListEntry> MakeTagTable() {
    std::vector<ListEntry> rows;
    for (const TagRow& row : kTagRows) rows.push_back({QString::fromLatin1(row.name), TagInsertText(row)});
    return rows;
}

// An entity's name, its character, and the character the list shows in its place (0: none).
struct EntityRow {
    // Case matters: aacute and Aacute are separate rows for different characters.
    const char* name;
    char32_t character;
    // When set, it overrides the character in the display only; the inserted reference is built
    // from the name and is not affected.
    char16_t shown = 0;
};

// The list shows these in place of characters that Windows-1252 lacks, or that it would show
// poorly (no-break space, single angle quotation marks).
const EntityRow kEntityRows[] = {
    {"aacute", 0xE1},
    {"Aacute", 0xC1},
    {"acirc", 0xE2},
    {"Acirc", 0xC2},
    {"acute", 0xB4},
    {"aelig", 0xE6},
    {"AElig", 0xC6},
    {"agrave", 0xE0},
    {"Agrave", 0xC0},
    {"alefsym", 0x2135},
    {"Alpha", 0x391},
    {"alpha", 0x3B1, u'a'},
    {"amp", 0x26},
    {"and", 0x2227},
    {"ang", 0x2220},
    {"aring", 0xE5},
    {"Aring", 0xC5},
    {"asymp", 0x2248, u'\u02DC'},
    {"atilde", 0xE3},
    {"Atilde", 0xC3},
    {"auml", 0xE4},
    {"Auml", 0xC4},
    {"bdquo", 0x201E},
    {"Beta", 0x392},
    {"beta", 0x3B2, u'\u00DF'},
    {"brvbar", 0xA6},
    {"bull", 0x2022},
    {"cap", 0x2229},
    {"ccedil", 0xE7},
    {"Ccedil", 0xC7},
    {"cedil", 0xB8},
    {"cent", 0xA2},
    {"chi", 0x3C7},
    {"Chi", 0x3A7},
    {"circ", 0x2C6},
    {"clubs", 0x2663},
    {"cong", 0x2245},
    {"copy", 0xA9},
    {"crarr", 0x21B5},
    {"cup", 0x222A},
    {"curren", 0xA4},
    {"dagger", 0x2020},
    {"Dagger", 0x2021},
    {"darr", 0x2193},
    {"dArr", 0x21D3},
    {"deg", 0xB0},
    {"delta", 0x3B4},
    {"Delta", 0x394},
    {"diams", 0x2666},
    {"divide", 0xF7},
    {"eacute", 0xE9},
    {"Eacute", 0xC9},
    {"ecirc", 0xEA},
    {"Ecirc", 0xCA},
    {"egrave", 0xE8},
    {"Egrave", 0xC8},
    {"empty", 0x2205, u'\u00D8'},
    {"emsp", 0x2003},
    {"ensp", 0x2002},
    {"epsilon", 0x3B5},
    {"Epsilon", 0x395},
    {"equiv", 0x2261},
    {"eta", 0x3B7},
    {"Eta", 0x397},
    {"eth", 0xF0},
    {"ETH", 0xD0},
    {"euml", 0xEB},
    {"Euml", 0xCB},
    {"euro", 0x20AC},
    {"exist", 0x2203},
    {"fnof", 0x192},
    {"forall", 0x2200},
    {"frac12", 0xBD},
    {"frac14", 0xBC},
    {"frac34", 0xBE},
    {"frasl", 0x2044, u'/'},
    {"gamma", 0x3B3},
    {"Gamma", 0x393},
    {"ge", 0x2265},
    {"gt", 0x3E},
    {"harr", 0x2194},
    {"hArr", 0x21D4},
    {"hearts", 0x2665},
    {"hellip", 0x2026},
    {"iacute", 0xED},
    {"Iacute", 0xCD},
    {"icirc", 0xEE},
    {"Icirc", 0xCE},
    {"iexcl", 0xA1},
    {"igrave", 0xEC},
    {"Igrave", 0xCC},
    {"image", 0x2111, u'I'},
    {"infin", 0x221E},
    {"int", 0x222B},
    {"iota", 0x3B9},
    {"Iota", 0x399},
    {"iquest", 0xBF},
    {"isin", 0x2208},
    {"iuml", 0xEF},
    {"Iuml", 0xCF},
    {"kappa", 0x3BA},
    {"Kappa", 0x39A},
    {"lambda", 0x3BB},
    {"Lambda", 0x39B},
    {"lang", 0x2329, u'<'},
    {"laquo", 0xAB},
    {"larr", 0x2190},
    {"lArr", 0x21D0},
    {"lceil", 0x2308},
    {"ldquo", 0x201C},
    {"le", 0x2264},
    {"lfloor", 0x230A},
    {"lowast", 0x2217, u'*'},
    {"loz", 0x25CA},
    {"lrm", 0x200E},
    {"lsaquo", 0x2039, u'{'},
    {"lsquo", 0x2018},
    {"lt", 0x3C},
    {"macr", 0xAF},
    {"mdash", 0x2014},
    {"micro", 0xB5},
    {"middot", 0xB7},
    {"minus", 0x2212, u'-'},
    {"Mu", 0x39C},
    {"mu", 0x3BC, u'\u00B5'},
    {"nabla", 0x2207},
    {"nbsp", 0xA0, u' '},
    {"ndash", 0x2013},
    {"ne", 0x2260},
    {"ni", 0x220B},
    {"not", 0xAC},
    {"notin", 0x2209},
    {"nsub", 0x2284},
    {"ntilde", 0xF1},
    {"Ntilde", 0xD1},
    {"nu", 0x3BD},
    {"Nu", 0x39D},
    {"oacute", 0xF3},
    {"Oacute", 0xD3},
    {"ocirc", 0xF4},
    {"Ocirc", 0xD4},
    {"oelig", 0x153},
    {"OElig", 0x152},
    {"ograve", 0xF2},
    {"Ograve", 0xD2},
    {"oline", 0x203E},
    {"omega", 0x3C9},
    {"Omega", 0x3A9},
    {"omicron", 0x3BF},
    {"Omicron", 0x39F},
    {"oplus", 0x2295},
    {"or", 0x2228},
    {"ordf", 0xAA},
    {"ordm", 0xBA},
    {"oslash", 0xF8},
    {"Oslash", 0xD8},
    {"otilde", 0xF5},
    {"Otilde", 0xD5},
    {"otimes", 0x2297},
    {"ouml", 0xF6},
    {"Ouml", 0xD6},
    {"para", 0xB6},
    {"part", 0x2202},
    {"permil", 0x2030},
    {"perp", 0x22A5},
    {"phi", 0x3C6},
    {"Phi", 0x3A6},
    {"pi", 0x3C0},
    {"Pi", 0x3A0},
    {"piv", 0x3D6},
    {"plusmn", 0xB1},
    {"pound", 0xA3},
    {"prime", 0x2032, u'\''},
    {"Prime", 0x2033},
    {"prod", 0x220F},
    {"prop", 0x221D},
    {"psi", 0x3C8},
    {"Psi", 0x3A8},
    {"quot", 0x22},
    {"radic", 0x221A, u'v'},
    {"rang", 0x232A, u'>'},
    {"raquo", 0xBB},
    {"rarr", 0x2192},
    {"rArr", 0x21D2},
    {"rceil", 0x2309},
    {"rdquo", 0x201D},
    {"real", 0x211C, u'R'},
    {"reg", 0xAE},
    {"rfloor", 0x230B},
    {"rho", 0x3C1},
    {"Rho", 0x3A1},
    {"rlm", 0x200F},
    {"rsaquo", 0x203A, u'}'},
    {"rsquo", 0x2019},
    {"sbquo", 0x201A},
    {"scaron", 0x161},
    {"Scaron", 0x160},
    {"sdot", 0x22C5, u'\u00B7'},
    {"sect", 0xA7},
    {"shy", 0xAD},
    {"sigma", 0x3C3},
    {"Sigma", 0x3A3},
    {"sigmaf", 0x3C2},
    {"sim", 0x223C, u'~'},
    {"spades", 0x2660},
    {"sub", 0x2282},
    {"sube", 0x2286},
    {"sum", 0x2211},
    {"sup", 0x2283},
    {"sup1", 0xB9},
    {"sup2", 0xB2},
    {"sup3", 0xB3},
    {"supe", 0x2287},
    {"szlig", 0xDF},
    {"tau", 0x3C4},
    {"Tau", 0x3A4},
    {"there4", 0x2234},
    {"theta", 0x3B8},
    {"Theta", 0x398},
    {"thetasym", 0x3D1},
    {"thinsp", 0x2009},
    {"thorn", 0xFE},
    {"THORN", 0xDE},
    {"tilde", 0x2DC},
    {"times", 0xD7},
    {"trade", 0x2122},
    {"uacute", 0xFA},
    {"Uacute", 0xDA},
    {"uarr", 0x2191},
    {"uArr", 0x21D1},
    {"ucirc", 0xFB},
    {"Ucirc", 0xDB},
    {"ugrave", 0xF9},
    {"Ugrave", 0xD9},
    {"uml", 0xA8},
    {"upsih", 0x3D2},
    {"upsilon", 0x3C5},
    {"Upsilon", 0x3A5},
    {"uuml", 0xFC},
    {"Uuml", 0xDC},
    {"weierp", 0x2118, u'P'},
    {"xi", 0x3BE},
    {"Xi", 0x39E},
    {"yacute", 0xFD},
    {"Yacute", 0xDD},
    {"yen", 0xA5},
    {"yuml", 0xFF},
    {"Yuml", 0x178},
    {"zeta", 0x3B6},
    {"Zeta", 0x396},
    {"zwj", 0x200D},
    {"zwnj", 0x200C},
};

// The characters of the bytes 0x80 to 0x9F; U+FFFD where the code page has none.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Tells whether the code page has a byte for the character. U+20AC is found in the array (byte
// 0x80), while U+2135 is not and gives false.
bool InWindows1252(char32_t character) {
    // Below 0x80 and from 0xA0 to 0xFF, byte and character have the same number. The gap between
    // is left to the array, so the control characters U+0080 to U+009F count as lacking.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return true;
    // The U+FFFD entries mark undefined bytes and must not match, or that character would pass for
    // one the code page has.
    for (char16_t high : kWindows1252High)
        if (high != 0xFFFD && high == character) return true;
    return false;
}

// Picks the text between the quotes of an entity's row: alpha shows its substitute a, eacute shows
// itself, and alefsym, with neither a substitute nor a byte, shows its whole reference.
QString EntityShown(const EntityRow& row, const QString& reference) {
    // The substitute must be tried first. The characters of nbsp and lsaquo are in Windows-1252,
    // so the next test would accept them and their substitutes would never appear.
    if (row.shown != 0) return QString(QChar(row.shown));
    // The length of 1 is needed because the field is a single character with no terminator after
    // it.
    if (InWindows1252(row.character)) return QString::fromUcs4(&row.character, 1);
    return reference;
}

// Makes rows such as &eacute, two tabs and the character in single quotes, with &eacute; as the
// insert text. The displayed name lacks the semicolon; the inserted one has it.
std::vector<ListEntry> MakeEntityTable() {
    std::vector<ListEntry> rows;
    for (const EntityRow& row : kEntityRows) {
        const QString name = QString::fromLatin1(row.name);
        const QString reference = u'&' + name + u';';
        // The insert text is the reference and not the character, so it stays plain ASCII and the
        // conversion to Latin-1 loses nothing.
        rows.push_back({u'&' + name + QStringLiteral("\t\t'") + EntityShown(row, reference) + u'\'',
                        reference.toLatin1()});
    }
    return rows;
}

// The printable bytes, less five that Windows-1252 leaves undefined and the bytes 130 and 160.
bool IsListedCode(int code) {
    // There is no upper limit here: 256 would pass, so the caller must stop at 255.
    if (code < 33 || code == 127) return false;
    // 129, 141, 143, 144 and 157 match the U+FFFD entries of the array. 130 and 160 do have
    // characters but are left out as well.
    for (int left : {129, 130, 141, 143, 144, 157, 160})
        if (code == left) return false;
    return true;
}

// Of the 223 codes from 33 to 255, 127 and the seven listed above drop out, which leaves 215 rows.
// A row's index is therefore not its code less 33 once 127 has been passed.
std::vector<ListEntry> MakeCodeTable() {
    std::vector<ListEntry> rows;
    for (int code = 33; code <= 255; ++code) {
        if (!IsListedCode(code)) continue;
        const auto byte = static_cast<unsigned char>(code);
        // Code 128 gives the text 128, a tab and the euro sign, with the single byte 0x80 to
        // insert. The byte stays undecoded here because ListInsertText decodes it later.
        rows.push_back({QString::number(code) + u'\t' + QChar(Windows1252ToUnicode(byte)),
                        QByteArray(1, static_cast<char>(byte))});
    }
    return rows;
}

}  // namespace

// Total over all 256 byte values, so callers need no range check, though they may get U+FFFD back.
char16_t Windows1252ToUnicode(unsigned char byte) {
    // Subtracting 0x80 gives an index from 0 to 31: byte 0x99 is entry 25, U+2122.
    if (byte >= 0x80 && byte <= 0x9F) return kWindows1252High[byte - 0x80];
    return byte;
}

// The first call builds all three tables, whichever one is asked for; later calls only choose. The
// references stay valid until the program ends, so callers may keep them.
const std::vector<ListEntry>& GetListTable(int table) {
    static const std::vector<ListEntry> tags = MakeTagTable();
    static const std::vector<ListEntry> entities = MakeEntityTable();
    static const std::vector<ListEntry> codes = MakeCodeTable();
    // Gives unknown numbers a lasting object to refer to, where a temporary would be gone on
    // return.
    static const std::vector<ListEntry> none;
    switch (table) {
        case LIST_HTML_TAGS:
            return tags;
        case LIST_HTML_ENTITIES:
            return entities;
        case LIST_ASCII_CODES:
            return codes;
        default:
            return none;
    }
}

// Tags and entities are ASCII and come out unchanged, while byte 0x80 becomes the three bytes E2
// 82 AC. Convert a text once only: a second pass would read those three bytes as three characters.
QByteArray ListInsertText(const QByteArray& insert) {
    QString text;
    // Every byte yields exactly one UTF-16 unit, so the byte count is the final length.
    text.reserve(insert.size());
    for (char byte : insert) text += QChar(Windows1252ToUnicode(static_cast<unsigned char>(byte)));
    return text.toUtf8();
}
