#pragma once
// Small helpers for the text tests: files in a per-test folder and reference encodings.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <string>

#include "codec/TextEncoding.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedUnprivileged.h"
#include "tests/support/TempFolder.h"

namespace texttest {

// The shared temporary folder, with the Qt paths the text tests pass around.
class TempFolder {
public:
    QString Path(const QString& name) const { return FromBytes(m_folder.Path(ToBytes(name))); }
    QString Write(const QString& name, const std::string& bytes) const {
        return FromBytes(m_folder.Write(ToBytes(name), bytes));
    }
    QString path() const { return FromBytes(m_folder.Path()); }

private:
    static std::string ToBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }
    static QString FromBytes(const std::string& path) {
        return QFile::decodeName(QByteArray::fromStdString(path));
    }

    testsupport::TempFolder m_folder;
};

// UTF-8 of a code point.
inline std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

inline std::string Utf16(char32_t c, bool littleEndian) {
    auto unit = [littleEndian](char32_t u) {
        std::string s(2, '\0');
        s[littleEndian ? 0 : 1] = static_cast<char>(u & 0xFF);
        s[littleEndian ? 1 : 0] = static_cast<char>(u >> 8);
        return s;
    };
    if (c < 0x10000) return unit(c);
    char32_t offset = c - 0x10000;
    return unit(0xD800 + (offset >> 10)) + unit(0xDC00 + (offset & 0x3FF));
}

// The bytes of a text in an encoding; Ansi writes code points below 0x100 as single bytes.
inline std::string EncodeAs(const std::u32string& text, int encoding) {
    std::string out;
    for (char32_t c : text) {
        if (encoding == ENCODING_UTF16LE || encoding == ENCODING_UTF16BE) {
            out += Utf16(c, encoding == ENCODING_UTF16LE);
        } else if (encoding == ENCODING_ANSI && c < 0x100) {
            out += static_cast<char>(c);
        } else {
            out += Utf8(c);
        }
    }
    return out;
}

// The encodings a text file is written in, with and without a byte-order mark.
struct EncodingVariant {
    const char* name;
    int encoding;
    bool mark;
};

inline constexpr EncodingVariant kEncodingVariants[] = {
    {"Utf8Mark", ENCODING_UTF8, true},       {"Utf8", ENCODING_UTF8, false},
    {"Utf16LeMark", ENCODING_UTF16LE, true}, {"Utf16Le", ENCODING_UTF16LE, false},
    {"Utf16BeMark", ENCODING_UTF16BE, true}, {"Utf16Be", ENCODING_UTF16BE, false},
    {"Ansi", ENCODING_ANSI, false},
};

inline std::string MarkOf(const EncodingVariant& v) {
    return v.mark ? EncodeAs(U"\uFEFF", v.encoding) : std::string();
}

// A file's bytes: the variant's mark, then the text.
inline std::string FileBytes(const EncodingVariant& v, const std::u32string& text) {
    return MarkOf(v) + EncodeAs(text, v.encoding);
}

using testsupport::ScopedUnprivileged;

}  // namespace texttest
